// Drag payloads: the bytes the tool box renders, and valid and forged payloads at the drop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/TestSupport.h"
#include "zelmark/components/ComponentNames.h"
#include "zelmark/components/ObjectDragPayload.h"

namespace {

using zelmark::decode_drag_payload;
using zelmark::DragPayloadError;
using zelmark::encode_drag_payload;

// Builds a payload whose count need not match its name and adds no NUL, which encode_drag_payload
// cannot do. The broken frames below depend on this.
std::string raw(std::uint32_t kind, std::uint32_t n, const std::string& name) {
    std::string b;
    for (std::uint32_t v : {kind, n})
        for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
    return b + name;
}

TEST(DragPayload, RenderedBytes) {
    // The length 14 is given because the literal contains NULs, at the first of which a plain
    // conversion would stop: 4 bytes of kind, 4 of count, 5 letters and the NUL.
    EXPECT_EQ(encode_drag_payload(0, "image"), std::string("\0\0\0\0\x06\0\0\0image\0", 14));
    const std::string path(40, 'p');
    const std::string b = encode_drag_payload(1, path);
    ASSERT_EQ(b.size(), 8u + 41u);
    // The lowest byte of the count: 40 letters and the NUL.
    EXPECT_EQ(b[4], 41);
    EXPECT_EQ(b.back(), '\0');
}

TEST(DragPayload, ValidAndForged) {
    testsupport::TempDir dir;
    const std::filesystem::path root = dir / "Components";
    // The valid file lies one level down, so that the test covers subfolders and not just direct
    // entries.
    std::filesystem::create_directories(root / "sub");
    testsupport::write_file(root / "sub" / "a.xxx", "x");
    testsupport::write_file(root / "b.txt", "x");
    testsupport::write_file(dir / "outside.xxx", "x");
    // The link's own path is inside the root and ends in ".xxx"; only resolving it shows that the
    // file is outside.
    std::filesystem::create_symlink(dir / "outside.xxx", root / "link.xxx");
    // A folder with the right extension, to be stopped by the check for a regular file.
    std::filesystem::create_directory(root / "folder.xxx");
    // The decoder returns the resolved path, so the expected name matches only if the temporary
    // folder's own path contains no links.
    const std::string inside = (root / "sub" / "a.xxx").string();

    struct Case {
        const char* what;
        std::string bytes;
        DragPayloadError error;
        std::string name;
    };
    // The decoder reports the first failing check, so each payload has to pass the checks before
    // the one it aims at. "hello world" is long enough at 11 bytes, but its first four letters
    // read as a number far above 2, hence bad_kind. The 0x7FFFFFFF count is only compared with the
    // 5 bytes present, never used as a size. The "dot-dot" path begins with the root's text, so a
    // plain prefix comparison would let it through.
    const std::vector<Case> cases = {
        {"object type", encode_drag_payload(0, "barcode"), DragPayloadError::none, "barcode"},
        {"component file", encode_drag_payload(1, inside), DragPayloadError::none, inside},
        {"built-in component", encode_drag_payload(2, "Code128"), DragPayloadError::none, "Code128"},
        {"name ends at the first NUL", raw(0, 8, std::string("line\0zz\0", 8)), DragPayloadError::none, "line"},
        {"plain text of another program", "hello world", DragPayloadError::bad_kind, ""},
        {"short", std::string("\0\0\0\0\x02\0", 6), DragPayloadError::too_short, ""},
        {"kind 3", raw(3, 5, std::string("text\0", 5)), DragPayloadError::bad_kind, ""},
        {"kind -1", raw(0xFFFFFFFFu, 5, std::string("text\0", 5)), DragPayloadError::bad_kind, ""},
        {"count beyond the bytes", raw(0, 0x7FFFFFFF, std::string("text\0", 5)), DragPayloadError::bad_count, ""},
        {"count short of the bytes", raw(0, 3, std::string("text\0", 5)), DragPayloadError::bad_count, ""},
        {"count zero", raw(0, 0, ""), DragPayloadError::bad_count, ""},
        {"no terminator", raw(0, 4, "text"), DragPayloadError::no_terminator, ""},
        {"empty name", raw(2, 1, std::string("\0", 1)), DragPayloadError::empty_name, ""},
        {"unknown object type", encode_drag_payload(0, "rfid"), DragPayloadError::unknown_type, ""},
        {"file outside the folder", encode_drag_payload(1, (dir / "outside.xxx").string()),
         DragPayloadError::not_a_component, ""},
        {"dot-dot out of the folder", encode_drag_payload(1, (root / ".." / "outside.xxx").string()),
         DragPayloadError::not_a_component, ""},
        {"link out of the folder", encode_drag_payload(1, (root / "link.xxx").string()),
         DragPayloadError::not_a_component, ""},
        {"another extension", encode_drag_payload(1, (root / "b.txt").string()), DragPayloadError::not_a_component, ""},
        {"missing file", encode_drag_payload(1, (root / "gone.xxx").string()), DragPayloadError::not_a_component, ""},
        {"a folder", encode_drag_payload(1, (root / "folder.xxx").string()), DragPayloadError::not_a_component, ""},
        {"relative path", encode_drag_payload(1, "sub/a.xxx"), DragPayloadError::not_a_component, ""},
        {"system file", encode_drag_payload(1, "/etc/passwd"), DragPayloadError::not_a_component, ""},
        {"built-in name with a path", encode_drag_payload(2, "../x"), DragPayloadError::bad_builtin, ""},
        {"built-in name with a control character", encode_drag_payload(2, "a\nb"), DragPayloadError::bad_builtin, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragPayloadError error = DragPayloadError::none;
        const auto p = decode_drag_payload(c.bytes, root, &error);
        EXPECT_EQ(error, c.error);
        // A value comes back exactly when the error is none, so callers may test either one.
        EXPECT_EQ(p.has_value(), c.error == DragPayloadError::none);
        if (p) {
            EXPECT_EQ(p->name, c.name);
        }
    }
}

TEST(ComponentNames, UniqueNames) {
    EXPECT_EQ(zelmark::make_unique_name({}, "New folder"), "New folder");
    EXPECT_EQ(zelmark::make_unique_name({"New folder"}, "New folder"), "New folder-1");
    // Tries "-1" first, finds it taken and goes on to "-2".
    EXPECT_EQ(zelmark::make_unique_name({"New folder", "New folder-1"}, "New folder"), "New folder-2");
    // Names that differ only in case count as different, so the base is returned unchanged.
    EXPECT_EQ(zelmark::make_unique_name({"new folder"}, "New folder"), "New folder");
}

TEST(ComponentNames, TypedNames) {
    // Dots are refused only when the whole name is "." or "..", so "...x" passes. The last name is
    // made of bytes from 0x80 up, which must not count as control characters.
    for (const char* ok : {"Shelf", "a.b", "...x", "Label 1", "标签"})
        EXPECT_TRUE(zelmark::is_valid_entry_name(ok)) << ok;
    // "../up" fails because of its slash, not its dots. The last text holds a real tab, 0x09,
    // followed by "here".
    for (const char* bad : {"", ".", "..", "../up", "a/b", "/abs", "a\\b", "tab\there"})
        EXPECT_FALSE(zelmark::is_valid_entry_name(bad)) << bad;
}

} // namespace
