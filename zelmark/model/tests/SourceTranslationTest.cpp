/*
 * Checks that a data source shows its name in the loaded language but is archived under its
 * internal name, and that the translated PM designator reaches time texts. The fixture writes a
 * small language file into a temporary home before each test and unloads it afterwards; two
 * helpers take a source through an in-memory archive and back.
 */
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CDataSource_Time.h"

#include <gtest/gtest.h>

#include "tests/common/TestSupport.h"
#include "zelfeed/translation/CLanguage.h"

using namespace zelmark;
using zelfeed::CLanguage;

namespace {

// A language file in use for one test.
class WithLanguageFile : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::write_file(home / "zelmark.ini", "[Main]\nLanguage=1033\n");
        testsupport::write_file(home / "Test.lng",
                                "[Language]\nLanguage=1033\n[00000]\nScreen data=Bildschirmdaten\nPM=nachm.\n");
        // A fatal failure here makes gtest skip the test body, so no test runs without its
        // translations.
        ASSERT_EQ(CLanguage::Initialize(nullptr, 30058), 1033);
    }
    void TearDown() override { no_language(); }
    // Also called in mid-test, so TearDown may run it a second time.
    void no_language() {
        CLanguage::m_tzFileName[0] = 0;
        CLanguage::Destroy();
    }
    testsupport::TempHome home;
};

std::string stored_bytes(const CDataSourceBase& s) {
    platform::CArchive ar(platform::CArchive::store);
    ar.WriteObject(&s);
    return ar.GetBuffer();
}

std::unique_ptr<CDataSourceBase> loaded_source(const std::string& bytes) {
    platform::CArchive ar(bytes, "mem");
    return std::unique_ptr<CDataSourceBase>(
        static_cast<CDataSourceBase*>(ar.ReadObject(RUNTIME_CLASS(CDataSourceBase))));
}

} // namespace

TEST_F(WithLanguageFile, DisplayNamesFollowTheLanguageInternalNamesAreStored) {
    CDataSource_ScreenData s;
    EXPECT_EQ(s.get_display_name(), "Bildschirmdaten");
    EXPECT_EQ(s.internal_name, "Screen data");
    const std::string bytes = stored_bytes(s);
    EXPECT_NE(bytes.find("Screen data"), std::string::npos);
    EXPECT_EQ(bytes.find("Bildschirmdaten"), std::string::npos);
    EXPECT_EQ(loaded_source(bytes)->get_display_name(), "Bildschirmdaten");

    // The same bytes now give the English name, so the translation is looked up on display and not
    // read from the archive.
    no_language();
    auto back = loaded_source(bytes);
    EXPECT_EQ(back->get_display_name(), "Screen data");
    EXPECT_EQ(back->internal_name, "Screen data");
}

TEST_F(WithLanguageFile, TranslatedDesignatorAndPictureDates) {
    // 14:05 on the fixed clock becomes "2:05", with PM taken from the language file.
    CClock::set_fixed(CClock::make(2026, 3, 5, 14, 5, 9));
    CDataSource_Time t;
    EXPECT_EQ(t.get_text(), "2:05 nachm.");
    t.set_layout(18);
    EXPECT_EQ(t.get_print_text({}), "nachm.");
    CDataSource_Date d;
    d.set_layout(10);
    EXPECT_EQ(d.get_text(), "Thursday 05 Mar, 2026");
    // The fixed time would otherwise carry over into later tests.
    CClock::reset();
}
