#pragma once
// The label stock page of the new-label wizard (dialog 154): custom settings, or a ready-made stock
// of the small built-in catalogue (a maker, then one of its stocks), which leads straight to the
// finish page.
#include <map>
#include <string>
#include <vector>

#include "zelmark/label_setup/CWizardDlgBase.h"
#include "zelmark/model/CLabelInitSetting.h"

class QComboBox;
class QListWidget;

namespace zelmark {

class CWizard_page_select_volume : public CWizardDlgBase {
public:
    enum Control {
        IDC_CUSTOM = 1103,
        IDC_CATALOGUE = 1432,
        IDC_MAKER_LABEL = 1104,
        IDC_STOCK_LABEL = 1105,
        IDC_MAKERS = 1106,
        IDC_STOCKS = 1097
    };

    explicit CWizard_page_select_volume(CWizardHost* wizard);

    bool OnInitDialog() override;
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;

    int build_catalogue();
    int get_choice(int* out) const;
    // The selected stock's record (the custom record without one) into the format's label setting.
    int store(CPaperFormat& format);

    void on_custom();
    void on_catalogue();
    void on_maker_changed();
    void on_stock_changed();
    // The selected stock's name, empty without one.
    std::string selected_stock_name() const;

    int choice = 0; // 0 custom settings, 1 catalogue stock
    std::vector<std::string> makers;
    std::map<std::string, const std::vector<std::string>*> stocks_by_maker;
    std::map<std::string, CLabelInitSetting*> stock_by_name;
    std::vector<std::string> stock_lists[3];
    CLabelInitSetting stocks[5];
    CLabelInitSetting* selected_stock = nullptr;
    CLabelInitSetting custom;

private:
    void enable_catalogue(bool on);
    QComboBox* m_makers = nullptr;
    QListWidget* m_stocks = nullptr;
};

} // namespace zelmark
