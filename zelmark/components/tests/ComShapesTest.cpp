// Component files written to disk and read back, against byte layouts laid out by hand.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/resources/ResourceFileWriter.h"
#include "tests/common/TestSupport.h"
#include "zelmark/components/CComShapes.h"
#include "zelmark/components/CGraph.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CText.h"

namespace {

using zelmark::CComShapes;
using zelmark::CDrawBase;

// Little-endian byte builder for fixtures.
struct Bytes {
    std::string b;
    // The setters return the builder itself so that calls chain in file order.
    Bytes& u16(unsigned v) {
        b.push_back(char(v & 0xFF));
        b.push_back(char((v >> 8) & 0xFF));
        return *this;
    }
    // The low half goes first, which keeps the four bytes little-endian: 0x80000001 becomes 01 00
    // 00 80.
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& f64(double v) {
        char raw[8];
        // Copies the host's own byte order, so the fixture is little-endian only on a
        // little-endian machine.
        std::memcpy(raw, &v, 8);
        b.append(raw, 8);
        return *this;
    }
    Bytes& text(const char* s) {
        b.append(s);
        return *this;
    }
};

// The component record's head: class record, version, origin, zoom.
std::string component_head(std::uint32_t version, int x, int y, double zoom) {
    // The head is 36 bytes: a class record of 16 (three 16-bit values and ten letters), then
    // version, x and y of 4 each and the zoom of 8. The tests below cut and patch at these
    // offsets.
    return Bytes{}
        .u16(0xFFFF)
        .u16(1)
        .u16(10)
        .text("CComShapes")
        .u32(version)
        .u32(std::uint32_t(x))
        .u32(std::uint32_t(y))
        .f64(zoom)
        .b;
}

std::unique_ptr<zelmark::CLine> make_line(int x, int selected) {
    auto line = std::make_unique<zelmark::CLine>();
    line->first_corner = {x, 20};
    line->second_corner = {x + 300, 20};
    line->name = "Line" + std::to_string(x);
    line->id = x;
    line->selected = selected;
    return line;
}

TEST(ComShapes, EmptySelectionWritesTheHeadAndCountZero) {
    testsupport::TempDir dir;
    std::vector<std::unique_ptr<CDrawBase>> label;
    // The line is passed to the save but is not selected, so the file must hold a count of 0 and
    // no object.
    label.push_back(make_line(10, 0));
    CComShapes holder;
    holder.origin = {-5, 7};
    holder.zoom = 2.0;
    holder.SaveComShapes({label[0].get()}, dir / "empty.xxx");
    // The negative origin checks that the sign survives as a 32-bit pattern. The object count
    // takes two bytes, so the file is 38 bytes long.
    EXPECT_EQ(testsupport::read_file(dir / "empty.xxx"), component_head(1, -5, 7, 2.0) + Bytes{}.u16(0).b);
    EXPECT_TRUE(holder.objects.empty());

    CComShapes back;
    ASSERT_TRUE(back.LoadComShapes(dir / "empty.xxx"));
    EXPECT_EQ(back.origin.x, -5);
    EXPECT_EQ(back.origin.y, 7);
    EXPECT_EQ(back.zoom, 2.0);
    EXPECT_TRUE(back.objects.empty());
}

TEST(ComShapes, SelectedObjectsAreWrittenAfterTheComponentClassAndReadBack) {
    testsupport::TempDir dir;
    std::vector<std::unique_ptr<CDrawBase>> label;
    label.push_back(make_line(100, 1));
    // It stands between the two selected lines, so the expected bytes also show that skipping it
    // keeps the order of the others.
    label.push_back(std::make_unique<zelmark::CRectangle>()); // not selected
    label.push_back(make_line(400, 1));
    std::vector<CDrawBase*> list;
    for (auto& o : label) list.push_back(o.get());

    CComShapes holder;
    holder.origin = {100, 20};
    holder.zoom = 1.0;
    holder.SaveComShapes(list, dir / "two.xxx");
    EXPECT_TRUE(holder.objects.empty());

    // The objects as an archive writes them once the component's class took index 1: the first
    // line brings its class record, the second refers to it.
    platform::CArchive expected(platform::CArchive::store);
    // Writing the class first moves the archive's class numbering on, as in the real file. Without
    // it the second line's reference to CLine would carry another index and the bytes would
    // differ.
    expected.WriteClass(RUNTIME_CLASS(CComShapes));
    // Marks where the component's class record ends, so that only the objects are cut out for the
    // comparison.
    const std::size_t head = expected.GetBuffer().size();
    expected.WriteObject(label[0].get());
    expected.WriteObject(label[2].get());
    const std::string objects = expected.GetBuffer().substr(head);
    // Checks the fixture itself: three 16-bit values and "CLine" make 11 bytes. A full class
    // record here shows that CLine was new to the archive.
    ASSERT_EQ(objects.substr(0, 11), Bytes{}.u16(0xFFFF).u16(1).u16(5).text("CLine").b);

    const std::string file = testsupport::read_file(dir / "two.xxx");
    EXPECT_EQ(file, component_head(1, 100, 20, 1.0) + Bytes{}.u16(2).b + objects);

    CComShapes back;
    ASSERT_TRUE(back.LoadComShapes(dir / "two.xxx"));
    ASSERT_EQ(back.objects.size(), 2u);
    EXPECT_EQ(back.objects[0]->name, "Line100");
    EXPECT_EQ(back.objects[1]->first_corner.x, 400);
    // The second line was stored with a mere reference to its class, so its type shows that the
    // reference was resolved.
    EXPECT_TRUE(back.objects[1]->IsKindOf(zelmark::CLine::GetThisClass()));
    // The label's own objects are untouched.
    EXPECT_EQ(label[0]->name, "Line100");
    back.RemoveAllObjects();
    EXPECT_TRUE(back.objects.empty());
}

TEST(ComShapes, PlaceholderBytesAsLaidOutAndNotAComponent) {
    const std::string expected = Bytes{}
                                     .u32(1)
                                     .u16(0xFFFF)
                                     .u16(1)
                                     .u16(6)
                                     .text("CGraph")
                                     .u16(0x8001)
                                     .u32(1)
                                     .u32(2)
                                     .u32(10)
                                     .u32(10)
                                     .u32(50)
                                     .u32(50)
                                     .b;
    // The leading number takes 4 bytes, the class record 12, the class reference 2, and the six
    // 32-bit fields 24.
    ASSERT_EQ(expected.size(), 42u);
    EXPECT_EQ(zelmark::CGraph::placeholder_bytes(), expected);

    // A CGraph reads back from its record, and refuses another version.
    platform::CArchive ar(expected.substr(4), "placeholder");
    std::unique_ptr<zelmark::CGraph> g = platform::ReadOwnedObject<zelmark::CGraph>(ar);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->kind, zelmark::CGraph::kLine);
    EXPECT_EQ(g->second_point.y, 50);
    std::string bad = expected.substr(4);
    // Counted after the leading number is dropped: the class record fills bytes 0 to 11 and the
    // class reference 12 and 13, so byte 14 is the lowest of the version.
    bad[14] = 2; // version 2
    platform::CArchive bad_ar(bad, "placeholder");
    EXPECT_THROW(platform::ReadOwnedObject<zelmark::CGraph>(bad_ar), platform::CArchiveException);

    testsupport::TempDir dir;
    testsupport::write_file(dir / "new.xxx", expected);
    CComShapes holder;
    // A placeholder is an expected sight in the component folder, so loading it has to return
    // false and not throw.
    EXPECT_FALSE(holder.LoadComShapes(dir / "new.xxx"));
    EXPECT_TRUE(holder.objects.empty());
}

TEST(ComShapes, RefusedFilesLoadNothing) {
    testsupport::TempDir dir;
    // A valid file without objects, 38 bytes long; two of the cases below are made from its bytes.
    const std::string good = component_head(1, 3, 4, 1.0) + Bytes{}.u16(0).b;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case breaks one thing. The zoom fills bytes 28 to 35, so a cut at 30 leaves two of its
    // eight bytes. The replaced class name keeps its length, so substr(16) continues exactly at
    // the version. The last case holds a well-formed archived object, refused only because a
    // CGraph is not a CDrawBase.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"version 2", component_head(2, 3, 4, 1.0) + Bytes{}.u16(0).b},
        {"version 0", component_head(0, 3, 4, 1.0) + Bytes{}.u16(0).b},
        {"cut in the zoom", good.substr(0, 30)},
        {"count larger than the bytes", component_head(1, 3, 4, 1.0) + Bytes{}.u16(3).b},
        {"another class name", Bytes{}.u16(0xFFFF).u16(1).u16(10).text("CComShapeX").b + good.substr(16)},
        {"an object that is not a label object",
         component_head(1, 3, 4, 1.0) + Bytes{}.u16(1).b + zelmark::CGraph::placeholder_bytes().substr(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::write_file(dir / "bad.xxx", c.bytes);
        CComShapes holder;
        // A value that none of the files contains. Finding it afterwards shows that a refused load
        // does not leave a half-read head in the holder, even where the origin itself was
        // readable.
        holder.origin = {77, 88};
        EXPECT_FALSE(holder.LoadComShapes(dir / "bad.xxx"));
        EXPECT_TRUE(holder.objects.empty());
        EXPECT_EQ(holder.origin.x, 77);
    }
    CComShapes holder;
    EXPECT_FALSE(holder.LoadComShapes(dir / "missing.xxx"));
}

TEST(ComShapes, VersionFlagsInTheHighBitsLoad) {
    testsupport::TempDir dir;
    // The low 28 bits of 0xF0000001 are 1, the accepted version; the upper four are flags.
    testsupport::write_file(dir / "flags.xxx", component_head(0xF0000001u, 1, 2, 0.5) + Bytes{}.u16(0).b);
    CComShapes holder;
    ASSERT_TRUE(holder.LoadComShapes(dir / "flags.xxx"));
    // The flags are kept as read, not masked away, so code that compares `version` must mask it
    // first.
    EXPECT_EQ(holder.version, 0xF0000001u);
    EXPECT_EQ(holder.zoom, 0.5);
}

TEST(ComShapes, FailedSaveLeavesNoLabelObjectInTheHolder) {
    testsupport::TempDir dir;
    std::vector<std::unique_ptr<CDrawBase>> label;
    label.push_back(make_line(10, 1));
    std::vector<CDrawBase*> list{label[0].get()};
    CComShapes holder;
    // A folder in place of the file, and a missing folder: both fail to write.
    std::filesystem::create_directory(dir / "taken.xxx");
    // During a save the label still owns its objects. If the holder kept them after the exception,
    // both sides would delete the same line, so the list has to be empty on this path too.
    EXPECT_THROW(holder.SaveComShapes(list, dir / "taken.xxx"), std::system_error);
    EXPECT_TRUE(holder.objects.empty());
    // Here the parent folder is missing; the save must report that and not create the folder.
    EXPECT_THROW(holder.SaveComShapes(list, dir / "no" / "such.xxx"), std::system_error);
    EXPECT_TRUE(holder.objects.empty());
    // No path from the component tree: nothing is written anywhere.
    EXPECT_THROW(holder.SaveComShapes(list, ""), std::system_error);
    EXPECT_TRUE(holder.objects.empty());
    // Deleting the holder's objects afterwards never reaches the label's (the sanitizer would
    // report a double delete).
    holder.RemoveAllObjects();
    EXPECT_EQ(label[0]->name, "Line10");
    // A failed save over an existing component leaves the old file whole (a read-only folder:
    // not for root, whom permissions do not stop).
    if (::geteuid() == 0) return;
    testsupport::write_file(dir / "old.xxx", "old bytes");
    ::chmod(dir.str().c_str(), 0500);
    // A folder of mode 0500 takes no new entries, yet a writable file in it could still be
    // overwritten. The throw therefore expects the save to need a new file in the folder before
    // the old one is touched. EXPECT, not ASSERT, lets the test go on to restore the mode.
    EXPECT_THROW(holder.SaveComShapes(list, dir / "old.xxx"), std::system_error);
    ::chmod(dir.str().c_str(), 0700);
    EXPECT_EQ(testsupport::read_file(dir / "old.xxx"), "old bytes");
}

TEST(ComShapes, LoadingAgainKeepsEarlierObjectsAliveUntilRemoved) {
    testsupport::TempDir dir;
    std::vector<std::unique_ptr<CDrawBase>> label;
    label.push_back(make_line(10, 1));
    CComShapes holder;
    holder.SaveComShapes({label[0].get()}, dir / "a.xxx");
    ASSERT_TRUE(holder.LoadComShapes(dir / "a.xxx"));
    // A plain pointer without ownership, standing in for a selection. It may be read only until
    // RemoveAllObjects is called.
    CDrawBase* first = holder.objects[0].get();
    // A second load empties the list, but what a selection may still point at stays readable.
    ASSERT_TRUE(holder.LoadComShapes(dir / "a.xxx"));
    // One object, not two: loading a file replaces the list, whereas LoadFromResource adds to it.
    EXPECT_EQ(holder.objects.size(), 1u);
    // If the second load had deleted the earlier line, this would read freed memory.
    EXPECT_EQ(first->name, "Line10");
    holder.RemoveAllObjects();
}

TEST(ComShapes, BuiltInComponentsByNameWithoutSpaces) {
    testsupport::TempDir dir;
    std::vector<std::unique_ptr<CDrawBase>> label;
    label.push_back(make_line(10, 1));
    CComShapes saver;
    saver.zoom = 1.0;
    saver.SaveComShapes({label[0].get()}, dir / "c.xxx");
    const std::string bytes = testsupport::read_file(dir / "c.xxx");

    platform::resources::ResourceFileWriter writer;
    // Stored in capitals and asked for below as "Code 128" and "Code128", so the lookup must
    // ignore both case and spaces. The span carries the size because the bytes contain zeros.
    writer.add("BARCODE", "CODE128", std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // The first 20 bytes are the class record (16) and the version (4), so reading fails at the
    // origin, after a good start.
    const std::string damaged = bytes.substr(0, 20);
    writer.add("BARCODE", "BROKEN", std::span(reinterpret_cast<const std::uint8_t*>(damaged.data()), damaged.size()));
    testsupport::write_file(dir / "Shapeshelf.res", std::string(writer.bytes().begin(), writer.bytes().end()));
    CComShapes::set_resource_module_path(dir / "Shapeshelf.res");

    CComShapes holder;
    EXPECT_TRUE(holder.LoadFromResource("Code 128"));
    EXPECT_TRUE(holder.LoadFromResource("Code128")); // appended to what it holds
    EXPECT_EQ(holder.objects.size(), 2u);
    // A name the module lacks returns false, while a resource that is there but damaged throws.
    // Callers have to handle both.
    EXPECT_FALSE(holder.LoadFromResource("QRCode"));
    EXPECT_THROW(holder.LoadFromResource("Broken"), platform::CArchiveException);
    // The failed load leaves the objects of the two earlier ones in place.
    EXPECT_EQ(holder.objects.size(), 2u);
    holder.RemoveAllObjects();

    CComShapes::set_resource_module_path(dir / "missing.res");
    // The module was already read from above, so this also shows that a new path takes effect at
    // once.
    EXPECT_FALSE(holder.LoadFromResource("Code128"));
    // The path belongs to the class, not to a holder. Unless it is reset, later tests would
    // inherit a path into this test's temporary folder.
    CComShapes::set_resource_module_path({});
}

} // namespace
