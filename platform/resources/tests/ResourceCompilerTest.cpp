#include "platform/resources/ResourceCompiler.h"
#include "platform/resources/DialogTemplate.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceModule.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform::resources;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<ResourceModule> compile_module(const std::string& script, const std::filesystem::path& dir = ".") {
    ResourceCompiler rc;
    auto bytes = rc.compile(script, dir);
    auto m = ResourceModule::from_bytes(bytes, "test");
    EXPECT_TRUE(m);
    return m;
}

Bytes bytes_of(const ResourceModule& m, const ResId& type, const ResId& name) {
    auto b = m.find(type, name);
    EXPECT_TRUE(b) << "resource not found";
    return b ? Bytes(b->begin(), b->end()) : Bytes();
}

const char* kSampleScript = R"(
#include "ids.h"
IDD_T DIALOG 0, 0, 100, 50
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
CAPTION "Hi"
FONT 8, "MS"
BEGIN
    PUSHBUTTON "OK", IDOK, 5, 6, 40, 14
END

200 MENU
BEGIN
  POPUP "&F"
  BEGIN
    MENUITEM "A", ID_A
    MENUITEM SEPARATOR
    MENUITEM "B", 11, GRAYED
  END
  MENUITEM "C", 12
END

300 MENUEX
BEGIN
  POPUP "P", 0, 0, 0, 5
  BEGIN
    MENUITEM "X", 20
  END
END

STRINGTABLE
BEGIN
  17 "ab"
  18, "é"
END

2000 TEXT "data.txt"
)";

class ResourceCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::write_file(dir / "ids.h", "#define IDD_T 100\n#define ID_A (5 + 5) // ten\n");
        testsupport::write_file(dir / "data.txt", "[Text]\nx=y\n");
        module = compile_module(kSampleScript, dir.path());
        ASSERT_TRUE(module);
    }
    testsupport::TempDir dir;
    std::unique_ptr<ResourceModule> module;
};

} // namespace

TEST_F(ResourceCompilerTest, DialogTemplateGoldenBytes) {
    const Bytes want = {
        0x40, 0x00, 0xC0, 0x80, 0,   0, 0,   0, 1, 0, 0, 0, 0,  0, 100, 0, 50, 0, // header
        0,    0,    0,    0,                                                      // menu, class
        'H',  0,    'i',  0,    0,   0,                                           // title
        8,    0,    'M',  0,    'S', 0, 0,   0,                                   // font
        0x00, 0x00, 0x01, 0x50, 0,   0, 0,   0, 5, 0, 6, 0, 40, 0, 14,  0, 1,  0, // item
        0xFF, 0xFF, 0x80, 0x00, 'O', 0, 'K', 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(bytes_of(*module, RT_DIALOG, 100), want);
    auto t = DialogTemplate::parse(want);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->title, "Hi");
    EXPECT_EQ(t->face_name, "MS");
    ASSERT_EQ(t->items.size(), 1u);
    EXPECT_EQ(t->items[0].id, 1);
    EXPECT_EQ(t->items[0].title.text, "OK");
    EXPECT_EQ(t->write(), want);
}

TEST_F(ResourceCompilerTest, MenuTemplateGoldenBytesBothVersions) {
    const Bytes v0 = {
        0, 0, 0, 0, 0x10, 0,    '&', 0,  'F', 0,   0, 0, 0, 0,    10, 0,  'A', 0,   0, 0, 0,
        0, 0, 0, 0, 0,    0x81, 0,   11, 0,   'B', 0, 0, 0, 0x80, 0,  12, 0,   'C', 0, 0, 0,
    };
    EXPECT_EQ(bytes_of(*module, RT_MENU, 200), v0);
    const Bytes v1 = {
        1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,    0, 0x81, 0, 'P', 0, 0, 0,
        0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0x80, 0, 'X',  0, 0,   0, 0, 0,
    };
    EXPECT_EQ(bytes_of(*module, RT_MENU, 300), v1);

    auto m0 = MenuTemplate::parse(v0);
    ASSERT_TRUE(m0);
    ASSERT_EQ(m0->items.size(), 2u);
    ASSERT_EQ(m0->items[0].items.size(), 3u);
    EXPECT_TRUE(m0->items[0].items[1].is_separator());
    EXPECT_EQ(m0->items[0].items[2].flags, MF_GRAYED);
    EXPECT_EQ(m0->items[1].id, 12u);
    auto m1 = MenuTemplate::parse(v1);
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1->items[0].help_id, 5u);
    EXPECT_EQ(m1->items[0].items[0].id, 20u);
    EXPECT_EQ(m0->write(), v0);
    EXPECT_EQ(m1->write(), v1);
}

TEST_F(ResourceCompilerTest, StringBlockGoldenBytesAndLookup) {
    Bytes want = {0, 0, 2, 0, 'a', 0, 'b', 0, 1, 0, 0xE9, 0};
    want.resize(want.size() + 13 * 2, 0);
    EXPECT_EQ(bytes_of(*module, RT_STRING, 2), want);
    EXPECT_EQ(module->load_string(17), "ab");
    EXPECT_EQ(module->load_string(18), "\xc3\xa9");
    EXPECT_EQ(module->load_string(16), std::nullopt);
    EXPECT_EQ(module->load_string(4000), std::nullopt);
}

TEST_F(ResourceCompilerTest, CustomTypesByNameAndModuleFile) {
    auto text = module->find("text", 2000); // type names compare without case
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text->begin(), text->end()), "[Text]\nx=y\n");
    EXPECT_FALSE(module->find("TEXT", 2001));
    EXPECT_FALSE(module->find(RT_DIALOG, 200));

    ResourceCompiler rc;
    auto bytes = rc.compile(kSampleScript, dir.path());
    testsupport::write_file(dir / "mod.dll", std::string(bytes.begin(), bytes.end()));
    auto loaded = ResourceModule::load_file(dir / "mod.dll");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->find(RT_MENU, 300));
    EXPECT_FALSE(ResourceModule::load_file(dir / "missing.dll"));
    EXPECT_FALSE(ResourceModule::load_file(dir / "data.txt"));
    // A pipe is not read, nor waited on.
    testsupport::UnwrittenPipe pipe(dir / "pipe.dll");
    EXPECT_FALSE(ResourceModule::load_file(pipe.path()));
    EXPECT_FALSE(pipe.waited());
}

TEST_F(ResourceCompilerTest, MalformedInputIsRefusedWithoutReadingPastTheEnd) {
    // Every cut of a valid template is refused (sanitizers catch any read past the end).
    for (auto [type, id] : {std::pair<int, int>{RT_DIALOG, 100}, {RT_MENU, 200}, {RT_MENU, 300}}) {
        Bytes full = bytes_of(*module, type, id);
        for (std::size_t n = 0; n < full.size(); ++n) {
            std::vector<std::uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(n));
            if (type == RT_DIALOG) {
                EXPECT_FALSE(DialogTemplate::parse(cut)) << "dialog cut at " << n;
            } else if (n > (id == 300 ? 8u : 4u) && n < (id == 300 ? 50u : full.size())) {
                // (a cut of the last item's alignment padding loses nothing)
                EXPECT_FALSE(MenuTemplate::parse(cut)) << "menu " << id << " cut at " << n;
            }
        }
    }
    // The extended dialog form and unknown menu versions are not read as standard templates.
    EXPECT_FALSE(DialogTemplate::parse(Bytes{1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(MenuTemplate::parse(Bytes{2, 0, 0, 0, 0, 0}));
    // Popups nested without end.
    Bytes deep = {0, 0, 0, 0};
    for (int i = 0; i < 100; ++i) {
        deep.push_back(0x10);
        deep.push_back(0);
        deep.push_back(0);
        deep.push_back(0);
    }
    EXPECT_FALSE(MenuTemplate::parse(deep));
    // A resource file cut inside an entry.
    ResourceCompiler rc;
    auto file = rc.compile(kSampleScript, dir.path());
    for (std::size_t n : {std::size_t(0), std::size_t(10), std::size_t(40), file.size() - 3})
        EXPECT_FALSE(ResourceModule::from_bytes(std::span(file.data(), n))) << n;
}

TEST(ResourceCompiler, ErrorsNameTheLine) {
    ResourceCompiler rc;
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c :
         {Case{"1 DIALOG 0,0,10,10\nBEGIN\n  PUSHBUTTON \"x\", IDD_MISSING, 1,1,1,1\nEND\n",
               ":3: undefined symbol 'IDD_MISSING'"},
          Case{"1 MENU\nBEGIN\n  MENUITEM \"x\" 5\nEND\n", ":3: expected ','"},
          Case{"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "string 1 defined twice"},
          Case{"1 BITMAP \"nofile.bmp\"\n", "cannot read"}, Case{"1 DIALOG 0,0,10,10\nBEGIN\n", "missing END"},
          Case{"#define A (A + 1)\n1 MENU\nBEGIN\n MENUITEM \"x\", A\nEND\n", "recursive #define 'A'"}}) {
        try {
            rc.compile(c.script, ".");
            ADD_FAILURE() << "compiled: " << c.script;
        } catch (const ResourceCompileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ResourceCompiler, ControlStatementsAndStyles) {
    auto m = compile_module(R"(
1 DIALOGEX 0, 0, 50, 50
BEGIN
  LTEXT "a", -1, 1, 2, 3, 4
  EDITTEXT 7, 1, 2, 3, 4, ES_AUTOHSCROLL | NOT WS_BORDER
  CONTROL "", 8, "SysListView32", LVS_REPORT | WS_BORDER, 1, 2, 3, 4
  COMBOBOX 9, 1, 2, 3, 4, CBS_DROPDOWNLIST | WS_VSCROLL, WS_EX_CLIENTEDGE
  CONTROL "c", 10, BUTTON, BS_AUTOCHECKBOX, 1, 2, 3, 4
END
)");
    auto t = DialogTemplate::parse(bytes_of(*m, RT_DIALOG, 1));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->items.size(), 5u);
    EXPECT_EQ(t->style, 0x80880000u);
    EXPECT_EQ(t->items[0].id, 0xFFFF);
    EXPECT_EQ(t->items[0].style, 0x50020000u);
    EXPECT_EQ(t->items[0].window_class.number, 0x82);
    EXPECT_EQ(t->items[1].style, 0x50010080u); // WS_BORDER cleared
    EXPECT_EQ(t->items[2].window_class.text, "SysListView32");
    EXPECT_EQ(t->items[2].style, 0x50800001u);
    EXPECT_EQ(t->items[3].style, 0x50210003u); // CBS_DROPDOWNLIST replaces CBS_SIMPLE's bits by OR
    EXPECT_EQ(t->items[3].ex_style, 0x200u);
    EXPECT_EQ(t->items[4].window_class.number, 0x80);
    EXPECT_EQ(t->items[4].style, 0x50000003u);
}

TEST(ResourceCompiler, ScriptsOfOneModuleMergeAndMustNotCollide) {
    testsupport::TempDir dir;
    testsupport::write_file(dir / "a.rc",
                            "STRINGTABLE\nBEGIN\n 16 \"a\"\nEND\n1 MENU\nBEGIN\n MENUITEM \"x\", 5\nEND\n");
    testsupport::write_file(dir / "b.rc",
                            "STRINGTABLE\nBEGIN\n 17 \"b\"\nEND\n2 MENU\nBEGIN\n MENUITEM \"y\", 6\nEND\n");
    testsupport::write_file(dir / "c.rc", "1 MENU\nBEGIN\n MENUITEM \"z\", 7\nEND\n");
    ResourceCompiler rc;
    auto m = ResourceModule::from_bytes(rc.compile_files({dir / "a.rc", dir / "b.rc"}));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->load_string(16), "a");
    EXPECT_EQ(m->load_string(17), "b"); // one string block from both scripts
    EXPECT_TRUE(m->find(RT_MENU, 1));
    EXPECT_TRUE(m->find(RT_MENU, 2));
    EXPECT_EQ(rc.dependencies().size(), 2u);
    try {
        rc.compile_files({dir / "a.rc", dir / "c.rc"});
        ADD_FAILURE() << "duplicate accepted";
    } catch (const ResourceCompileError& e) {
        EXPECT_NE(std::string(e.what()).find("c.rc:1: resource 1 defined twice"), std::string::npos) << e.what();
    }
}

TEST(ResourceCompiler, HeaderIncludingItselfIsRefused) {
    testsupport::TempDir dir;
    testsupport::write_file(dir / "self.h", "#include \"self.h\"\n#define X 1\n");
    ResourceCompiler rc;
    EXPECT_THROW(rc.compile("#include \"self.h\"\n", dir.path()), ResourceCompileError);
}
