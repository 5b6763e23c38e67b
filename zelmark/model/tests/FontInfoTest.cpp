/*
 * Checks how a CFontInfo starts out, how it is assigned and how it passes through an archive. The
 * sample() helper gives its fields nonzero values, so one that gets dropped shows up as a
 * difference. Assignment and the archive leave out different fields, and each has its own test.
 * The last two tests cover a face name that is too long and a record version that is refused.
 */
#include "zelmark/model/CFontInfo.h"

#include <gtest/gtest.h>

using zelmark::CFontInfo;

namespace {

CFontInfo sample() {
    CFontInfo f;
    f.readable_paint = 1;
    f.readable_setting = 2;
    f.string_setting = "s";
    f.back_color = 0xFFFFFF;
    f.fore_color = 0x0000FF;
    f.white_on_black = 1;
    f.underline = 1;
    f.strike_out = 1;
    f.size = 12;
    f.char_width = 4;
    f.italic = 1;
    f.bold = 1;
    f.face_name = "Liberation Sans";
    f.spare = 0x86;
    f.device_font = 1;
    return f;
}

} // namespace

TEST(FontInfo, NewDescriptionIsEmpty) {
    CFontInfo f;
    EXPECT_EQ(f.readable_paint + f.readable_setting + f.white_on_black + f.underline + f.strike_out + f.size +
                  f.char_width + f.italic + f.bold + f.device_font + f.spare,
              0);
    EXPECT_EQ(f.back_color | f.fore_color, 0u);
    EXPECT_TRUE(f.string_setting.empty());
    EXPECT_TRUE(f.face_name.empty());
}

TEST(FontInfo, AssignmentKeepsTheDeviceFlagAndSpareByte) {
    CFontInfo target;
    target.device_font = 0;
    target.spare = 7;
    // The width is copied here although the archive leaves it out, while device_font and spare
    // hold their old 0 and 7 against the sample's 1 and 0x86.
    target = sample();
    EXPECT_EQ(target.char_width, 4);
    EXPECT_EQ(target.face_name, "Liberation Sans");
    EXPECT_EQ(target.fore_color, 0x0000FFu);
    EXPECT_EQ(target.device_font, 0);
    EXPECT_EQ(target.spare, 7);
}

TEST(FontInfo, ArchiveRoundTripLeavesUnstoredFields) {
    const CFontInfo f = sample();
    platform::CArchive out(platform::CArchive::store);
    const_cast<CFontInfo&>(f).Serialize(out);
    // Class record, then 12 fields: 10 numbers and two one-character-counted strings.
    EXPECT_EQ(out.GetBuffer().size(), (2 + 2 + 2 + 9) + 4 * 11 + 2 + 16u);

    CFontInfo r;
    // Both differ from the sample's 4 and 1, so finding 9 and 0 after the read shows that neither
    // came from the archive.
    r.char_width = 9;
    r.device_font = 0;
    platform::CArchive in(out.GetBuffer(), "mem");
    r.Serialize(in);
    EXPECT_EQ(r.readable_paint, 1);
    EXPECT_EQ(r.readable_setting, 2);
    EXPECT_EQ(r.string_setting, "s");
    EXPECT_EQ(r.back_color, 0xFFFFFFu);
    EXPECT_EQ(r.fore_color, 0x0000FFu);
    EXPECT_EQ(r.white_on_black + r.underline + r.strike_out + r.italic + r.bold, 5);
    EXPECT_EQ(r.size, 12);
    EXPECT_EQ(r.face_name, "Liberation Sans");
    EXPECT_EQ(r.char_width, 9);
    EXPECT_EQ(r.device_font, 0);
    EXPECT_EQ(r.spare, 0);
}

TEST(FontInfo, LongFaceNamesAreCutAtACharacterBoundary) {
    CFontInfo f;
    // The first ideograph would fill bytes 30 to 32. It does not fit whole, so it is dropped whole
    // and no broken UTF-8 sequence is left.
    f.face_name = std::string(29, 'a') + "字体"; // 29 + 6 bytes
    platform::CArchive out(platform::CArchive::store);
    f.Serialize(out);
    CFontInfo r;
    platform::CArchive in(out.GetBuffer(), "mem");
    r.Serialize(in);
    EXPECT_EQ(r.face_name, std::string(29, 'a'));
}

TEST(FontInfo, VersionTwoIsRefused) {
    CFontInfo f;
    platform::CArchive out(platform::CArchive::store);
    f.Serialize(out);
    std::string bytes = out.GetBuffer();
    // Offset 15 skips the tag, schema, name length and nine-letter class name, and lands on the
    // low byte of the version word.
    bytes[2 + 2 + 2 + 9] = 2;
    platform::CArchive in(bytes, "mem");
    try {
        f.Serialize(in);
        FAIL();
    } catch (const platform::CArchiveException& e) {
        EXPECT_EQ(e.m_cause, platform::CArchiveException::badSchema);
    }
}
