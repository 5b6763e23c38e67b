#pragma once
// The "Text" page: text type, automatic sizing, tab stops and reading order on three tabs. The
// sheet makes it for text selections but never adds it, so it is never shown and writes nothing.
#include "zelmark/properties/CPropertyPage.h"

class QTabBar;

namespace zelmark {

class CTextProperty : public CPropertyPage {
public:
    CTextProperty();

    int page_kind() const override { return kText; }
    int controller_kind() const override { return 3; }
    // Writes nothing: 1 while the page is not initialised, else 0.
    int apply(CCommand* step) override;
    void OnSelchangeTab();

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    int m_initialised = -1;
    QTabBar* m_tab = nullptr;
};

} // namespace zelmark
