// One label printed both ways a label reaches paper, compared label by label: through the "PDF file"
// printer (pages rendered by pdftoppm, symbols read by ZXing or as bars, texts read by pdftotext
// where the label puts them) and through the printer-command export and Printalk (the DPL stream read
// back by the DPL reader: printer barcodes by their records, the symbols of its label images read as
// on the PDF's pages, texts by their records). The label has every kind of object, all 24
// symbologies, counters with steps and repeats, dates and times, fields of a CSV file and of an
// SQLite database joined to it, and a text following a barcode.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "platform/image/BmpWriter.h"
#include "platform/paths/Paths.h"
#include "platform/profile/Profile.h"
#include "printalk/Printalk.h"
#include "tests/common/DplReader.h"
#include "tests/common/GlyphcastTestSupport.h"
#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/PrintTestSupport.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/editing/CCtrlLabelFormat.h"
#include "zelmark/export/CCtrlDrawScan.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CDataSource_Time.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/rules/CClock.h"

using namespace zelmark;
namespace fs = std::filesystem;

namespace {

constexpr int kDpi = 300;
constexpr double kLabelW = 100, kLabelH = 200; // millimetres
constexpr int kRecords = 3, kSerialized = 2, kLabels = kRecords * kSerialized;
// The label's place on the A4 page: two labels side by side, 8 mm from the top.
constexpr double kCellX[2] = {5, 105}, kCellY = 8;

int dots_of_mm(double mm) { return static_cast<int>(std::lround(mm * kDpi / 25.4)); }

// ---- What the label holds --------------------------------------------------------------------

enum class Source { Counter, Csv, Sqlite, Date, Time };

// A data source of a field, after its screen text: a counter counting from `value` by 3 every second
// label, a database field, or a date or time in the layout numbered `value`.
struct Part {
    Source source;
    std::string value;  // counter start, field name, or layout number
    bool offset = true; // a date's offset of ten days switched on
};

struct Field {
    std::string name;
    int symbology = -1; // -1: a text
    std::string prefix; // the screen text before the part
    std::vector<Part> parts;
    double x = 0, y = 0; // millimetres from the label's top-left corner
};

// Barcodes: two columns 12.5 mm apart a row; MaxiCode and the texts below them.
std::vector<Field> fields() {
    auto c = [](const char* start) { return Part{Source::Counter, start}; };
    const Part csv_id{Source::Csv, "Items_Id"}, csv_name{Source::Csv, "Items_Name"};
    const Part qty{Source::Sqlite, "stock_Qty"}, place{Source::Sqlite, "stock_Place"};
    std::vector<Field> f = {
        {"AP4SCC", 0, "9618", {c("4209")}},
        {"Codabar", 1, "", {qty}},
        {"Code39Ascii", 2, "Nm ", {csv_name}},
        {"Code39", 3, "", {csv_id}},
        {"Code93", 4, "T", {{Source::Time, "19"}}},
        {"Code128", 5, "C128-", {csv_id, place}},
        {"DataMatrix", 6, "DM ", {{Source::Date, "17"}}},
        {"EAN8", 7, "123", {c("0001")}},
        {"EAN13", 8, "5901234", {c("12345")}},
        {"Addon2", 9, "", {qty}},
        {"Addon5", 10, "9", {c("0001")}},
        {"I2of5", 11, "", {c("1234567")}},
        {"JP4SCC", 12, "154002", {qty}},
        {"KIX4SCC", 13, "1231FZ", {csv_id}},
        {"MicroQr", 14, "", {c("12345")}},
        {"MSI", 15, "805", {qty}},
        {"PDF417", 16, "P417 ", {csv_name}},
        {"QrCode", 17, "QR ", {place, {Source::Date, "7"}}},
        {"RM4SCC", 18, "SN34", {csv_id}},
        {"Telepen", 19, "Tel ", {csv_id}}, // in its ASCII mode
        {"UPCA", 20, "036000", {c("29145")}},
        {"UPCE", 21, "1", {c("23456")}},
        {"PostNet", 22, "123", {qty}},
        {"MaxiCode", 23, "Maxi ", {csv_name}},
    };
    for (std::size_t i = 0; i + 1 < f.size(); ++i) {
        f[i].x = i % 2 == 0 ? 3 : 53;
        f[i].y = 3 + 12.5 * static_cast<double>(i / 2);
    }
    f.back().x = 66, f.back().y = 150;
    const std::vector<Field> texts = {
        {"Counter text", -1, "", {c("0098")}},
        {"CSV text", -1, "Name: ", {csv_name}},
        {"SQLite text", -1, "", {place}},
        {"Date text", -1, "", {{Source::Date, "7"}}},
        {"Time text", -1, "At ", {{Source::Time, "8"}}},
        {"Month text", -1, "", {{Source::Date, "9", false}}},
        {"Follower text", -1, "", {}},
        {"Fixed text", -1, "Cross check", {}},
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Field t = texts[i];
        t.x = 25;
        t.y = 155 + 5.5 * static_cast<double>(i);
        f.push_back(t);
    }
    return f;
}

// ---- Reading a label's picture ---------------------------------------------------------------

bool dark(const QImage& grey, int x, int y) { return grey.constScanLine(y)[x] < 128; }

QRect dark_box(const QImage& grey, const QRect& area) {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    const QRect a = area.intersected(grey.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (dark(grey, x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The bars of a four-state or two-height code, one letter a bar: a ascender, d descender, t
// tracker, c full; b tall and s short for POSTNET.
std::string postal_bars(const QImage& grey, const QRect& box, bool two_heights) {
    std::string bars;
    const int band = two_heights ? box.bottom() : (box.top() + box.bottom()) / 2;
    for (int x = box.left(); x <= box.right(); ++x) {
        if (!dark(grey, x, band)) continue;
        // Two dots in from the box's edges: bars of one kind may differ by a dot in length.
        const bool up = dark(grey, x, box.top() + 2), down = dark(grey, x, box.bottom() - 2);
        if (two_heights) bars += up ? 'b' : 's';
        else bars += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
        while (x <= box.right() && dark(grey, x, band)) ++x;
    }
    return bars;
}

// The modules of a row through the middle of a linear symbol, two dots a module.
std::string module_row(const QImage& grey, const QRect& box) {
    std::string row;
    const int y = (box.top() + box.bottom()) / 2;
    for (int x = box.left() + 1; x <= box.right(); x += 2) row += dark(grey, x, y) ? '1' : '0';
    while (!row.empty() && row.back() == '0') row.pop_back();
    return row;
}

// zint's bars for the same letters as postal_bars.
std::string zint_postal(int zint, const std::string& data) {
    const std::vector<std::string> rows = glyphtest::zint_rows(zint, data);
    std::string bars;
    if (rows.size() == 2) {
        for (std::size_t x = 0; x < rows[1].size(); ++x)
            if (rows[1][x] == '1') bars += x < rows[0].size() && rows[0][x] == '1' ? 'b' : 's';
        return bars;
    }
    if (rows.size() != 3) return rows.empty() ? "zint: nothing" : rows[0];
    for (std::size_t x = 0; x < rows[1].size(); ++x) {
        if (rows[1][x] != '1') continue;
        const bool up = x < rows[0].size() && rows[0][x] == '1', down = x < rows[2].size() && rows[2][x] == '1';
        bars += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
    }
    return bars;
}

// The symbologies read as bars, with zint's number for them.
int zint_of(int symbology) {
    switch (symbology) {
    case symbology::kAP4SCC: return 63;
    case symbology::kAddon2:
    case symbology::kAddon5: return 13;
    case symbology::kJP4SCC: return 76;
    case symbology::kKIX4SCC: return 90;
    case symbology::kMSI: return 47;
    case symbology::kRM4SCC: return 70;
    case symbology::kTelepen: return 32;
    case symbology::kPostNet: return 40;
    default: return 0;
    }
}
bool postal(int symbology) {
    return symbology == symbology::kAP4SCC || symbology == symbology::kJP4SCC || symbology == symbology::kKIX4SCC ||
           symbology == symbology::kRM4SCC || symbology == symbology::kPostNet;
}

ZXing::BarcodeFormats zxing_of(int symbology) {
    using F = ZXing::BarcodeFormat;
    switch (symbology) {
    case symbology::kCodabar: return F::Codabar;
    case symbology::kCode39Ascii:
    case symbology::kCode39: return F::Code39;
    case symbology::kCode93: return F::Code93;
    case symbology::kCode128: return F::Code128;
    case symbology::kDataMatrix: return F::DataMatrix;
    case symbology::kEAN8: return F::EAN8;
    case symbology::kEAN13: return F::EAN13;
    case symbology::kI2of5: return F::ITF;
    case symbology::kMicroQr: return F::MicroQRCode;
    case symbology::kPdf417: return F::PDF417;
    case symbology::kQrCode: return F::QRCode;
    case symbology::kUPCA: return F::UPCA;
    case symbology::kUPCE: return F::UPCE;
    case symbology::kMaxiCode: return F::MaxiCode;
    default: return F::None;
    }
}

// The part of the label a field takes, in dots.
QRect field_area(const Field& f) {
    if (f.symbology == symbology::kMaxiCode)
        return QRect(dots_of_mm(f.x - 2), dots_of_mm(f.y - 2), dots_of_mm(32), dots_of_mm(29.5));
    return QRect(dots_of_mm(f.x - 2), dots_of_mm(f.y - 2), dots_of_mm(49), dots_of_mm(11));
}

// What a label's picture shows of a barcode: ZXing's text, or the bars as "bars:<pattern>".
std::string read_barcode(const QImage& grey, const Field& f) {
    const QRect area = field_area(f);
    if (const int zint = zint_of(f.symbology)) {
        const QRect box = dark_box(grey, area);
        if (box.isNull()) return "<nothing>";
        return "bars:" + (postal(f.symbology) ? postal_bars(grey, box, f.symbology == symbology::kPostNet)
                                              : module_row(grey, box));
    }
    if (f.symbology == symbology::kMaxiCode) {
        // Read pure: the symbol alone, up to its edges.
        const QRect box = dark_box(grey, area);
        if (box.isNull()) return "<nothing>";
        return testsupport::read_symbol(grey, zxing_of(f.symbology), box, {true, false});
    }
    if (f.symbology == symbology::kDataMatrix) {
        // The detector wants the symbol alone with its quiet zone.
        const QRect box = dark_box(grey, area);
        if (box.isNull()) return "<nothing>";
        const QImage symbol = grey.copy(box.adjusted(-12, -12, 12, 12));
        QImage quiet(symbol.width() + 40, symbol.height() + 40, QImage::Format_Grayscale8);
        quiet.fill(255);
        QPainter(&quiet).drawImage(20, 20, symbol);
        return testsupport::read_symbol(quiet, zxing_of(f.symbology));
    }
    if (f.symbology == symbology::kCode39Ascii)
        return testsupport::read_symbol(grey, zxing_of(f.symbology), area, {false, true});
    return testsupport::read_symbol(grey, zxing_of(f.symbology), area);
}

// ---- The DPL side ----------------------------------------------------------------------------

// One label as the printer prints it: every image record drawn at its place. A job deletes its
// label's image at its end: the image is the last one downloaded under its name.
QImage dpl_picture(const dpltest::Stream& st, const dpltest::Label& label) {
    std::map<std::string, const dpltest::Image*> images;
    for (std::size_t i = 0; i < st.downloaded.size() && i < st.all_downloads.size(); ++i)
        images[st.downloaded[i]] = &st.all_downloads[i];
    const int w = dots_of_mm(kLabelW), h = dots_of_mm(kLabelH);
    QImage picture(w, h, QImage::Format_Grayscale8);
    picture.fill(255);
    for (const dpltest::Record& r : label.records) {
        if (r.kind != dpltest::RecordKind::Image) continue;
        const auto found = images.find(r.data);
        if (found == images.end()) continue;
        const dpltest::PrintedImage p = dpltest::printed(*found->second);
        const int left = r.column * kDpi / 100, bottom = h - r.row * kDpi / 100;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const int px = left + x, py = bottom - p.height + y;
                if (p.at(x, y) && px >= 0 && py >= 0 && px < w && py < h) picture.scanLine(py)[px] = 0;
            }
    }
    return picture;
}

// The record nearest a field's place: its lower-left corner within the field's band.
const dpltest::Record* record_at(const dpltest::Label& label, dpltest::RecordKind kind, const Field& f,
                                 double band_mm) {
    const dpltest::Record* best = nullptr;
    double best_distance = 1e9;
    for (const dpltest::Record& r : label.records) {
        if (r.kind != kind) continue;
        const double x = r.column * 0.254, y = kLabelH - r.row * 0.254;
        const double left = f.symbology < 0 ? f.x - 24 : f.x - 2.5;
        if (x < left || x > f.x + 2.5 || y < f.y - 1 || y > f.y + band_mm) continue;
        const double d = std::abs(x - f.x) + std::abs(y - f.y);
        if (d < best_distance) best = &r, best_distance = d;
    }
    return best;
}

// A printer barcode's record data as the symbol's data.
std::string record_value(int symbology, const std::string& data) {
    switch (symbology) {
    case symbology::kCode128: return data.empty() ? data : data.substr(1);                     // the code set
    case symbology::kCodabar: return data.size() < 2 ? data : data.substr(1, data.size() - 2); // start and stop
    case symbology::kPdf417: return data.size() < 8 ? data : data.substr(8);
    case symbology::kDataMatrix: return data.size() < 10 ? data : data.substr(10);
    default: return data;
    }
}

// ZXing's text as the symbol's data: the check digits EAN and UPC print are left out.
std::string zxing_value(int symbology, const std::string& text) {
    switch (symbology) {
    case symbology::kEAN8:
    case symbology::kEAN13:
    case symbology::kUPCA: return text.empty() ? text : text.substr(0, text.size() - 1);
    case symbology::kUPCE: return text.size() == 8 ? text.substr(1, 6) : text;
    default: return text;
    }
}

// ---- The PDF side ----------------------------------------------------------------------------

// The words of a text field on a page, joined by single spaces.
std::string pdf_text(const std::vector<testsupport::PdfWord>& words, int page, double cell_x, const Field& f) {
    std::vector<const testsupport::PdfWord*> in;
    const double x = cell_x + f.x, y = kCellY + f.y;
    for (const auto& w : words)
        if (w.page == page && w.x0 >= x - 24 && w.x0 < x + 40 && w.y0 >= y - 4 && w.y0 < y + 2) in.push_back(&w);
    std::sort(in.begin(), in.end(), [](auto* a, auto* b) { return a->x0 < b->x0; });
    std::string text;
    for (const auto* w : in) text += (text.empty() ? "" : " ") + w->text;
    return text;
}

// ---- What each label should show ------------------------------------------------------------

// The records of the two databases joined on Id, and the fixed clock's texts.
const char* const kIds[kRecords] = {"A001", "A002", "A003"};
const char* const kNames[kRecords] = {"Name 1", "Name 2", "Name 3"};
const char* const kQtys[kRecords] = {"12", "34", "56"};
const char* const kPlaces[kRecords] = {"Shelf 7", "Bay 12", "Dock 3"};

// Label k (from 0): record k / 2 (two serialized labels a record); a counter steps by 3 every second
// label, keeping its width.
std::string part_text(const Part& part, int k) {
    const int record = k / kSerialized;
    switch (part.source) {
    case Source::Counter: {
        std::string v = std::to_string(std::stoll(part.value) + 3 * (k / 2));
        return std::string(part.value.size() > v.size() ? part.value.size() - v.size() : 0, '0') + v;
    }
    case Source::Csv: return part.value == "Items_Id" ? kIds[record] : kNames[record];
    case Source::Sqlite: return part.value == "stock_Qty" ? kQtys[record] : kPlaces[record];
    case Source::Date: {
        // 14 March 2026, ten days later when the offset is on.
        const char* day = part.offset ? "24" : "14";
        if (part.value == "17") return std::string("2603") + day;
        if (part.value == "7") return std::string(day) + ".03.2026";
        return std::string("March ") + day + ", 2026";
    }
    case Source::Time: return part.value == "19" ? "092653" : "09:26:53";
    }
    return {};
}

// The value the reading of a label gives for a field: the data, the bars zint draws for it, or the
// text.
std::string expected_value(const Field& f, int k) {
    std::string data = f.prefix;
    for (const Part& part : f.parts) data += part_text(part, k);
    if (f.name == "Follower text") return "C128-" + std::string(kIds[k / kSerialized]) + kPlaces[k / kSerialized];
    switch (f.symbology) {
    case symbology::kI2of5: return data.size() % 2 ? "0" + data : data;
    case symbology::kMaxiCode: return f.prefix + "\x1D" + part_text(f.parts[0], k) + "\x04";
    case symbology::kMSI: return "bars:" + glyphtest::zint_rows(zint_of(f.symbology), data, "--vers=1").back();
    default: break;
    }
    if (const int zint = zint_of(f.symbology))
        return "bars:" + (postal(f.symbology) ? zint_postal(zint, data) : glyphtest::zint_rows(zint, data).back());
    return data;
}

// A value with its control characters shown as \xNN.
std::string shown(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += c < 0x20 || c == 0x7F ? std::string(hex) : std::string(1, static_cast<char>(c));
    }
    return out;
}

// ---- The test --------------------------------------------------------------------------------

class CrossPrint : public ::testing::Test {
protected:
    void SetUp() override {
        CClock::set_fixed(CClock::make(2026, 3, 14, 9, 26, 53));
        // The label printer: DPL at the PDF printer's resolution, so both draw the same dots.
        auto& p = env.printers.add("Datamax", {{256, "Label", 1000, 2000}});
        p.dpi_x = p.dpi_y = kDpi;
        p.language = "DPL";
        p.fonts.faces = {"Zadorev CG Triumvirate", "Zadorev Chinese GB", "Zadorev Font 2"};
        // The desktop printers know a label printer by its profile in the program's ini file.
        const std::string ini = platform::paths::program_ini().string();
        platform::profile::WritePrivateProfileString("Printer:Datamax", "Language", "DPL", ini);
        platform::profile::WritePrivateProfileString("Printer:Datamax", "Resolution", std::to_string(kDpi), ini);
        platform::profile::WritePrivateProfileString("Printer:Datamax", "ResidentFonts",
                                                     "Zadorev CG Triumvirate;Zadorev Chinese GB;Zadorev Font 2", ini);

        label.layout(210, 297, 1, 2, kLabelW, kLabelH, kCellX[0], kCellY);
        label.add_csv_database("Id,Name\nA001,Name 1\nA002,Name 2\nA003,Name 3\n");
        add_sqlite_database();
        label.doc.paper_format.printer.serialized_count = kSerialized;

        // The shapes and the picture below the MaxiCode, away from every field.
        for (const char* tool : {"line", "rect", "ellipse"})
            ASSERT_NE(label.make(tool, 3060, 4400, 3120, 4440), nullptr);
        ASSERT_NE(label.make("image", 3200, 4300, 0, 0), nullptr);
        CDrawBase* code128 = nullptr;
        for (const Field& f : all) {
            const int x = 2500 + static_cast<int>(std::lround(f.x * 10)),
                      y = 2500 + static_cast<int>(std::lround(f.y * 10));
            CDrawBase* o =
                f.symbology >= 0 ? label.make_barcode(f.symbology, x, y, "x") : label.make("text", x, y, 0, 0);
            ASSERT_NE(o, nullptr) << f.name;
            if (auto* b = dynamic_cast<CBarcodeBase*>(o)) {
                b->readable_hidden = 1;
                b->bar_height_mm = 7.0;
                b->narrow_width_mm = 2 * 25.4 / kDpi;
            }
            if (f.symbology == symbology::kCode128) code128 = o;
            if (auto* t = dynamic_cast<CBarcode_Telepen*>(o)) t->numeric_mode = 0;
            if (auto* m = dynamic_cast<CBarcode_MaxiCode*>(o)) {
                // Mode 4, the message alone: the mode Glyphcast can draw for Printalk.
                m->mode = "4";
                m->data_sources.remove_all();
                CDataSourceBase* s = nullptr;
                m->data_sources.insert_source(CDataSourceBase::kScreenData, -1, &s);
            }
            o->data_sources.set_value_at(0, f.prefix);
            if (f.name == "Follower text") {
                CDataSourceBase* l = nullptr;
                o->data_sources.replace_source(0, CDataSourceBase::kLabel, &l);
                static_cast<CDataSource_Label*>(l)->set_source_object(code128);
            }
            for (const Part& part : f.parts) add_part(o, part, f.prefix.empty() && &part == &f.parts.front());
        }
    }
    void TearDown() override { CClock::reset(); }

    void add_sqlite_database() {
        const fs::path file = dir / "stock.db3";
        const std::string sql = "CREATE TABLE stock (Id VARCHAR(8), Qty VARCHAR(4), Place VARCHAR(20));"
                                "INSERT INTO stock VALUES ('A001','12','Shelf 7'),('A002','34','Bay 12'),"
                                "('A003','56','Dock 3');";
        ASSERT_EQ(std::system(("sqlite3 '" + file.string() + "' \"" + sql + "\"").c_str()), 0);
        auto* odbc = static_cast<zelfeed::CEachDataBase_ODBC*>(label.doc.database_set.NewEachDataBase_Base(5));
        odbc->alias = "Stock";
        odbc->driver = "SQLite3";
        odbc->connection_text = "DRIVER={SQLite3};Database=" + file.string() + ";";
        ASSERT_EQ(odbc->setup_connection(), 0);
        zelfeed::CEachTable* t = nullptr;
        ASSERT_EQ(odbc->create_table(zelfeed::TableInfo{"stock", "TABLE", ""}, "stock", &t), 0);
        odbc->cut_connection();
        zelfeed::CJoin_condition* j = label.doc.database_set.join_list.NewJoin_condition();
        j->left_table = "Items.Items";
        j->left_field = "Id";
        j->operate = "=";
        j->right_table = "Stock.stock";
        j->right_field = "Id";
    }

    // A counter's start replaces the first screen text when the field has no prefix.
    void add_part(CDrawBase* o, const Part& part, bool first) {
        CDataSourceBase* s = nullptr;
        switch (part.source) {
        case Source::Counter:
            if (first) o->data_sources.get_at(0, &s);
            else o->data_sources.insert_source(CDataSourceBase::kScreenData, -1, &s);
            s->set_value(part.value);
            s->sequence().counter_on = 1;
            s->sequence().step = 3;
            s->sequence().every = 2;
            break;
        case Source::Csv:
        case Source::Sqlite:
            if (first) o->data_sources.replace_source(0, CDataSourceBase::kDataBase, &s);
            else o->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &s);
            s->set_value(part.value);
            break;
        case Source::Date:
            if (first) o->data_sources.replace_source(0, CDataSourceBase::kDate, &s);
            else o->data_sources.insert_source(CDataSourceBase::kDate, -1, &s);
            static_cast<CDataSource_Date*>(s)->layout = std::stoi(part.value);
            // Ten days, switched on or left off.
            static_cast<CDataSource_Date*>(s)->offset_amount = 10;
            static_cast<CDataSource_Date*>(s)->offset_on = part.offset ? 1 : 0;
            break;
        case Source::Time:
            if (first) o->data_sources.replace_source(0, CDataSourceBase::kTime, &s);
            else o->data_sources.insert_source(CDataSourceBase::kTime, -1, &s);
            static_cast<CDataSource_Time*>(s)->layout = std::stoi(part.value);
            break;
        }
    }

    // Every field of every label as the PDF printer printed it.
    std::vector<std::map<std::string, std::string>> print_pdf() {
        std::vector<std::map<std::string, std::string>> out(kLabels);
        CPrinter_setting& printer = label.doc.paper_format.printer;
        printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
        printer.LoadDriverDevMode();
        printer.resolution = 0;
        printer.serialized_count = kSerialized;
        const fs::path pdf = dir / "labels.pdf";
        label.host.files.push_back(pdf.string());
        EXPECT_EQ(label.job->PreparePrintData(), 0);
        EXPECT_TRUE(label.job->run_print(false));
        EXPECT_EQ(testsupport::pdf_pages(pdf), kLabels / 2);
        const std::vector<QImage> pages = testsupport::render_pages(pdf, kDpi);
        const std::vector<testsupport::PdfWord> words = testsupport::pdf_words(pdf);
        EXPECT_EQ(pages.size(), static_cast<std::size_t>(kLabels / 2));
        for (int k = 0; k < kLabels && static_cast<std::size_t>(k / 2) < pages.size(); ++k) {
            const QImage cell =
                pages[k / 2].copy(testsupport::cell_rect(kCellX[k % 2], kCellY, kLabelW, kLabelH, kDpi));
            if (const char* keep = std::getenv("ZELMARK_KEEP_CROSS"))
                cell.save(QString("%1/pdf-%2.png").arg(keep).arg(k));
            for (const Field& f : all)
                out[k][f.name] = f.symbology >= 0 ? pdf_barcode(cell, f) : pdf_text(words, k / 2 + 1, kCellX[k % 2], f);
        }
        return out;
    }

    std::string pdf_barcode(const QImage& cell, const Field& f) {
        const std::string read = read_barcode(cell, f);
        return read.rfind("bars:", 0) == 0 ? read : zxing_value(f.symbology, read);
    }

    // Every field of every label as Printalk printed it from the export's command XML.
    std::vector<std::map<std::string, std::string>> print_dpl() {
        std::vector<std::map<std::string, std::string>> out;
        CPrinter_setting& printer = label.doc.paper_format.printer;
        printer.printer_name = "Datamax";
        printer.resolution = 0;
        printer.serialized_count = kSerialized;
        label.doc.paper_format.label_setting.label_width = kLabelW;
        label.doc.paper_format.label_setting.label_height = kLabelH;

        CCtrlDrawScan& scan = label.canvas.get_scan();
        label.canvas.attach_export();
        platform::CSize margin, size;
        CCtrlLabelFormat format;
        format.get_label_extent(&label.view, &margin, &size);
        QImage bitmap(dots_of_mm(kLabelW), dots_of_mm(kLabelH), QImage::Format_RGB32);
        bitmap.fill(0xFFFFFFFF);
        int painted = 0;
        {
            platform::CDC dc;
            dc.AttachImage(&bitmap, kDpi);
            EXPECT_EQ(scan.build_field_formats(label.view.GetDocument(), &dc, margin.cx, margin.cy, 2500, 2500, kDpi,
                                               size.cx, size.cy, &painted),
                      0);
            dc.DeleteDC();
        }
        if (painted) platform::BmpWriter::save(bitmap, scan.work_file(CCtrlDrawScan::kBitmapFile), 1);
        EXPECT_EQ(scan.write_command_xml(label.view.GetDocument(), 1, painted > 0 ? 1 : 0), 0);

        const std::size_t before = env.printers.jobs.size();
        if (const char* keep = std::getenv("ZELMARK_KEEP_CROSS"))
            fs::copy_file(scan.work_file(CCtrlDrawScan::kCommandXml), fs::path(keep) / "command.xml",
                          fs::copy_options::overwrite_existing);
        const std::string xml_path = scan.work_file(CCtrlDrawScan::kCommandXml).string();
        const std::string command_file = (dir / "command.zel").string(), folder = dir.str() + "/";
        printalk::PrintalkJob job;
        job.xml_path = xml_path.c_str();
        job.command_file = command_file.c_str();
        job.command_folder = folder.c_str();
        job.job_name = "Cross";
        job.printer_name = "Datamax";
        EXPECT_EQ(printalk::printalk(&job), printalk::kJobDone);
        for (const auto& m : env.messages.messages) ADD_FAILURE() << "Printalk: " << m.caption << ": " << m.text;
        env.messages.messages.clear();
        scan.clear_field_formats(label.view.GetDocument());

        // Job by job: a label's images are those downloaded up to it.
        dpltest::Stream st;
        const dpltest::LabelSize size_h{static_cast<int>(std::lround(kLabelW / 0.254)),
                                        static_cast<int>(std::lround(kLabelH / 0.254))};
        for (std::size_t i = before; i < env.printers.jobs.size(); ++i) {
            if (const char* keep = std::getenv("ZELMARK_KEEP_CROSS"))
                testsupport::write_file(fs::path(keep) / ("job-" + std::to_string(i - before) + ".dpl"),
                                        env.printers.jobs[i].bytes);
            const std::size_t first = st.labels.size();
            dpltest::read_more(st, env.printers.jobs[i].bytes, size_h);
            for (std::size_t l = first; l < st.labels.size(); ++l)
                for (int q = 0; q < st.labels[l].quantity; ++q) out.push_back(dpl_fields(st, st.labels[l], out.size()));
        }
        EXPECT_TRUE(st.ok()) << st.error_text();
        return out;
    }

    std::map<std::string, std::string> dpl_fields(const dpltest::Stream& st, const dpltest::Label& l, std::size_t k) {
        std::map<std::string, std::string> out;
        const QImage picture = dpl_picture(st, l);
        if (const char* keep = std::getenv("ZELMARK_KEEP_CROSS"))
            picture.save(QString("%1/dpl-%2.png").arg(keep).arg(static_cast<int>(k)));
        for (const Field& f : all) {
            if (f.symbology < 0) {
                const dpltest::Record* r = record_at(l, dpltest::RecordKind::Text, f, 5);
                out[f.name] = r ? r->data : "<no record>";
                continue;
            }
            if (const dpltest::Record* r = record_at(l, dpltest::RecordKind::Barcode, f, 12)) {
                const std::string value = record_value(f.symbology, r->data);
                // A printer barcode read as bars is compared by the bars zint gives its data.
                out[f.name] =
                    zint_of(f.symbology) ? "bars:" + glyphtest::zint_rows(zint_of(f.symbology), value).back() : value;
                continue;
            }
            const std::string read = read_barcode(picture, f);
            out[f.name] = read.rfind("bars:", 0) == 0 ? read : zxing_value(f.symbology, read);
        }
        return out;
    }

    printtest::Environment env;
    printtest::Label label{env};
    testsupport::TempDir dir;
    const std::vector<Field> all = fields();
};

// Where the engines still disagree, in the rules of dates and times that the shared rule book
// settles: the PDF shows the model's rule, the label printer another. Each must disagree until
// the rule book makes them one; then it leaves this list.
const std::map<std::string, std::string> kKnownDisagreements = {};

TEST_F(CrossPrint, EveryBarcodeAndVariableTextAgreesLabelByLabel) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("poppler-utils is not installed");
    const auto pdf = print_pdf();
    const auto dpl = print_dpl();
    ASSERT_EQ(dpl.size(), pdf.size());
    int compared = 0;
    for (std::size_t k = 0; k < pdf.size(); ++k)
        for (const Field& f : all) {
            const std::string& a = pdf[k].at(f.name);
            const std::string& b = dpl[k].at(f.name);
            const std::string where = "label " + std::to_string(k) + " " + f.name;
            EXPECT_EQ(shown(a), shown(expected_value(f, static_cast<int>(k)))) << where << ": the PDF";
            const auto known = kKnownDisagreements.find(f.name);
            if (known == kKnownDisagreements.end())
                EXPECT_EQ(shown(b), shown(a)) << where << ": the label printer against the PDF";
            else if (a == b) ADD_FAILURE() << where << " agrees now: take it off the known disagreements";
            ++compared;
        }
    // 24 barcodes, 7 variable texts and a fixed one on each of the 6 labels.
    EXPECT_EQ(compared, kLabels * 32);
    for (const auto& m : env.messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}

// The clock a test fixes is the process's one: Printalk, a library of its own, prints the date
// and time the program's sources show.
TEST_F(CrossPrint, PrintalkReadsTheClockTheProgramFixed) {
    const auto dpl = print_dpl();
    ASSERT_FALSE(dpl.empty());
    for (const auto& m : env.messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
    EXPECT_EQ(dpl[0].at("Date text"), "24.03.2026"); // 14 March and ten days
    EXPECT_EQ(dpl[0].at("Code93"), "T092653");
}

} // namespace
