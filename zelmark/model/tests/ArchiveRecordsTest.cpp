// Every archive record of the model classes against golden bytes: a data-source list with a source
// of every kind (and a bare base source), each with its own counter settings, then a font record.
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_Manager.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CDataSource_Time.h"
#include "zelmark/model/CFontInfo.h"

#include <gtest/gtest.h>

#include "tests/common/TestSupport.h"

using namespace zelmark;

namespace {

void fill_counter(CSequenceSetup& s, int n) {
    s.alphabet_type = 6;
    s.custom_chars = "ab" + std::to_string(n);
    s.direction = 1;
    s.step = n + 1;
    s.every = n + 2;
    s.every_unit = 1;
    s.rollover = 1;
    s.limit = "99" + std::to_string(n);
    s.reset_value = "0" + std::to_string(n);
    s.preserve_length = 1;
    s.identical_copies = 1;
    s.update_after_print = 0;
    s.counter_on = 1;
    s.working_alphabet = "xyz" + std::to_string(n);
    s.fill_char = "0";
}

void fill_sources(CDataSource_Manager& m) {
    for (int kind = 0; kind <= 4; ++kind) {
        CDataSourceBase* s = nullptr;
        m.insert_source(kind, -1, &s);
        ASSERT_NE(s, nullptr);
        s->reserved_number = 100 + kind;
        s->reserved_text = "reserved " + std::to_string(kind);
        fill_counter(s->sequence(), kind);
    }
    static_cast<CDataSource_ScreenData*>(m.sources[0].get())->set_value("ABC-0001");
    auto* d = static_cast<CDataSource_DataBase*>(m.sources[1].get());
    d->field_name = "Orders_Item";
    d->reserved_text1 = "one";
    d->reserved_text2 = "two";
    d->current_value = "apple";
    auto* date = static_cast<CDataSource_Date*>(m.sources[2].get());
    date->layout = 12;
    date->option = 1;
    date->offset_amount = -40;
    date->offset_unit = 2;
    date->offset_on = 1;
    auto* time = static_cast<CDataSource_Time*>(m.sources[3].get());
    time->layout = 19;
    time->option = 1;
    time->offset_hours = -3;
    time->offset_minutes = 15;
    time->offset_on = 1;
    static_cast<CDataSource_Label*>(m.sources[4].get())->object_name = "Text3";
    auto base = std::make_unique<CDataSourceBase>();
    base->kind = 7;
    base->internal_name = "Custom";
    fill_counter(base->sequence(), 9);
    m.sources.push_back(std::move(base));
}

CFontInfo font() {
    CFontInfo f;
    f.readable_paint = 1;
    f.readable_setting = 2;
    f.string_setting = "s";
    f.back_color = 0xFFFFFF;
    f.fore_color = 0x0000FF;
    f.white_on_black = 3;
    f.underline = 4;
    f.strike_out = 5;
    f.size = 12;
    f.char_width = 4;
    f.italic = 6;
    f.bold = 7;
    f.face_name = "Liberation Sans";
    return f;
}

} // namespace

TEST(ArchiveRecords, SourcesOfEveryKindAndAFontMatchTheirGoldenBytes) {
    CDataSource_Manager m;
    fill_sources(m);
    CFontInfo f = font();
    platform::CArchive out(platform::CArchive::store);
    m.serialize_sources(out);
    f.Serialize(out);
    const std::string bytes = testsupport::read_file(ZM_TEST_DATA "/model_records.bin");
    EXPECT_EQ(out.GetBuffer(), bytes);

    // Read back and written again, the same bytes: every field is read where it was written.
    platform::CArchive in(bytes, "label.sav");
    CDataSource_Manager back;
    CFontInfo g;
    back.serialize_sources(in);
    g.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    ASSERT_EQ(back.get_count(), 6);
    EXPECT_EQ(back.sources[5]->get_display_name(), "Custom");
    platform::CArchive again(platform::CArchive::store);
    back.serialize_sources(again);
    g.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), bytes);
}
