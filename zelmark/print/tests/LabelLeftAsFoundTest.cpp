// Print, preview, the printer-command export and the picture export only read the label: after
// each, the label's saved bytes and the state of every object and data source, the values no file
// holds included, are what they were before. The label has an object of every kind, a barcode of
// every symbology, counters, a date, a time, database fields of a CSV file and a text that
// follows a barcode.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "tests/common/LabelOnView.h"
#include "tests/common/LayoutDescription.h"
#include "tests/common/PrintTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/export/CCtrlDrawScan.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_Time.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/print/CPrint_PreView.h"
#include "zelmark/rules/CClock.h"

using namespace zelmark;
using printtest::Environment;
using printtest::Label;

namespace {

std::string stored(platform::CObject& o) {
    platform::CArchive ar(platform::CArchive::store);
    o.Serialize(ar);
    return ar.GetBuffer();
}

std::ostream& operator<<(std::ostream& out, platform::CPoint p) { return out << '(' << p.x << ',' << p.y << ')'; }

void measures_of(std::ostream& out, const CBarcodeMeasures& m) {
    out << m.bar_height << ' ' << m.narrow_width << ' ' << m.symbol_width << ' ' << m.wide_width << ' '
        << m.readable_h_offset << ' ' << m.readable_v_offset << ' ' << m.text_height << ' ' << m.text_width << ' '
        << m.font_descent << ' ' << m.font_ascent << ' ' << m.font_internal_leading << ' ' << m.font_external_leading
        << ' ' << m.font_height << ' ' << m.guard_extension << ' ' << m.extra[0] << ' ' << m.extra[1];
}

// What a barcode holds besides its record: the layout of its last drawing (texts, measures and
// each symbology's results of encoding), its stored measures and its handles.
void barcode_state(std::ostream& out, CBarcodeBase& b) {
    out << "|layout " << ctrltest::describe_layout(b.layout) << "|stored ";
    measures_of(out, b.stored_measures());
    out << "|centre " << b.rotation_center << b.stored_rotation_center() << "|variable " << b.variable_flag << "|dot "
        << b.dot_size_mm << "|offsets " << b.mark_offsets.left << ',' << b.mark_offsets.top << ','
        << b.mark_offsets.right << ',' << b.mark_offsets.bottom << "|handles";
    for (const auto& p : b.handle_points()) out << p;
    out << "|marks";
    for (const auto& p : b.marks().points) out << p;
    if (auto* u = dynamic_cast<CBarcode_UPCA*>(&b)) {
        if (u->addon2) barcode_state(out << "|addon2", *u->addon2);
        if (u->addon5) barcode_state(out << "|addon5", *u->addon5);
    }
}

// One object: its record, the flags and working values no record holds, and each data source's
// record and running state.
std::string state_of(CDrawBase& o) {
    std::ostringstream out;
    out << stored(o) << "|flags " << o.selected << o.deleted << o.controller_hidden << o.handle_color_flag << "|middle "
        << o.middle_point();
    if (auto* t = dynamic_cast<CText*>(&o))
        out << "|text " << t->text << ' ' << t->extent().cx << 'x' << t->extent().cy << ' ' << t->anchor() << ' '
            << t->escapement();
    if (auto* e = dynamic_cast<CEllipse*>(&o))
        out << "|ellipse " << e->width_cache() << ' ' << e->height_cache() << ' ' << e->focus1() << e->focus2();
    if (auto* b = dynamic_cast<CBarcodeBase*>(&o)) barcode_state(out, *b);
    for (const auto& s : o.data_sources.sources) {
        out << "|source " << stored(*s) << ' ';
        if (auto* t = dynamic_cast<CDataSource_Time*>(s.get())) out << " t" << t->offset_time.wMinute;
        if (auto* d = dynamic_cast<CDataSource_Date*>(s.get())) out << " d" << d->offset_date.wDay;
        if (auto* l = dynamic_cast<CDataSource_Label*>(s.get())) out << " follows " << l->source_object;
    }
    return out.str();
}

// Where two states first differ, readable: the offset and both texts from a little before it.
std::string difference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    auto shown = [&](const std::string& s) {
        std::string out;
        for (std::size_t k = i > 40 ? i - 40 : 0; k < std::min(s.size(), i + 80); ++k)
            out += std::isprint(static_cast<unsigned char>(s[k])) ? s[k] : '.';
        return out;
    };
    return "at " + std::to_string(i) + "\n  before " + shown(a) + "\n  after  " + shown(b);
}

struct Snapshot {
    std::string saved;
    std::vector<std::string> objects;
};

class LeftAsFound : public ::testing::Test {
protected:
    void TearDown() override { CClock::reset(); }
    void SetUp() override {
        // The time text follows the clock: a minute passing between two snapshots is no change.
        CClock::set_fixed(CClock::make(2026, 12, 16, 1, 58, 30));
        label.layout(210, 297, 4, 2, 100, 70, 5, 10);
        std::string csv = "Id,Name,Qty\n";
        for (int i = 1; i <= 6; ++i)
            csv += "A00" + std::to_string(i) + ",Name " + std::to_string(i) + "," + std::to_string(10 * i) + "\n";
        label.add_csv_database(csv);
        // Shapes, a picture and texts of every source kind.
        for (const char* tool : {"line", "rect", "ellipse", "image"})
            ASSERT_NE(label.make(tool, 2520, 2520, 2700, 2600), nullptr);
        CDrawBase* counted = label.make("text", 2600, 2650, 0, 0);
        ASSERT_NE(counted, nullptr);
        counted->data_sources.set_value_at(0, "0098");
        CDataSourceBase* s = nullptr;
        counted->data_sources.get_at(0, &s);
        s->sequence().counter_on = 1;
        s->sequence().identical_copies = 1;
        counted->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &s);
        s->set_value("Items_Name");
        counted->data_sources.insert_source(CDataSourceBase::kDate, -1, &s);
        counted->data_sources.insert_source(CDataSourceBase::kTime, -1, &s);
        // Barcodes of every symbology, each of a database field or a counter.
        const char* data[symbology::kCount] = {
            "3945678901",   "A12345B",  "Draw+39",  "DRAW39",   "DRAW93",      "Draw128",  "DRAWN DM", "9638507",
            "590123412345", "12",       "52495",    "12345670", "15400233",    "2500GG30", "MQR1",     "123456",
            "PDF 417",      "DRAWN QR", "LU17 8RT", "Telepen",  "03600029145", "0123456",  "12345",    "123456789"};
        for (int t = 0; t < symbology::kCount; ++t) {
            const int x = 2520 + (t % 6) * 160, y = 2720 + (t / 6) * 90;
            auto* b = dynamic_cast<CBarcodeBase*>(label.make_barcode(t, x, y, data[t]));
            ASSERT_NE(b, nullptr) << t;
            CDataSourceBase* first = nullptr;
            b->data_sources.get_at(0, &first);
            if (t % 2 == 0) {
                first->sequence().counter_on = 1;
                first->sequence().identical_copies = 1;
            } else if (!symbology::is_two_dimensional(t) || t == symbology::kQrCode) {
                CDataSourceBase* field = nullptr;
                b->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &field);
                field->set_value("Items_Qty");
            }
            if (t == symbology::kCode128) code128 = b;
        }
        // A text showing the Code 128's data.
        CDrawBase* follower = label.make("text", 3400, 2650, 0, 0);
        ASSERT_NE(follower, nullptr);
        CDataSourceBase* l = nullptr;
        follower->data_sources.replace_source(0, CDataSourceBase::kLabel, &l);
        static_cast<CDataSource_Label*>(l)->set_source_object(code128);

        CPrinter_setting& printer = label.doc.paper_format.printer;
        printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
        printer.LoadDriverDevMode();
        printer.resolution = 0;
        // The label as the screen shows it, zoomed in: painted, selected once and deselected.
        label.view.zoom = 2.0;
        label.canvas.set_zoom(2.0);
        label.canvas.select_all(&label.dc, &label.view);
        label.canvas.deselect_all(&label.dc, &label.view);
        paint();
    }

    void paint() {
        const auto [margin, size] = testsupport::view_extent(label.view);
        label.canvas.on_draw(&label.dc, &label.view, margin.cx, margin.cy, size.cx, size.cy);
    }

    Snapshot snapshot() {
        Snapshot s;
        label.doc.save_list.clear();
        for (CDrawBase* o : label.doc.all_objects)
            if (!o->deleted) label.doc.save_list.push_back(o);
        platform::CArchive ar(platform::CArchive::store);
        label.doc.Serialize(ar);
        s.saved = ar.GetBuffer();
        for (CDrawBase* o : label.doc.all_objects) s.objects.push_back(state_of(*o));
        return s;
    }

    void expect_unchanged(const Snapshot& before, const char* what) {
        const Snapshot after = snapshot();
        EXPECT_TRUE(after.saved == before.saved)
            << what << ": the saved bytes changed " << difference(before.saved, after.saved);
        ASSERT_EQ(after.objects.size(), before.objects.size()) << what;
        for (std::size_t i = 0; i < before.objects.size(); ++i)
            EXPECT_TRUE(after.objects[i] == before.objects[i])
                << what << ": " << label.doc.all_objects[i]->name << " changed "
                << difference(before.objects[i], after.objects[i]);
    }

    Environment env;
    Label label{env};
    testsupport::TempDir dir;
    CBarcodeBase* code128 = nullptr;
};

TEST_F(LeftAsFound, PrintPreviewExportAndPictureExport) {
    const Snapshot before = snapshot();

    // Print: every record to the "PDF file" printer.
    label.host.files.push_back((dir / "labels.pdf").string());
    ASSERT_EQ(label.job->PreparePrintData(), 0);
    ASSERT_TRUE(label.job->run_print(false));
    expect_unchanged(before, "print");

    // Preview: two pages drawn, then the preview closed.
    label.job->OnFilePrintPreview();
    auto* preview = dynamic_cast<CPrint_PreView*>(label.host.shown);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->page_image(1).isNull());
    EXPECT_FALSE(preview->page_image(2).isNull());
    preview->OnCmdMsg(CPrint_PreView::AFX_ID_PREVIEW_CLOSE);
    expect_unchanged(before, "preview");

    // The printer-command export: field formats, the whole-label bitmap and the command XML.
    {
        CCtrlDrawScan& scan = label.canvas.get_scan();
        label.canvas.attach_export();
        const auto [margin, size] = testsupport::view_extent(label.view);
        QImage bitmap(1200, 900, QImage::Format_RGB32);
        bitmap.fill(0xFFFFFFFF);
        platform::CDC dc;
        dc.AttachImage(&bitmap, 300);
        int painted = 0;
        scan.build_field_formats(label.view.GetDocument(), &dc, margin.cx, margin.cy, 2500, 2500, 300, size.cx, size.cy,
                                 &painted);
        dc.DeleteDC();
        scan.write_command_xml(label.view.GetDocument(), 1, painted > 0 ? 1 : 0);
        scan.clear_field_formats(label.view.GetDocument());
    }
    expect_unchanged(before, "export");

    // The picture export.
    EXPECT_EQ(label.canvas.export_picture(&label.view, (dir / "picture.bmp").string()), 0);
    expect_unchanged(before, "picture export");

    // And the screen, painted again, shows the label as it was.
    paint();
    expect_unchanged(before, "painting after all of them");
    for (const auto& m : env.messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}

} // namespace
