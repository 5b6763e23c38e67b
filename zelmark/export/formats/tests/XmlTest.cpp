// The XML wrapper: paths with [@ID=n], appends, lookups, removal, saving and loading again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/common/TestSupport.h"
#include "zelmark/export/formats/CXml.h"

namespace zelmark {
namespace {

// Exercises the XML wrapper on a small document built anew for each fixture test: a ZelFormat root
// with a StaticArray of three Static elements, each holding a Number and a Detail/Content text.
// Paths start below the root, though the root also answers to its own name. A return of 0 does not
// prove that a node exists: reading the text of a missing node and removing one both give 0, while
// findnode gives 1. The plain tests at the end start without this document and cover absent files
// and the character conversions.
class XmlTest : public ::testing::Test {
protected:
    // The order matters: a document comes before its root, and a parent before its children,
    // because addnode fails with 1 on a path that matches nothing.
    void SetUp() override {
        ASSERT_EQ(xml.createdoc(), 0);
        ASSERT_EQ(xml.addrootnode("ZelFormat", ""), 0);
        ASSERT_EQ(xml.addnode("ZelFormat", "StaticArray", "", "", ""), 0);
        for (int id : {0, 1, 2}) {
            ASSERT_EQ(xml.addnode("StaticArray", "Static", "", "ID", std::to_string(id)), 0);
            // The space before the bracket is optional; the tests use both spellings.
            const std::string p = "StaticArray/Static [@ID=" + std::to_string(id) + "]";
            ASSERT_EQ(xml.addnode(p, "Number", std::to_string(id), "", ""), 0);
            ASSERT_EQ(xml.addnode(p, "Detail", "", "", ""), 0);
            ASSERT_EQ(xml.addnode(p + "/Detail", "Content", "text " + std::to_string(id), "", ""), 0);
        }
    }
    CXml xml;
};

TEST_F(XmlTest, PathsSelectByID) {
    std::string text;
    EXPECT_EQ(xml.getnodetext("StaticArray/Static [@ID=1]/Number", text), 0);
    EXPECT_EQ(text, "1");
    EXPECT_EQ(xml.getnodetext("StaticArray/Static[@ID=2]/Detail", text), 0);
    EXPECT_EQ(text, "text 2"); // the text of the element and its descendants
    // Static 0 contributes "0" from Number and "text 0" from Detail/Content, joined without a
    // separator.
    EXPECT_EQ(xml.getnodetext("StaticArray/Static", text), 0);
    EXPECT_EQ(text, "0text 0"); // the first of several
    EXPECT_EQ(xml.findnode("StaticArray/Static [@ID=3]"), 1);
    // A missing node clears the caller's string, whereas a missing attribute, tested below, leaves
    // it as it was.
    EXPECT_EQ(xml.getnodetext("StaticArray/Static [@ID=3]", text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(xml.findnode("ZelFormat"), 0);                // the root by its own name
    EXPECT_EQ(xml.findnode("StaticArray/Static/@ID"), 1);   // an attribute is no element
    EXPECT_EQ(xml.findnode("StaticArray/Static [@ID="), 1); // XPath refuses it
    std::string id = "kept";
    EXPECT_EQ(xml.getnodeattr_value("StaticArray/Static [@ID=2]", "ID", &id), 0);
    EXPECT_EQ(id, "2");
    id = "kept";
    EXPECT_EQ(xml.getnodeattr_value("StaticArray/Static [@ID=2]", "Other", &id), 0);
    EXPECT_EQ(id, "kept");
}

TEST_F(XmlTest, AddSetAndRemove) {
    // Comparing the whole serialised text shows that a failed add leaves no half-made node behind.
    const std::string before = xml.savetext();
    EXPECT_EQ(xml.addnode("NoSuch/Path", "X", "x", "", ""), 1);
    EXPECT_EQ(xml.savetext(), before);
    // An attribute value without an attribute name is dropped, so the element is written bare.
    EXPECT_EQ(xml.addnode("ZelFormat", "Empty", "", "", "value"), 0);
    EXPECT_NE(xml.savetext().find("<Empty />"), std::string::npos);
    EXPECT_EQ(xml.addrootnode("Second", ""), 1);
    EXPECT_EQ(xml.setnodeinfo("StaticArray/Static [@ID=0]/Number", "9", "Kind", "k"), 0);
    std::string text, kind;
    xml.getnodetext("StaticArray/Static [@ID=0]/Number", text);
    xml.getnodeattr_value("StaticArray/Static [@ID=0]/Number", "Kind", &kind);
    EXPECT_EQ(text + kind, "9k");
    EXPECT_EQ(xml.setnodeinfo("StaticArray/Static [@ID=9]", "9", "", ""), 1);
    // Removing a node that is not there counts as success, so only findnode can confirm a removal.
    EXPECT_EQ(xml.removenode("StaticArray/Static [@ID=9]"), 0);
    EXPECT_EQ(xml.removenode("StaticArray/Static [@ID=1]"), 0);
    EXPECT_EQ(xml.findnode("StaticArray/Static [@ID=1]"), 1);
    EXPECT_EQ(xml.findnode("StaticArray/Static [@ID=2]"), 0);
}

TEST_F(XmlTest, SavedFileReadsBackTheSame) {
    testsupport::TempDir dir;
    // An XML parser turns a raw CR LF into LF, and line breaks inside an attribute into spaces.
    // This value survives only if the writer saves such characters as references.
    const std::string odd = "GB 中文 a<b & \"q\" 'a'\r\n  ";
    ASSERT_EQ(xml.addnode("ZelFormat", "Odd", odd, "Name", odd), 0);
    // Text made only of blanks is easily lost as formatting between elements when a file is
    // parsed.
    ASSERT_EQ(xml.addnode("ZelFormat", "Blank", "   ", "", ""), 0);
    xml.setfilename((dir / "command.xml").string());
    ASSERT_EQ(xml.savefile(), 0);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "command.xml").c_str(), &st), 0);
    // The mask strips the file type bits; what remains is read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    CXml back;
    back.createdoc();
    back.setfilename((dir / "command.xml").string());
    EXPECT_EQ(back.loadfile(), 0);
    std::string text, attr;
    back.getnodetext("Odd", text);
    back.getnodeattr_value("Odd", "Name", &attr);
    EXPECT_EQ(text, odd);
    EXPECT_EQ(attr, odd);
    back.getnodetext("Blank", text);
    EXPECT_EQ(text, "   ");
    back.getnodetext("StaticArray/Static [@ID=1]/Detail/Content", text);
    EXPECT_EQ(text, "text 1");
    EXPECT_EQ(back.savetext(), xml.savetext());
}

TEST(Xml, DamagedOrMissingFilesReadAsEmpty) {
    testsupport::TempDir dir;
    // Width is complete before the cut, yet it must not be found after loading: a damaged file
    // yields no partial content.
    testsupport::write_file(dir / "bad.xml", "<ZelFormat><Width>5</Wid");
    CXml xml;
    EXPECT_EQ(xml.findnode("ZelFormat"), 1); // no document yet
    EXPECT_EQ(xml.savefile(), 1);
    xml.createdoc();
    for (const char* name : {"bad.xml", "missing.xml"}) {
        xml.setfilename((dir / name).string());
        EXPECT_EQ(xml.loadfile(), 0);
        std::string text = "unchanged";
        EXPECT_EQ(xml.findnode("Width"), 1);
        EXPECT_EQ(xml.getnodetext("Width", text), 0);
        EXPECT_EQ(text, "");
    }
    // Saving does not create a missing folder; it reports 1.
    xml.setfilename((dir / "no-such-folder" / "x.xml").string());
    EXPECT_EQ(xml.savefile(), 1);
    xml.releasedoc();
    EXPECT_FALSE(xml.isdoccreated());
}

TEST(Xml, Conversions) {
    EXPECT_EQ(CXml::hextobinary("a"), "1010");
    EXPECT_EQ(CXml::hextobinary("A"), "");
    EXPECT_EQ(CXml::binarytohex("1111"), "f");
    // The first character is the top bit, so a lone "1" reads as 1000 0000.
    EXPECT_EQ(CXml::binarytobyte("1"), 128);
    EXPECT_EQ(CXml::gbktoutf8("plain"), "plain");
    const std::string gbk = "\xd6\xd0"; // U+4E2D
    EXPECT_EQ(CXml::gbktoutf8(gbk), "\xe4\xb8\xad");
    // 0x41 splits into 0, 1 and 1 as groups of 4, 6 and 6 bits, which gives e0, 81 and 81.
    EXPECT_EQ(CXml::unicodetoutf8(0x41), std::string("\xe0\x81\x81")); // three bytes for every unit
    const unsigned char three[] = {0xe4, 0xb8, 0xad};
    EXPECT_EQ(CXml::utf8tounicode(three), 0x4e2d);
    EXPECT_EQ(CXml::unicodetogbk(0x4e2d), gbk);
}

} // namespace
} // namespace zelmark
