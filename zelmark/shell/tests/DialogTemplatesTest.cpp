// Every dialog template of the program and of Zelfeed, built as the program builds its dialogs
// and pages: no widget lies over a button, no static text shows a literal "&", no combo box's
// closed face lies over another control, and with the English menus no Chinese shows.
#include <QDialog>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources/DialogBuilder.h"
#include "platform/resources/ResourceModule.h"
#include "tests/common/DialogChecks.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/resources/ZelmarkResources.h"

namespace res = platform::resources;

namespace {

struct Module {
    std::string name;
    const res::ResourceModule* module;
};

std::vector<Module> modules() {
    // Zelfeed keeps its resources inside its library; the build leaves the module beside them.
    static const std::unique_ptr<res::ResourceModule> zelfeed =
        res::ResourceModule::load_file(ZM_RESOURCES_DIR "/zelfeed.res");
    std::vector<Module> out{{"zelmark", &zelmark::zelmark_resources()}};
    if (zelfeed) out.push_back({"zelfeed", zelfeed.get()});
    return out;
}

std::string name_of(const res::ResId& id) {
    return id.is_number() ? std::to_string(id.number()) : "\"" + id.name() + "\"";
}

// Runs `check` on every template built into a dialog.
template <class F> int each_template(F check) {
    int built = 0;
    for (const Module& m : modules())
        for (const res::ResId& id : m.module->names(res::RT_DIALOG)) {
            QDialog dialog;
            if (!res::DialogBuilder::build(&dialog, *m.module, id)) {
                ADD_FAILURE() << m.name << " dialog " << name_of(id) << " does not build";
                continue;
            }
            ++built;
            check(dialog, m.name + " dialog " + name_of(id), id);
        }
    return built;
}

} // namespace

TEST(DialogTemplates, EveryDialogTakesTheMouseAndShowsMnemonicsAsMnemonics) {
    ASSERT_EQ(modules().size(), 2u);
    // Controls that share one place, of which the code shows one at a time.
    struct Alternative {
        unsigned dialog;
        int hidden;
    };
    const Alternative alternatives[] = {
        {151, 1098}, // the wizard frame: Close or Next and Finish
        {149, 1365}, // the position page: the rotation or the angle of a line
    };
    const int built = each_template([&](QDialog& dialog, const std::string& what, const res::ResId& id) {
        // The text page is never shown: its three tabs' controls lie on one another.
        if (id.is_number() && id.number() == 146) return;
        for (const Alternative& a : alternatives)
            if (id.is_number() && id.number() == a.dialog) res::find_control(&dialog, a.hidden)->hide();
        for (const std::string& fault : testsupport::layout_faults(&dialog)) ADD_FAILURE() << what << ": " << fault;
    });
    EXPECT_GT(built, 80);
}

TEST(DialogTemplates, WithTheEnglishMenusNoDialogShowsChinese) {
    zelfeed::CLanguage::SetBuiltinLanguage(0x409);
    each_template([](QDialog& dialog, const std::string& what, const res::ResId& id) {
        if (id.is_number()) zelfeed::CLanguage::TranslateDialog(&dialog, std::uint32_t(id.number()));
        else zelfeed::CLanguage::TranslateDialog(&dialog, id.name().c_str());
        for (const std::string& text : testsupport::shown_texts(&dialog, true))
            EXPECT_FALSE(testsupport::has_cjk(text)) << what << ": " << text;
    });
    zelfeed::CLanguage::SetBuiltinLanguage(0);
}
