#pragma once
// A dialog that fills a placeholder control with the controls of another dialog template.
#include <QDialog>

#include "zelmark/widgets/CMultiControls.h"

namespace zelmark {

class CMulti_CDialog : public QDialog {
public:
    explicit CMulti_CDialog(QWidget* parent = nullptr) : QDialog(parent) {}
    ~CMulti_CDialog() override { PostNcDestroy(); }

    // The template is read from `module`, by default the program's module (the translation
    // service's). Nothing happens when the host has no control `placeholder_id`.
    void create_controls_from_template(unsigned template_id, int placeholder_id,
                                       const platform::resources::ResourceModule* module = nullptr);
    // Deletes every created control and font.
    void PostNcDestroy() { m_controls.release(); }

    const CMultiControls& created() const { return m_controls; }

private:
    CMultiControls m_controls{false};
};

} // namespace zelmark
