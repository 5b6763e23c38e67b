#pragma once
// The run-time dialog builder shared by CMulti_CDialog and CMultiDialog: creates the controls of a
// dialog template inside the area of a placeholder control of a host, and owns them.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/resources/DialogTemplate.h"

class QFont;
class QWidget;

namespace platform::resources {
class ResourceModule;
}

namespace zelmark {

// The control objects the builder makes.
enum class MultiControlKind {
    MyButton,
    Button,
    Edit,
    BitEdit,
    Static,
    ListBox,
    BitList,
    ScrollBar,
    ComboBox,
    BitComboBox,
    TabCtrl,
    DrawTabCtrl,
    SpinButton,
    BitSpin,
    Count
};

// Makes one control of a kind as a child of `parent` from a template item (style already
// adjusted); nullptr when it cannot be made.
using MultiControlMaker = QWidget* (*)(const platform::resources::DialogItem& item, QWidget* parent);

class CMultiControls {
public:
    // `pages`: the property-page flavour (bitmap-painted controls and its own failure codes).
    explicit CMultiControls(bool pages) : m_bPages(pages) {}
    ~CMultiControls();
    CMultiControls(const CMultiControls&) = delete;
    CMultiControls& operator=(const CMultiControls&) = delete;

    // Creates the controls of dialog template `template_id` of `module` in the area of the host's
    // control `placeholder_id`. Nothing happens without that control or template. Failures are
    // shown in the error box.
    void create_controls_from_template(QWidget* host, const platform::resources::ResourceModule* module,
                                       unsigned template_id, int placeholder_id);
    // Deletes every created control and font.
    void release();

    const std::vector<QPointer<QWidget>>& controls() const { return m_listControls; }
    const QFont* template_font() const { return m_pTemplateFont; }

    // Replaces the maker of a kind (the shell's own controls plug in here); nullptr restores the
    // standard widget.
    static void set_maker(MultiControlKind kind, MultiControlMaker maker);

private:
    void build(QWidget* host, const platform::resources::DialogTemplate& t, int placeholder_id);
    QWidget* make(MultiControlKind kind, const platform::resources::DialogItem& item, QWidget* host,
                  std::uint32_t failure_code);

    bool m_bPages;
    std::vector<QPointer<QWidget>> m_listControls;
    std::vector<std::unique_ptr<QFont>> m_listFonts;
    QFont* m_pTemplateFont = nullptr;
};

} // namespace zelmark
