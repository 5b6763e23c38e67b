#pragma once
// A property page that fills a placeholder control with the controls of another dialog template,
// using the program's bitmap-painted controls.
#include <QWidget>

#include "zelmark/widgets/CMultiControls.h"

namespace zelmark {

class CMultiDialog : public QWidget {
public:
    explicit CMultiDialog(QWidget* parent = nullptr) : QWidget(parent) {}
    ~CMultiDialog() override { PostNcDestroy(); }

    void create_controls_from_template(unsigned template_id, int placeholder_id,
                                       const platform::resources::ResourceModule* module = nullptr);
    void PostNcDestroy() { m_controls.release(); }

    const CMultiControls& created() const { return m_controls; }

private:
    CMultiControls m_controls{true};
};

} // namespace zelmark
