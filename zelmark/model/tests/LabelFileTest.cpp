// The label file ".sav": golden bytes, round trips, refused versions and classes, damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/tests/ModelTestSupport.h"
#include "zelmark/rules/CClock.h"

using namespace zelmark;
using modeltest::DocumentEnvironment;

namespace {

// Little-endian bytes built by hand from the record layouts.
struct Bytes {
    std::string b;
    Bytes& u8(unsigned v) {
        b.push_back(static_cast<char>(v));
        return *this;
    }
    // Low byte first: 0x8005 becomes 05 80.
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // The cast keeps the two's complement pattern, so -20 is written as EC FF FF FF.
    Bytes& i32(int v) { return u32(static_cast<std::uint32_t>(v)); }
    // Copies the double as it lies in memory, so the result is little-endian only on a
    // little-endian host.
    Bytes& f64(double v) {
        char raw[8];
        std::memcpy(raw, &v, 8);
        b.append(raw, 8);
        return *this;
    }
    // One length byte and no terminator. Use it for short strings only: a size of 256 would write
    // a length of 0.
    Bytes& str(const std::string& s) {
        u8(static_cast<unsigned>(s.size()));
        b += s;
        return *this;
    }
    // The record that introduces a class: the new-class tag 0xFFFF, the schema, the name length
    // and the name without a terminator. It takes 6 bytes plus the name, a sum the fixed offsets
    // in later tests are built on. A class that was already written appears as a two-byte
    // back-reference instead.
    Bytes& cls(const std::string& name, unsigned schema = 1) {
        u16(0xFFFF).u16(schema).u16(static_cast<unsigned>(name.size()));
        b += name;
        return *this;
    }
    Bytes& raw(const std::string& s) {
        b += s;
        return *this;
    }
};

std::string devmode_bytes(const platform::DevMode& dm) { return std::string(dm.data(), dm.data() + dm.size()); }

// Overwrites four bytes in place, lowest first. The length does not change, so offsets worked out
// beforehand stay valid. The caller must keep at + 3 inside the string.
void patch32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

bool label_shown(const testsupport::RecordingMessages& m, const std::string& part) {
    for (const auto& msg : m.messages)
        if (msg.text.find(part) != std::string::npos) return true;
    return false;
}

// gtest builds a new fixture for each test, so printers and recorded messages start fresh.
// Documents are locals of the test body and are gone before the environment they use.
class LabelFile : public ::testing::Test {
protected:
    DocumentEnvironment env;
};

} // namespace

TEST_F(LabelFile, NewLabelMatchesTheRecordLayouts) {
    CZelmarkDoc doc(env.services, "Label1");
    const std::string saved = modeltest::save_to_bytes(doc);

    // Sheet less margins and gaps, shared out over 2 columns and 5 rows: 203.6 / 2 = 101.8 mm wide
    // and 271.6 / 5 = 54.32 mm high. Written as the full formula so that the doubles match to the
    // last bit.
    const double label_w = ((210.0 - 3.2 - 3.2) - (2 - 1) * 0.0) / 2;
    const double label_h = ((297.0 - 12.7 - 12.7) - (5 - 1) * 0.0) / 5;
    const platform::DevMode dm = env.printers.devmode("Office");
    Bytes e;
    e.u32(1); // document version
    e.cls("CPaperFormat").u32(1);
    e.cls("CLabelImage").u32(1).i32(0).i32(0).u32(0).u32(0); // empty picture
    e.cls("CPrinter_setting").u32(1).i32(300).i32(300).str("Office").str("socket://127.0.0.1:9100");
    e.i32(1).i32(1).i32(static_cast<int>(dm.size())).raw(devmode_bytes(dm));
    e.cls("CLabelInitSetting").u32(1).f64(label_h).f64(1.3).f64(1.3).f64(label_w).u8(0).i32(1);
    e.str("").str("").str("").str("").str("");
    e.f64(210).f64(297).f64(3.2).f64(3.2).f64(12.7).f64(12.7).f64(0).f64(0);
    e.i32(0).i32(0).i32(0).i32(5).i32(2).i32(0).i32(0).str("A4").str("");
    // Taken from the document itself rather than spelled out, so only their place and their
    // length-prefixed form are checked.
    e.str(doc.database_set.local_cache.program_folder).str(doc.database_set.local_cache.cache_path);
    e.u16(0).u16(0);        // no databases, no joins
    e.str("Label1").u16(0); // label name, no objects
    EXPECT_EQ(saved, e.b);
    // The file dialogs read the picture's width at byte 47.
    EXPECT_EQ(saved.compare(47, 8, std::string(8, '\0')), 0);
}

TEST_F(LabelFile, LineRecordMatchesTheRecordLayout) {
    CZelmarkDoc doc(env.services, "L");
    auto* line = static_cast<CLine*>(doc.add_object(CDrawBase::kLine));
    // Most fields get a value of their own, so two fields written in the wrong order change the
    // bytes.
    line->first_corner = {10, -20};
    line->second_corner = {300, 40};
    line->reference_scale = 1.5;
    line->id = 7;
    line->angle = 0.125;
    line->name = "Line7";
    line->property_text = "p";
    line->color = 0x123456;
    line->device_pen_width = 3;
    line->rotation_center = {5, 6};
    line->second_reference_point = {8, 9};
    line->printable = 0;
    const std::string saved = modeltest::save_to_bytes(doc);

    Bytes e;
    // The object's class comes first, then the base class with its fields; the line's own version
    // follows only at the very end. The last 0 in this row is the kind, which a later test
    // patches.
    e.cls("CLine").cls("CDrawBase").u32(1).u32(0x123456).u32(0xFFFFFF).i32(3).i32(0x12200).i32(0);
    e.i32(10).i32(-20).i32(300).i32(40).f64(1.5).i32(7).f64(0.125).i32(0).i32(0).str("Line7").str("p");
    e.f64(0.2).i32(0).i32(1).i32(1).i32(5).i32(6).i32(1).i32(8).i32(9).i32(1).i32(0);
    e.u16(0);             // no data sources
    // The four paper format classes took map entries 1 to 4, so CLine became entry 5. The bit
    // 0x8000 marks a reference to a class already in the map.
    e.u16(0x8005).u32(1); // the line's class again (5th map entry), its record version
    // The comparison starts at the label name and runs to the end of the file, because the paper
    // format before it is covered by the test above.
    Bytes tail;
    tail.str("L").u16(1).raw(e.b);
    ASSERT_GE(saved.size(), tail.b.size());
    EXPECT_EQ(saved.substr(saved.size() - tail.b.size()), tail.b);
}

TEST_F(LabelFile, EveryKindRoundTripsByteForByte) {
    // A save writes the texts as composed now: the clock stands still between the two saves.
    CClock::set_fixed(CClock::make(2026, 12, 15, 4, 9, 48));
    // Puts the real clock back on every way out, including the early return of a failed ASSERT, so
    // that later tests do not run at the fixed time.
    struct ClockReset {
        ~ClockReset() { CClock::reset(); }
    } reset_clock;
    CZelmarkDoc doc(env.services, "Every");
    modeltest::fill_every_kind(doc);
    const std::string first = modeltest::save_to_bytes(doc);

    // Named differently from the saved label, so the name check below proves that the load
    // replaced it.
    CZelmarkDoc read(env.services, "Other");
    modeltest::load_from_bytes(read, first);
    EXPECT_FALSE(read.load_failed());
    EXPECT_EQ(read.label_name, "Every");
    // One line, rectangle, ellipse, barcode and picture plus two texts make seven. Of these, only
    // the two texts and the barcode count as data objects.
    EXPECT_EQ(read.all_objects.size(), 7u);
    EXPECT_EQ(read.line_array.get_count(), 1);
    EXPECT_EQ(read.rectangle_array.get_count(), 1);
    EXPECT_EQ(read.ellipse_array.get_count(), 1);
    EXPECT_EQ(read.text_array.get_count(), 2);
    EXPECT_EQ(read.barcode_array.get_count(), 1);
    EXPECT_EQ(read.image_array.get_count(), 1);
    EXPECT_EQ(read.data_objects.size(), 3u);

    const CText* text = read.text_array.get_at(0);
    ASSERT_EQ(text->data_sources.get_count(), 4);
    // The text's first source is followed by database, date and time in the order they were added,
    // so each kind equals its index.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(text->data_sources.sources[k]->get_kind(), k);
    EXPECT_EQ(text->data_sources.sources[0]->sequence().counter_on, 1);
    // The label-object-string source of the second text follows the first text again.
    auto* label = dynamic_cast<CDataSource_Label*>(read.text_array.get_at(1)->data_sources.sources[0].get());
    ASSERT_NE(label, nullptr);
    // The link must lead to the text of the document just read, not to the one in the document
    // that was saved.
    EXPECT_EQ(label->get_source_object(), read.text_array.get_at(0));
    EXPECT_EQ(read.rectangle_array.get_at(0)->corner_radius, 1.5);
    EXPECT_EQ(read.ellipse_array.get_at(0)->angle, 0.25);
    platform::CSize size;
    read.image_array.get_at(0)->get_picture_size(&size);
    // The picture's own pixels, not its display size of 60 by 40.
    EXPECT_EQ(size, platform::CSize(6, 4));

    // Saving what was read must give the same bytes, which also covers the stored fields that have
    // no check of their own above.
    EXPECT_EQ(modeltest::save_to_bytes(read), first);
}

TEST_F(LabelFile, TextRecordsFollowTheDocumentVersion) {
    struct Case {
        std::uint32_t document_version, text_version;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {5, 3}, {0, 3}};
    // Document versions 1 to 3 give the same text version, while 5 and 0 both end up at 3.
    for (const auto& c : cases) {
        CZelmarkDoc doc(env.services, "T");
        doc.document_version = c.document_version;
        auto* text = static_cast<CText*>(doc.add_object(CDrawBase::kText));
        text->reference_scale = 1.0;
        const platform::CPoint corners[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
        text->set_corners(corners);
        const std::string saved = modeltest::save_to_bytes(doc);
        // The four corners appear once per version after the text's version word.
        Bytes head;
        head.u32(c.text_version);
        for (const auto& p : corners) head.i32(p.x).i32(p.y);
        std::string repeated = head.b;
        // Skips the 4-byte version word and repeats just the 32 bytes of corners. For version 3
        // the pattern is 4 + 3 * 32 = 100 bytes long.
        for (std::uint32_t i = 1; i < c.text_version; ++i) repeated += head.b.substr(4);
        EXPECT_NE(saved.find(repeated), std::string::npos) << c.document_version;

        CZelmarkDoc read(env.services, "R");
        modeltest::load_from_bytes(read, saved);
        ASSERT_EQ(read.text_array.get_count(), 1);
        EXPECT_EQ(read.document_version, c.document_version);
        EXPECT_EQ(read.text_array.get_at(0)->text_version, c.text_version);
        platform::CPoint back[4];
        read.text_array.get_at(0)->get_corners(back);
        EXPECT_TRUE(std::equal(std::begin(back), std::end(back), std::begin(corners)));
        EXPECT_EQ(modeltest::save_to_bytes(read), saved);
    }
}

TEST_F(LabelFile, WhiteOnBlackTextsComeBackReversed) {
    // The text record carries white on black in its second background colour, as black.
    CZelmarkDoc doc(env.services, "W");
    auto* reversed = static_cast<CText*>(doc.add_object(CDrawBase::kText));
    reversed->font_info.white_on_black = 1;
    auto* normal = static_cast<CText*>(doc.add_object(CDrawBase::kText));
    normal->second_background = 0x00FF00;
    // This colour equals the mark for a reversed text. Stored as it stands, it would bring the
    // text back reversed, so the file gets white instead.
    auto* black = static_cast<CText*>(doc.add_object(CDrawBase::kText));
    black->second_background = CText::kReverseBackground;
    const std::string saved = modeltest::save_to_bytes(doc);

    CZelmarkDoc read(env.services, "R");
    modeltest::load_from_bytes(read, saved);
    ASSERT_EQ(read.text_array.get_count(), 3);
    EXPECT_EQ(read.text_array.get_at(0)->font_info.white_on_black, 1);
    EXPECT_EQ(read.text_array.get_at(0)->second_background, 0u);
    EXPECT_EQ(read.text_array.get_at(1)->font_info.white_on_black, 0);
    EXPECT_EQ(read.text_array.get_at(1)->second_background, 0x00FF00u);
    // A text that is not reversed never stores the mark.
    EXPECT_EQ(read.text_array.get_at(2)->font_info.white_on_black, 0);
    EXPECT_EQ(read.text_array.get_at(2)->second_background, 0xFFFFFFu);
    EXPECT_EQ(modeltest::save_to_bytes(read), saved);
    // Cleared again, the text stores white.
    read.text_array.get_at(0)->font_info.white_on_black = 0;
    CZelmarkDoc again(env.services, "A");
    modeltest::load_from_bytes(again, modeltest::save_to_bytes(read));
    EXPECT_EQ(again.text_array.get_at(0)->font_info.white_on_black, 0);
    EXPECT_EQ(again.text_array.get_at(0)->second_background, 0xFFFFFFu);
}

TEST_F(LabelFile, DeletedObjectsAreLeftOutAndKindsKeepFileOrder) {
    CZelmarkDoc doc(env.services, "D");
    // Lines and texts alternate: O0 and O2 are lines, O1 and O3 texts. Deleting O2 leaves one line
    // and two texts, in their old order.
    for (int i = 0; i < 4; ++i) {
        auto* t = doc.add_object(i % 2 ? CDrawBase::kText : CDrawBase::kLine);
        t->name = "O" + std::to_string(i);
    }
    doc.all_objects[2]->set_deleted(1);
    CZelmarkDoc read(env.services, "R");
    modeltest::load_from_bytes(read, modeltest::save_to_bytes(doc));
    ASSERT_EQ(read.all_objects.size(), 3u);
    EXPECT_EQ(read.line_array.get_count(), 1);
    ASSERT_EQ(read.text_array.get_count(), 2);
    EXPECT_EQ(read.text_array.get_at(0)->name, "O1");
    EXPECT_EQ(read.text_array.get_at(1)->name, "O3");
}

TEST_F(LabelFile, RecordVersionsOutsideTheirRangeAreRefused) {
    // A single object in an archive: its own record's version word is found from the end.
    auto object_bytes = [](CDrawBase& o) {
        platform::CArchive ar(platform::CArchive::store);
        ar.WriteObject(&o);
        return ar.GetBuffer();
    };
    auto read_back = [](const std::string& bytes) {
        platform::CArchive ar(bytes, "x");
        // ReadObject creates the object from the class record and hands it over, so the pointer
        // must be owned here.
        std::unique_ptr<platform::CObject> o(ar.ReadObject(RUNTIME_CLASS(CDrawBase)));
        return o != nullptr;
    };
    CLine line;
    CEllipse ellipse;
    CRectangle rect;
    // The distance covers the version word and whatever follows it: nothing for the line, 32 bytes
    // for the ellipse and 8 for the rectangle. A field added after the version word changes these
    // numbers.
    struct Case {
        CDrawBase* object;
        std::size_t from_end;
    } cases[] = {{&line, 4}, {&ellipse, 36}, {&rect, 12}};
    for (const auto& c : cases) {
        std::string bytes = object_bytes(*c.object);
        const std::size_t at = bytes.size() - c.from_end;
        patch32(bytes, at, 0x80000001u); // top bits are ignored
        EXPECT_TRUE(read_back(bytes));
        patch32(bytes, at, 2);
        try {
            read_back(bytes);
            // Reached only when version 2 was accepted. It does not end the test, so the other
            // kinds are still tried.
            ADD_FAILURE() << c.object->GetRuntimeClass()->m_lpszClassName;
        } catch (const platform::CArchiveException& e) {
            EXPECT_EQ(e.m_cause, platform::CArchiveException::badSchema);
        }
    }
    // A text accepts 1 to 3: 4 is refused. Its version word follows its class back-reference.
    CText text;
    std::string bytes = object_bytes(text);
    // The bytes 01 80 are the back-reference 0x8001. Here the text is the first thing in its
    // archive, so its class is map entry 1; inside a whole label the number would be higher. The
    // version word starts right after these two bytes.
    const std::size_t at = bytes.rfind(std::string("\x01\x80", 2)) + 2;
    patch32(bytes, at, 0xF0000001u);
    EXPECT_TRUE(read_back(bytes));
    patch32(bytes, at, 4);
    EXPECT_THROW(read_back(bytes), platform::CArchiveException);
}

TEST_F(LabelFile, BadRecordsEndTheReadingWithTheErrorBox) {
    CZelmarkDoc doc(env.services, "Bad");
    doc.add_object(CDrawBase::kLine)->name = "A";
    doc.add_object(CDrawBase::kLine)->name = "B";
    const std::string good = modeltest::save_to_bytes(doc);
    // Adds up to 85: document version 4, paper format 18 + 4, picture 17 + 4 and its 16 bytes of
    // empty contents, then the printer's class record of 22.
    const std::size_t printer_version = 4 + 18 + 4 + 17 + 4 + 16 + 22;
    // 85 + 4 + 8 + 7 + 24 + 8 = 136: past the version, two resolutions, the printer name, the port
    // and two more numbers. Another printer name or port in the test environment moves this
    // offset.
    const std::size_t devmode_size = printer_version + 4 + 8 + 7 + 24 + 8;

    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        std::size_t objects;
    };
    // With its top bits ignored, 0x10000002 counts as version 2. The last case patches the final
    // word of the file, the version of line B, when line A has already been read; hence one
    // object.
    const Case cases[] = {
        {"paper format version", 22, 2, 0},
        {"label picture version", 43, 2, 0},
        {"printer setting version", printer_version, 0x10000002u, 0},
        {"DEVMODE size", devmode_size, 10001, 0},
        {"second line's version", good.size() - 4, 2, 1},
    };
    for (const auto& c : cases) {
        // Without this, the box from an earlier case would satisfy the message check of the next
        // one.
        env.messages.messages.clear();
        std::string bytes = good;
        patch32(bytes, c.at, c.value);
        CZelmarkDoc read(env.services, "Default");
        modeltest::load_from_bytes(read, bytes);
        EXPECT_TRUE(read.load_failed()) << c.what;
        EXPECT_TRUE(label_shown(env.messages, "000002A4")) << c.what;
        EXPECT_EQ(read.all_objects.size(), c.objects) << c.what;
        if (c.objects == 0) {
            // Reading stopped in the paper format: defaults back, no label name from the file.
            EXPECT_EQ(read.label_name, "Default") << c.what;
            EXPECT_EQ(read.paper_format.label_setting.label_width, 101.5) << c.what;
            EXPECT_EQ(read.paper_format.printer.printer_name, "Office") << c.what;
        }
    }
}

TEST_F(LabelFile, KindAndClassMustAgree) {
    CZelmarkDoc doc(env.services, "K");
    doc.add_object(CDrawBase::kLine)->name = "first";
    doc.add_object(CDrawBase::kText)->name = "second";
    doc.add_object(CDrawBase::kLine)->name = "third";
    std::string bytes = modeltest::save_to_bytes(doc);
    // The first object's base record: its kind is the sixth field after the class record.
    const std::size_t base = bytes.find(std::string("\x09\x00"
                                                    "CDrawBase",
                                                    11)) +
                             11;
    // Five 4-byte fields come before the kind, hence 20. The object keeps the class CLine but now
    // says it is a text.
    patch32(bytes, base + 20, CDrawBase::kText);
    CZelmarkDoc read(env.services, "R");
    modeltest::load_from_bytes(read, bytes);
    EXPECT_TRUE(label_shown(env.messages, "0X00000266"));
    EXPECT_TRUE(read.load_failed());
    // The damaged object is not the label's (nothing draws a line that says it is a text); those
    // read after it are.
    ASSERT_EQ(read.all_objects.size(), 2u);
    EXPECT_EQ(read.all_objects[0]->name, "second");
    EXPECT_EQ(read.all_objects[1]->name, "third");
    EXPECT_EQ(read.data_objects.size(), 1u);
    // Only the third object is left here; the damaged first one must not be listed under either
    // kind.
    EXPECT_EQ(read.line_array.get_count(), 1);
    EXPECT_EQ(read.text_array.get_count(), 1);
}

TEST_F(LabelFile, DamagedFilesEndCleanly) {
    CZelmarkDoc doc(env.services, "Fuzz");
    modeltest::fill_every_kind(doc);
    const std::string good = modeltest::save_to_bytes(doc);
    testsupport::RecordingMessages quiet;
    // Every prefix: each ends in a clean error, none reads past the end.
    for (std::size_t n = 0; n < good.size(); ++n) {
        CZelmarkDoc read(env.services, "P");
        modeltest::load_from_bytes(read, good.substr(0, n));
        EXPECT_TRUE(read.load_failed()) << n;
    }
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        for (int k = 0; k < 3; ++k) {
            char& b = bytes[rng() % bytes.size()];
            // Flips one bit. Going through unsigned char keeps the value within 0 to 255 before
            // the XOR.
            b = static_cast<char>(static_cast<unsigned char>(b) ^ (1u << (rng() % 8)));
        }
        CZelmarkDoc read(env.services, "F");
        // No result is checked, because a flipped bit may land in a colour or a name and still
        // load. The test is that loading returns at all, without a crash or an exception getting
        // out.
        modeltest::load_from_bytes(read, bytes);
    }
}

// Values that no label holds are a damaged file: the reading stops at the object that holds one
// (the objects before it stay), or in the paper format (its defaults come back), so that drawing
// never sees them. Values at the edges of the ranges still load.
TEST_F(LabelFile, ValuesOutsideTheirRangesAreADamagedFile) {
    testsupport::RecordingMessages quiet;
    struct Case {
        const char* what;
        // Changes one thing in an otherwise good label. The second argument is the plain line that
        // the loop below adds first.
        std::function<void(CZelmarkDoc&, CDrawBase&)> set;
        bool loads;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"as made", [](CZelmarkDoc&, CDrawBase&) {}, true},
        {"label width 2000 mm", [](CZelmarkDoc& d, CDrawBase&) { d.paper_format.label_setting.label_width = 2000; },
         true},
        // Paper smaller than its margins lays out a negative label.
        {"label size -3.2 mm by -5.08 mm",
         [](CZelmarkDoc& d, CDrawBase&) {
             // What a sheet of size 0 gives with the default margins and 5 by 2 labels: (0 - 6.4)
             // / 2 = -3.2 and (0 - 25.4) / 5 = -5.08.
             d.paper_format.label_setting.label_width = -3.2, d.paper_format.label_setting.label_height = -5.08;
         },
         true},
        {"label width near INT_MAX",
         [](CZelmarkDoc& d, CDrawBase&) { d.paper_format.label_setting.label_width = 2.1e8; }, false},
        {"negative label height", [](CZelmarkDoc& d, CDrawBase&) { d.paper_format.label_setting.label_height = -2e9; },
         false},
        {"paper width NaN", [&](CZelmarkDoc& d, CDrawBase&) { d.paper_format.paper_width = std::nan(""); }, false},
        {"corner 10 m away",
         [](CZelmarkDoc&, CDrawBase& o) {
             // Corners count tenths of a millimetre: 100000 is 10 m.
             o.first_corner = {100000, -100000};
         },
         true},
        {"corner near INT_MIN",
         [](CZelmarkDoc&, CDrawBase& o) {
             o.second_corner = {-2147483000, 0};
         },
         false},
        // Objects made outside a view (components, tests) keep a reference scale of 0.
        {"reference scale 0 with a corner",
         [](CZelmarkDoc&, CDrawBase& o) {
             o.reference_scale = 0, o.first_corner = {10, 0};
         },
         true},
        {"reference scale 0, corner near INT_MAX",
         [](CZelmarkDoc&, CDrawBase& o) {
             // A scale of 0 is allowed, but it does not exempt the corners from their range.
             o.reference_scale = 0, o.first_corner = {2147483000, 0};
         },
         false},
        {"reference scale 0, not placed",
         [](CZelmarkDoc&, CDrawBase& o) { o.reference_scale = 0, o.first_corner = {}, o.second_corner = {}; }, true},
        {"reference scale 1000", [](CZelmarkDoc&, CDrawBase& o) { o.reference_scale = 1000; }, false},
        {"infinite angle", [&](CZelmarkDoc&, CDrawBase& o) { o.angle = inf; }, false},
        {"line width 1e9 mm", [](CZelmarkDoc&, CDrawBase& o) { o.line_width = 1e9; }, false},
        {"ellipse corner far",
         [](CZelmarkDoc& d, CDrawBase&) {
             // 200 m away. The ellipse's own corners are checked as well as the two points of the
             // base class.
             d.ellipse_array.list.back()->corner[2] = {0, 2000000};
         },
         false},
        {"rectangle corner radius",
         [](CZelmarkDoc& d, CDrawBase&) { d.rectangle_array.list.back()->corner_radius = 1e12; }, false},
        {"text font size INT_MIN",
         [](CZelmarkDoc& d, CDrawBase&) { d.text_array.list.back()->font_info.size = -2147483647 - 1; }, false},
        {"text font size 3000 points",
         [](CZelmarkDoc& d, CDrawBase&) { d.text_array.list.back()->font_info.size = 3000; }, true},
        {"picture corner far",
         [](CZelmarkDoc& d, CDrawBase&) {
             d.image_array.list.back()->corners[1] = {2000000000, 0};
         },
         false},
    };
    for (const Case& c : cases) {
        CZelmarkDoc doc(env.services, "Range");
        // Added before the others, so it comes first in the file and a bad value in it stops the
        // reading before any object is kept.
        CDrawBase* line = doc.add_object(CDrawBase::kLine);
        line->reference_scale = 1.0;
        modeltest::fill_every_kind(doc);
        // Must run before the case is applied: it clears away scales of 0, and the cases that test
        // a scale of 0 set it afterwards.
        for (CDrawBase* o : doc.all_objects)
            if (o->reference_scale == 0) o->reference_scale = 1.0;
        c.set(doc, *line);
        CZelmarkDoc read(env.services, "Read");
        // Relies on the save writing bad values as they are; the ranges are enforced by the load.
        modeltest::load_from_bytes(read, modeltest::save_to_bytes(doc));
        EXPECT_EQ(read.load_failed(), !c.loads) << c.what;
        if (c.loads) {
            EXPECT_EQ(read.all_objects.size(), doc.all_objects.size()) << c.what;
        } else {
            // A bad ellipse, for example, leaves the two lines and the rectangle before it: 3 of 8
            // objects.
            EXPECT_LT(read.all_objects.size(), doc.all_objects.size()) << c.what;
            EXPECT_GE(read.paper_format.label_setting.label_width, 0.0) << c.what;
            EXPECT_LE(read.paper_format.label_setting.label_width, 2000.0) << c.what;
        }
    }
}
