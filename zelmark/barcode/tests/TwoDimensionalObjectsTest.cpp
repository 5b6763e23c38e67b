// The two-dimensional barcode objects: their box, handles, bounds and rotation centre, their size
// in pixels, the encoding with its sample symbol and kept symbol, the MaxiCode message fields and
// carrier message, and the records read back (encoded again, damaged values refused).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include <QImage>

#include "platform/archive/Archive.h"
#include "platform/gdi/CDC.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_MicroQrCode.h"
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode/CSymbolBox.h"
#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"
#include "zelmark/barcode/encoders/CMaxiMessageFile.h"
#include "zelmark/barcode/encoders/CPdf417Encoder.h"
#include "zelmark/barcode/encoders/CQRCodeEncoder.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CPrint_info.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/rules/CClock.h"

using namespace zelmark;
using platform::CArchive;
using platform::CArchiveException;
using platform::CPoint;
using platform::CRect;

namespace {

void set_sources(CBarcodeBase& o, const std::vector<std::string>& values) {
    o.data_sources.remove_all();
    for (const std::string& v : values) {
        auto s = std::make_unique<CDataSource_ScreenData>();
        s->set_value(v);
        o.data_sources.sources.append(std::move(s));
    }
}

std::string twod_store(CDrawBase& o) {
    CArchive ar(CArchive::store);
    o.Serialize(ar);
    return ar.GetBuffer();
}

void twod_load(CDrawBase& o, const std::string& bytes) {
    CArchive ar(bytes, "t.sav");
    o.Serialize(ar);
}

bool twod_refused(CDrawBase& into, const std::string& bytes) {
    try {
        twod_load(into, bytes);
        return false;
    } catch (const CArchiveException& e) {
        return e.m_cause == CArchiveException::badIndex || e.m_cause == CArchiveException::endOfFile;
    }
}

// Points the private work folders at an empty temporary folder for one test.
class ScopedRuntimeDir {
public:
    ScopedRuntimeDir() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old, had_ = true;
        setenv("XDG_RUNTIME_DIR", dir_.str().c_str(), 1);
    }
    ~ScopedRuntimeDir() {
        if (had_) setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }
    bool empty() const { return std::filesystem::is_empty(dir_.path()); }

private:
    testsupport::TempDir dir_;
    std::string old_;
    bool had_ = false;
};

} // namespace

TEST(TwoDimensionalGeometry, CornersHandlesAndBoundsByRotation) {
    // A box of 40 x 20 at (100, 100): its own corners p0-p3 as they land on the view.
    struct Case {
        int rotation;
        CPoint p[4];
        CRect bounds;
    } cases[] = {
        {0, {{100, 100}, {140, 100}, {140, 120}, {100, 120}}, {94, 94, 146, 126}},
        {90, {{100, 140}, {100, 100}, {120, 100}, {120, 140}}, {94, 94, 126, 146}},
        {180, {{140, 120}, {100, 120}, {100, 100}, {140, 100}}, {94, 94, 146, 126}},
        {270, {{120, 100}, {120, 140}, {100, 140}, {100, 100}}, {94, 94, 126, 146}},
        {45, {{100, 100}, {100, 100}, {100, 100}, {100, 100}}, {94, 94, 146, 126}},
    };
    for (const Case& c : cases) {
        CBarcode_Pdf417 o;
        o.reference_scale = 2.0;
        o.layout.origin.x = o.layout.origin.y = 200; // (100, 100) at zoom 1
        o.pixel_width() = 40, o.pixel_height() = 20;
        o.rotation_degrees = c.rotation;
        o.update_handles(1.0, 0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(o.corners()[i], c.p[i]) << c.rotation << " p" << i;
        CRect bounds;
        o.get_bounds(&bounds, 1.0, 0);
        EXPECT_EQ(bounds, c.bounds) << c.rotation;
        EXPECT_EQ(o.layout.origin.x, 200);
        if (c.rotation == 45) continue;
        // The marks: the box corners and edge middles in screen order, whatever the rotation.
        EXPECT_EQ(o.mark(1), CPoint(100, 100)) << c.rotation;
        EXPECT_EQ(o.mark(9), CPoint(bounds.right - 6, bounds.bottom - 6)) << c.rotation;
        EXPECT_EQ(o.mark(2), units::middle(o.mark(1), o.mark(3))) << c.rotation;
        EXPECT_EQ(o.mark(8), units::middle(o.mark(7), o.mark(9))) << c.rotation;
        // The handle points follow the symbol's own corners: 1 its top-left, 9 its bottom-right.
        EXPECT_EQ(o.handle_point(1), c.p[0]);
        EXPECT_EQ(o.handle_point(3), c.p[1]);
        EXPECT_EQ(o.handle_point(9), c.p[2]);
        EXPECT_EQ(o.handle_point(7), c.p[3]);
        EXPECT_EQ(o.handle_point(5), units::middle(c.p[0], c.p[2]));
        EXPECT_EQ(o.handle_point(6), units::middle(c.p[1], c.p[2]));
    }
    // The square members take one side; MaxiCode's follows the zoom.
    CBarcode_QrCode qr;
    qr.reference_scale = 1.0;
    qr.layout.origin.x = 10, qr.layout.origin.y = 20;
    qr.pixel_size() = 84;
    CRect r;
    qr.get_bounds(&r, 1.0, 0);
    EXPECT_EQ(r, CRect(4, 14, 100, 110));
    CBarcode_MaxiCode maxi;
    maxi.reference_scale = 1.0;
    maxi.update_handles(2.0, 0);
    EXPECT_EQ(maxi.layout.measures.symbol_width, 528);
    EXPECT_EQ(maxi.corners()[2], CPoint(528, 528));
    maxi.get_bounds(&r, 1.0, 0);
    EXPECT_EQ(r, CRect(-6, -6, 270, 270));
}

TEST(TwoDimensionalGeometry, RotationCentreFollowsTheSymbol) {
    CBarcode_DataMatrix o;
    o.reference_scale = 1.0;
    o.pixel_width() = o.pixel_height() = 90;
    o.update_handles(1.0, 0);
    o.set_rotation_center(5, 0, 0);
    EXPECT_EQ(o.rotation_center, CPoint(45, 45));
    // The marks recompute it after the symbol moved.
    QImage image(300, 300, QImage::Format_RGB32);
    platform::CDC dc;
    dc.AttachImage(&image);
    o.layout.origin.x = 100;
    o.update_handles(1.0, 0);
    o.draw_marks(&dc, 1.0, CRect(), CViewServices::none());
    EXPECT_EQ(o.rotation_center, CPoint(145, 45));
    o.set_rotation_center(0, 7, 8);
    o.draw_marks(&dc, 1.0, CRect(), CViewServices::none());
    EXPECT_EQ(o.rotation_center, CPoint(7, 8));
    o.set_rotation_center(12, 1, 1);
    EXPECT_EQ(o.rotation_center_mode, 12);
    EXPECT_EQ(o.rotation_center, CPoint(7, 8));
    dc.DeleteDC();
}

TEST(TwoDimensionalGeometry, PixelSizes) {
    CBarcode_QrCode qr;
    qr.layout.columns = 21;
    struct Case {
        double module_mm, scale;
        int side;
    } cases[] = {
        {0.38, 1.0, 84},  // 4 pixels a module
        {0.12, 1.0, 21},  // 1.2 pixels are taken as 1
        {0.16, 1.0, 42},  // 1.6: 2 pixels
        {0.5, 0.1, 11},   // 0.5 pixels: the distinct rounded positions
        {0.38, 0.25, 20}, // 0.95: two modules share a pixel
    };
    for (const Case& c : cases) {
        qr.narrow_width_mm = c.module_mm;
        EXPECT_EQ(qr.get_pixel_size(c.scale), c.side) << c.module_mm << " at " << c.scale;
        EXPECT_EQ(qr.layout.measures.symbol_width, c.side);
        EXPECT_EQ(qr.layout.measures.bar_height, c.side);
    }
    CBarcode_DataMatrix dm;
    dm.layout.columns = 36, dm.layout.rows = 16;
    dm.narrow_width_mm = 0.86;
    int w = 0, h = 0;
    dm.get_pixel_size(1.0, &w, &h);
    EXPECT_EQ(w, 324);
    EXPECT_EQ(h, 144);
    // PDF417: rows as tall as the row height; thin modules count positions.
    CBarcode_Pdf417 pdf;
    pdf.layout.columns = 120, pdf.layout.rows = 10;
    pdf.row_height = 3.0;
    pdf.narrow_width_mm = 0.38;
    pdf.get_pixel_size(1.0, &w, &h);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 120);
    pdf.get_pixel_size(0.25, &w, &h); // m 0.95
    EXPECT_EQ(w, 114);
    EXPECT_EQ(h, 10 * 2);
    pdf.row_height = 1.0; // taken as 2
    pdf.get_pixel_size(0.25, &w, &h);
    EXPECT_EQ(h, 10);
    CSymbolBox::PositionCounter positions;
    EXPECT_EQ(positions.count(1, 0.5), 1);
    EXPECT_EQ(positions.count(1, 0.5), 0); // the position carries over
}

TEST(TwoDimensionalObjects, QrCodeKeepsASymbolToDraw) {
    CBarcode_QrCode o;
    set_sources(o, {std::string(3000, 'x')});
    // The first failing encoding leaves the sample symbol at the same level.
    EXPECT_EQ(o.encode(CQRCodeEncoder::kLevelH), 0);
    EXPECT_EQ(o.layout.valid, 0);
    EXPECT_EQ(o.error_level, CQRCodeEncoder::kLevelH);
    EXPECT_EQ(o.layout.error_text, "The data is too long for the symbol");
    CQRCodeEncoder sample;
    EXPECT_EQ(o.layout.matrix, *sample.GetQrcodeResult("12345678", CQRCodeEncoder::kLevelH));
    EXPECT_EQ(o.layout.columns, 21);
    // A later failure keeps the last good symbol.
    set_sources(o, {"good"});
    EXPECT_EQ(o.encode(CQRCodeEncoder::kLevelM), 1);
    EXPECT_EQ(o.layout.valid, 1);
    const CModuleMatrix good = o.layout.matrix;
    set_sources(o, {""});
    EXPECT_EQ(o.encode(CQRCodeEncoder::kLevelM), 0);
    EXPECT_EQ(o.layout.matrix, good);
    EXPECT_EQ(o.layout.error_text, "No data");

    // A copy owns its matrix: encoding the copy at another level leaves the source's alone.
    set_sources(o, {"copy me"});
    o.encode(CQRCodeEncoder::kLevelL);
    CBarcode_QrCode copy;
    copy.copy_from(&o);
    EXPECT_EQ(copy.layout.matrix, o.layout.matrix);
    const CModuleMatrix before = o.layout.matrix;
    copy.encode(CQRCodeEncoder::kLevelH);
    EXPECT_NE(copy.layout.matrix, before);
    EXPECT_EQ(o.layout.matrix, before);
}

TEST(TwoDimensionalObjects, MicroQrEncodesMicroSymbolsAlsoWhenRead) {
    CBarcode_MicroQrCode o;
    set_sources(o, {"12345"});
    EXPECT_EQ(o.encode(CQRCodeEncoder::kLevelL), 1);
    EXPECT_EQ(o.layout.columns, 11);
    // Level H has no Micro QR symbol: nothing to draw on a new object.
    CBarcode_MicroQrCode h;
    set_sources(h, {"12345"});
    EXPECT_EQ(h.encode(CQRCodeEncoder::kLevelH), 0);
    EXPECT_TRUE(h.layout.matrix.empty());

    CBarcodeList::register_classes();
    o.error_level = CQRCodeEncoder::kLevelM;
    set_sources(o, {"micro qr"});
    CBarcode_MicroQrCode back;
    twod_load(back, twod_store(o));
    EXPECT_EQ(back.layout.valid, 1);
    EXPECT_EQ(back.layout.columns, 17); // M4 at level M (M3 at level L)
    EXPECT_EQ(back.error_level, CQRCodeEncoder::kLevelM);
}

TEST(TwoDimensionalObjects, DataMatrixShapesAndTheSampleOfAFixedSize) {
    CBarcode_DataMatrix o;
    set_sources(o, {"12345678"});
    EXPECT_EQ(o.encode(CBarcode_DataMatrix::kAutoSquare, 36, 16), 1);
    EXPECT_EQ(o.layout.columns, o.layout.rows);
    EXPECT_EQ(o.layout.fixed_columns, 0); // an automatic shape leaves the fixed size alone
    EXPECT_EQ(o.encode(CBarcode_DataMatrix::kAutoRectangle, 0, 0), 1);
    EXPECT_LT(o.layout.rows, o.layout.columns);
    EXPECT_EQ(o.encode(CBarcode_DataMatrix::kFixed, 36, 16), 1);
    EXPECT_EQ(o.layout.columns, 36);
    EXPECT_EQ(o.layout.rows, 16);
    EXPECT_EQ(o.layout.fixed_columns, 36);
    EXPECT_EQ(o.layout.fixed_rows, 16);

    // 10 x 10 does not hold the text: a new object gets the 10 x 10 symbol of the sample text.
    CBarcode_DataMatrix n;
    set_sources(n, {"This text does not fit ten by ten"});
    EXPECT_EQ(n.encode(CBarcode_DataMatrix::kFixed, 10, 10), 0);
    EXPECT_EQ(n.layout.valid, 0);
    EXPECT_FALSE(n.layout.error_text.empty());
    CDataMatrixEncoder sample;
    EXPECT_EQ(n.layout.matrix, *sample.GetDataMatrixEcc200Result("1234", 10, 10, true));
    EXPECT_EQ(n.layout.columns, 10);
    EXPECT_EQ(n.layout.fixed_rows, 10);
}

TEST(TwoDimensionalObjects, Pdf417EncodingSampleAndCapacity) {
    CBarcode_Pdf417 o;
    o.row_height = 3.0;
    set_sources(o, {""});
    EXPECT_EQ(o.encode(), 1);
    EXPECT_EQ(o.layout.pdf417.codewords, (std::vector<int>{2, 900}));
    EXPECT_EQ(o.security_level(), 2);
    EXPECT_EQ(o.columns(), 1);
    EXPECT_EQ(o.layout.pdf417.rows, 10);
    EXPECT_EQ(o.layout.pdf417.total_codewords, 10);
    EXPECT_EQ(o.layout.columns, 17 * 5 + 1);
    EXPECT_EQ(o.layout.rows, 10);

    // Fixed columns: 91 rows are beyond the set capacity; a new object draws the sample.
    CBarcode_Pdf417 n;
    n.auto_columns = 0, n.columns() = 1;
    n.auto_level = 0, n.security_level() = 0;
    set_sources(n, {std::string(172, 'a')}); // 89 data codewords and 2 for the level
    EXPECT_EQ(n.encode(), 0);
    EXPECT_EQ(n.layout.valid, 0);
    EXPECT_EQ(n.layout.error_text, CPdf417Encoder::kOverSetCapacity);
    EXPECT_TRUE(n.layout.pdf417.codewords.empty());
    CPdf417Settings settings;
    settings.automatic_columns = settings.automatic_level = false;
    settings.columns = 1, settings.security_level = 0;
    CPdf417Encoder sample;
    EXPECT_EQ(n.layout.matrix, sample.encode("12345678", settings)->matrix);
    EXPECT_EQ(n.layout.data_text, std::string(172, 'a'));
    // With automatic columns the same text takes 2 columns and 46 rows.
    n.auto_columns = 1;
    EXPECT_EQ(n.encode(), 1);
    EXPECT_EQ(n.columns(), 2);
    EXPECT_EQ(n.layout.pdf417.rows, 46);
    // Over 3000 bytes: over the capacity, and the last symbol stays.
    const CModuleMatrix kept = n.layout.matrix;
    set_sources(n, {std::string(3001, '1')});
    EXPECT_EQ(n.encode(), 0);
    EXPECT_EQ(n.layout.error_text, CPdf417Encoder::kOverCapacity);
    EXPECT_EQ(n.layout.matrix, kept);

    // The English program gives both reasons in English.
    zelfeed::CLanguage::SetBuiltinLanguage(0x409);
    struct Restore {
        ~Restore() { zelfeed::CLanguage::SetBuiltinLanguage(0); }
    } restore;
    EXPECT_EQ(n.encode(), 0);
    EXPECT_EQ(n.layout.error_text, "The data exceeds the maximum capacity of the symbol!");
    n.auto_columns = 0, n.columns() = 1;
    set_sources(n, {std::string(172, 'a')});
    EXPECT_EQ(n.encode(), 0);
    EXPECT_EQ(n.layout.error_text, "The data exceeds the capacity of the set number of columns!");
}

TEST(TwoDimensionalObjects, MaxiCodeFieldsAndMessageFile) {
    ScopedRuntimeDir runtime;
    struct Case {
        const char* mode;
        std::vector<std::string> sources;
        const char* pc;
        const char* cc;
        const char* sc;
        const char* sm;
    } cases[] = {
        {"2", {"12345678", "840", "012"}, "12345678", "840", "012", ""},
        {"2", {"12345678", "840", "012", "ABC"}, "12345678", "840", "012", "ABC\\EOT"},
        {"4", {"A", "B"}, "", "", "", "A\\GSB\\EOT"},
        {"3", {"B1050", "", "999"}, "B1050", "", "999", ""},
    };
    for (const Case& c : cases) {
        CBarcode_MaxiCode o;
        o.mode = c.mode;
        set_sources(o, c.sources);
        o.compose_fields();
        EXPECT_EQ(o.layout.maxi.postal_code, c.pc);
        EXPECT_EQ(o.layout.maxi.country_code, c.cc);
        EXPECT_EQ(o.layout.maxi.service_class, c.sc);
        EXPECT_EQ(o.layout.maxi.secondary_message, c.sm);
    }

    // A counter among the fields steps with the label being printed, as the texts of other
    // barcodes do; the label as edited and an empty list leave it at its start.
    {
        CBarcode_MaxiCode m;
        m.mode = "4";
        set_sources(m, {"A", "100"});
        CDataSourceBase* counter = nullptr;
        m.data_sources.get_at(1, &counter);
        counter->sequence().counter_on = 1;
        m.compose_fields();
        EXPECT_EQ(m.layout.maxi.secondary_message, "A\\GS100\\EOT");
        CPrint_info r;
        r.set_defaults();
        r.serial_number = 3, r.serialized_count = 5, r.copies_count = 1;
        CPrint_ControlInfo list;
        list.RemoveAll();
        const CLabelContext first{&list, nullptr};
        m.compose_fields(&first);
        EXPECT_EQ(m.layout.maxi.secondary_message, "A\\GS100\\EOT");
        list.flag = 0;
        list.Add(r);
        const CLabelContext third{&list, nullptr};
        m.compose_fields(&third);
        EXPECT_EQ(m.layout.maxi.secondary_message, "A\\GS102\\EOT");
        m.compose_fields();
        EXPECT_EQ(m.layout.maxi.secondary_message, "A\\GS100\\EOT");
    }

    CBarcode_MaxiCode o;
    set_sources(o, {"152382802", "840", "1", "Hello"});
    ASSERT_EQ(o.encode(), 1) << o.layout.error_text;
    EXPECT_EQ(o.layout.valid, 1);
    EXPECT_EQ(o.layout.maxi.point_count, static_cast<int>(o.layout.maxi.xs.size()));
    EXPECT_EQ(CPoint(o.layout.maxi.xs.back(), o.layout.maxi.ys.back()), CPoint(140, 145)); // the bullseye last
    // An empty country code: "No formation title", and no points: the last symbol's are another
    // text's.
    o.mode = "3";
    set_sources(o, {"B1050", "", "999"});
    EXPECT_EQ(o.encode(), 0);
    EXPECT_EQ(o.layout.valid, 0);
    EXPECT_EQ(o.layout.error_text, "No formation title");
    EXPECT_TRUE(o.layout.maxi.xs.empty() && o.layout.maxi.ys.empty());
    EXPECT_EQ(o.layout.maxi.point_count, 0);
    // A double quote or a line break would start a line of its own in the message file.
    for (const char* bad : {"x\" SC  \"999", "x\r\n SC  \"1", "line\nbreak"}) {
        set_sources(o, {"B1050", "056", "999"});
        ASSERT_EQ(o.encode(), 1);
        set_sources(o, {"B1050", "056", "999", bad});
        EXPECT_EQ(o.encode(), 0) << bad;
        EXPECT_EQ(o.layout.error_text, CMaxiMessageFile::kBadCharacter);
        EXPECT_EQ(o.layout.maxi.point_count, 0) << bad;
        EXPECT_TRUE(o.layout.maxi.xs.empty()) << bad;
    }
    // The message file is gone whatever happened.
    EXPECT_TRUE(runtime.empty());
}

TEST(TwoDimensionalObjects, MaxiCodeStructuredCarrierMessage) {
    CClock::set_fixed(CClock::make(2007, 5, 6));
    CBarcode_MaxiCode o;
    EXPECT_EQ(o.build_structured_message(), std::string("[)>\x1e"
                                                        "01\x1e\x04"));
    set_sources(o, {"12345678", "840", "012", "ABC"});
    EXPECT_EQ(o.build_structured_message(), std::string("[)>\x1e"
                                                        "01\x1d"
                                                        "0712345678\x1d"
                                                        "840\x1d"
                                                        "012\x1d"
                                                        "ABC\x1e\x04"));
    CClock::reset();
}

TEST(TwoDimensionalRecords, ReadSymbolsAreEncodedAgain) {
    CBarcodeList::register_classes();
    CBarcode_Pdf417 pdf;
    pdf.row_height = 2.0;
    set_sources(pdf, {std::string(1500, 'x')});
    ASSERT_EQ(pdf.encode(), 1);
    CBarcode_Pdf417 pdf_back;
    twod_load(pdf_back, twod_store(pdf));
    EXPECT_EQ(pdf_back.layout.valid, 1);
    EXPECT_EQ(pdf_back.layout.matrix, pdf.layout.matrix);
    EXPECT_EQ(pdf_back.columns(), 10);
    EXPECT_EQ(pdf_back.layout.data_text, std::string(1500, 'x'));

    CBarcode_DataMatrix dm;
    set_sources(dm, {"Fixed size"});
    dm.shape = CBarcode_DataMatrix::kFixed;
    ASSERT_EQ(dm.encode(dm.shape, 36, 16), 1);
    CBarcode_DataMatrix dm_back;
    twod_load(dm_back, twod_store(dm));
    EXPECT_EQ(dm_back.layout.matrix, dm.layout.matrix);

    // A valid MaxiCode symbol is encoded from its sources; an invalid one keeps its points.
    CBarcode_MaxiCode maxi;
    set_sources(maxi, {"152382802", "840", "1"});
    ASSERT_EQ(maxi.encode(), 1);
    CBarcode_MaxiCode maxi_back;
    twod_load(maxi_back, twod_store(maxi));
    EXPECT_EQ(maxi_back.layout.maxi.xs, maxi.layout.maxi.xs);
    maxi.layout.valid = 0;
    maxi.layout.maxi.xs = {1, 2}, maxi.layout.maxi.ys = {3, 4}, maxi.layout.maxi.point_count = 2;
    CBarcode_MaxiCode kept;
    twod_load(kept, twod_store(maxi));
    EXPECT_EQ(kept.layout.maxi.xs, (std::vector<int>{1, 2}));
    EXPECT_EQ(kept.layout.valid, 0);
    // A symbol whose text was refused after another was taken is saved with no points.
    set_sources(maxi, {"152382802", "840", "1"});
    ASSERT_EQ(maxi.encode(), 1);
    set_sources(maxi, {"152382802", "", "1"});
    ASSERT_EQ(maxi.encode(), 0);
    CBarcode_MaxiCode refused;
    twod_load(refused, twod_store(maxi));
    EXPECT_EQ(refused.layout.valid, 0);
    EXPECT_EQ(refused.layout.maxi.point_count, 0);
}

TEST(TwoDimensionalRecords, DamagedSettingsAreRefused) {
    CBarcodeList::register_classes();
    for (double row_height : {-1.0, 8.5, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        CBarcode_Pdf417 o, back;
        o.row_height = row_height;
        EXPECT_TRUE(twod_refused(back, twod_store(o))) << row_height;
    }
    for (int columns : {-1, 31}) {
        CBarcode_Pdf417 o, back;
        o.columns() = columns;
        EXPECT_TRUE(twod_refused(back, twod_store(o))) << columns;
    }
    struct Size {
        int shape, columns, rows, fixed_columns, fixed_rows;
        bool ok;
    } sizes[] = {
        {-1, 36, 16, 36, 16, true}, {1, 0, 0, 0, 0, true},   {0, 18, 8, 144, 144, true},
        {2, 0, 0, 0, 0, false},     {-2, 0, 0, 0, 0, false}, {-1, 36, 16, 13, 13, false},
        {-1, 16, 36, 0, 0, false},  {1, 10, 0, 0, 0, false}, {-1, 0, 0, 146, 146, false},
    };
    for (const Size& s : sizes) {
        CBarcode_DataMatrix o, back;
        o.shape = s.shape, o.layout.columns = s.columns, o.layout.rows = s.rows;
        o.layout.fixed_columns = s.fixed_columns, o.layout.fixed_rows = s.fixed_rows;
        EXPECT_EQ(twod_refused(back, twod_store(o)), !s.ok)
            << s.shape << " " << s.columns << "x" << s.rows << " fixed " << s.fixed_columns << "x" << s.fixed_rows;
    }
    // A box side whose middle would not fit in 32 bits.
    CBarcode_QrCode qr, qr_back;
    qr.pixel_size() = 2000000000;
    EXPECT_TRUE(twod_refused(qr_back, twod_store(qr)));
    CBarcode_DataMatrix dm, dm_back;
    dm.pixel_height() = -2000000000;
    EXPECT_TRUE(twod_refused(dm_back, twod_store(dm)));
    // More points than a symbol has, or points far outside it.
    CBarcode_MaxiCode m;
    m.layout.valid = 0;
    m.layout.maxi.point_count = CBarcode_MaxiCode::kMaxPoints + 1;
    m.layout.maxi.xs.assign(m.layout.maxi.point_count, 100), m.layout.maxi.ys.assign(m.layout.maxi.point_count, 100);
    CBarcode_MaxiCode back;
    EXPECT_TRUE(twod_refused(back, twod_store(m)));
    m.layout.maxi.point_count = 3;
    m.layout.maxi.xs = {100, 2000000000, 100}, m.layout.maxi.ys = {100, 100, 100};
    EXPECT_TRUE(twod_refused(back, twod_store(m)));
    m.layout.maxi.xs = {100, 200, 100};
    EXPECT_FALSE(twod_refused(back, twod_store(m)));
}
