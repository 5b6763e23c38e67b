#include "zelmark/widgets/CMultiDialog.h"
#include "zelmark/widgets/CMulti_CDialog.h"

#include "platform/resources/DialogBuilder.h"
#include "platform/resources/ResourceCompiler.h"
#include "tests/common/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <gtest/gtest.h>

namespace res = platform::resources;

namespace {

const char* kScript = R"(
100 DIALOG 0, 0, 300, 200
FONT 9, "DejaVu Sans"
BEGIN
    LTEXT "", 1000, 20, 30, 250, 150
END

200 DIALOG 0, 0, 250, 150
BEGIN
    PUSHBUTTON "Push", 10, 10, 20, 100, 12
    CONTROL "Radio", 11, "Button", BS_RADIOBUTTON, 0, 0, 10, 10
    CONTROL "Check", 12, "Button", BS_CHECKBOX, 0, 0, 10, 10
    GROUPBOX "Group", 13, 0, 0, 10, 10
    AUTORADIOBUTTON "Auto", 14, 0, 0, 10, 10
    EDITTEXT 15, 0, 0, 10, 10
    COMBOBOX 16, 0, 0, 10, 10, CBS_DROPDOWN
    CONTROL "", 17, "SysTabControl32", 0x2000, 0, 0, 10, 10
    CONTROL "", 18, "msctls_updown32", 0, 0, 0, 10, 10
    LTEXT "Label", 19, 0, 0, 10, 10
    CONTROL "Custom", 20, "Button", BS_USERBUTTON, 0, 0, 10, 10
END

300 DIALOG 0, 0, 10, 10
FONT 12, "DejaVu Serif"
BEGIN
END

400 DIALOG 0, 0, 10, 10
BEGIN
    EDITTEXT 1360, 0, 0, 10, 10
    EDITTEXT 1361, 0, 0, 10, 10
END
)";

std::unique_ptr<res::ResourceModule> module() {
    res::ResourceCompiler rc;
    return res::ResourceModule::from_bytes(rc.compile(kScript, "."));
}

QWidget* created(const zelmark::CMultiControls& c, int id) {
    for (const auto& w : c.controls())
        if (w && res::control_id(w) == id) return w;
    return nullptr;
}

} // namespace

TEST(CMulti_CDialog, CreatesControlsInThePlaceholderArea) {
    auto m = module();
    ASSERT_TRUE(m);
    zelmark::CMulti_CDialog host;
    ASSERT_TRUE(res::DialogBuilder::build(&host, *m, 100));
    QWidget* placeholder = res::find_control(&host, 1000);
    host.create_controls_from_template(200, 1000, m.get());
    const auto& c = host.created();
    ASSERT_EQ(c.controls().size(), 11u);
    EXPECT_EQ(c.template_font(), nullptr); // no DS_SETFONT

    const res::DialogUnits du = res::DialogUnits::of_font(host.font());
    EXPECT_EQ(created(c, 10)->geometry(), du.rect(10, 20, 115, 32).translated(placeholder->geometry().topLeft()));
    EXPECT_EQ(created(c, 10)->font(), host.font());
    EXPECT_EQ(res::find_control(&host, 10), created(c, 10));
    EXPECT_EQ(res::window_text(placeholder), ""); // the placeholder stays

    // Push and radio buttons are the owner-drawn button; other buttons keep their kind.
    EXPECT_EQ(qobject_cast<QPushButton*>(created(c, 10))->text(), "Push");
    EXPECT_EQ(qobject_cast<QPushButton*>(created(c, 11))->text(), "Radio");
    EXPECT_TRUE(qobject_cast<QPushButton*>(created(c, 20)));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(created(c, 12)));
    EXPECT_TRUE(qobject_cast<QGroupBox*>(created(c, 13)));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(created(c, 14)));
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(created(c, 15))); // ES_MULTILINE added
    auto* combo = qobject_cast<QComboBox*>(created(c, 16));
    ASSERT_TRUE(combo);
    EXPECT_FALSE(combo->isEditable()); // made a drop-down list
    EXPECT_TRUE(qobject_cast<QTabBar*>(created(c, 17)));
    EXPECT_TRUE(qobject_cast<QSpinBox*>(created(c, 18)));
    EXPECT_EQ(qobject_cast<QLabel*>(created(c, 19))->text(), "Label");

    // A second call keeps the controls of both; a missing placeholder or template adds nothing.
    host.create_controls_from_template(200, 1000, m.get());
    EXPECT_EQ(c.controls().size(), 22u);
    host.create_controls_from_template(200, 999, m.get());
    host.create_controls_from_template(201, 1000, m.get());
    host.create_controls_from_template(300, 1000, m.get()); // no items, but a template font
    EXPECT_EQ(c.controls().size(), 22u);
    ASSERT_TRUE(c.template_font());
    EXPECT_EQ(c.template_font()->pointSize(), 12);

    host.PostNcDestroy();
    EXPECT_TRUE(c.controls().empty());
    EXPECT_EQ(res::find_control(&host, 10), nullptr);
}

TEST(CMultiDialog, PagesUseTheirOwnControlsAndFailureCodes) {
    auto m = module();
    zelmark::CMultiDialog page;
    ASSERT_TRUE(res::DialogBuilder::build(&page, *m, 100));
    page.create_controls_from_template(400, 1000, m.get());
    // Control 1360 keeps its template style: a one-line edit box.
    EXPECT_TRUE(res::control<QLineEdit>(&page, 1360));
    EXPECT_TRUE(res::control<QPlainTextEdit>(&page, 1361));

    testsupport::RecordingMessages rec;
    zelmark::CMultiControls::set_maker(zelmark::MultiControlKind::MyButton,
                                       [](const res::DialogItem&, QWidget*) -> QWidget* { return nullptr; });
    page.create_controls_from_template(200, 1000, m.get());
    zelmark::CMulti_CDialog dialog;
    ASSERT_TRUE(res::DialogBuilder::build(&dialog, *m, 100));
    dialog.create_controls_from_template(200, 1000, m.get());
    zelmark::CMultiControls::set_maker(zelmark::MultiControlKind::MyButton, nullptr);
    ASSERT_EQ(rec.messages.size(), 2u);
    EXPECT_NE(rec.messages[0].text.find("0X0000043A"), std::string::npos) << rec.messages[0].text;
    EXPECT_NE(rec.messages[1].text.find("0X00000446"), std::string::npos) << rec.messages[1].text;
}
