// The job the program exists for, done as a person does it with the mouse and the keyboard: a new
// 2 x 5 A4 sheet on the "PDF file" printer, a CSV file of 30 records attached with the database
// wizard, a text "Name: " + a field and a Code 128 of another field set on the data page, a
// counter from 1000 and a QR code of fixed data; every record printed to a PDF, each page read back
// at 300 and 600 dpi: 30 labels in CSV order with the right data. Saved, closed, reopened and
// printed again: the same pages. Then the QR code bound to the name and the file cut to 3 records,
// the second without a name, then with one too long for any QR code, each printed with Ctrl+P:
// every label prints; the empty name draws nothing and the too long one its invalid mark, and only
// the refusal is named, in one message at the job's end. Last the file gone bad 80 KB in: Ctrl+P
// says there is nothing to print, with the file's reason.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"
#include "tests/xtest/ControlIds.h"
#include "tests/xtest/Session.h"
#include "tests/xtest/Steps.h"
#include "zelfeed/database/TextRecords.h"

using namespace xtest;
namespace fs = std::filesystem;

namespace {

// The data page's controls.
enum {
    kAdvance = 1198,       // "<<Advance" / "Basic>>"
    kMoreOptions = 1618,   // "More option"
    kNewSubstring = 1206,  // advanced mode: "New"
    kDown = 1406,          // advanced mode: "Down"
    kSubstringKind = 1203, // advanced mode: the kind of the chosen sub-string
    kSerialize = 1619,     // counter page: "Serialize"
    kSize = 1033,          // barcode page: the module width
    kDensity = 1034,       // barcode page: the density it gives
};

const char* const kNames[] = {"Zoë", "Øresund", "北京"};

struct Record {
    std::string name, code;
};

std::vector<Record> write_csv(const fs::path& path) {
    std::vector<Record> records;
    std::ofstream out(path, std::ios::binary);
    out << "Id,Name,Code\n";
    for (int i = 0; i < 30; ++i) {
        Record r{std::string(kNames[i % 3]) + " " + std::to_string(i + 1), "ZM-" + std::to_string(4100 + 7 * i)};
        out << i + 1 << "," << r.name << "," << r.code << "\n";
        records.push_back(r);
    }
    return records;
}

// The field box's entry of a CSV column: the field's name after its table's ("people_Name").
QString field_entry(const Widget& fields, const QString& column) {
    for (const QString& item : fields.items())
        if (item == column || item.endsWith("_" + column)) return item;
    throw Failure("the field box does not offer the column " + column.toStdString() + ": " +
                  fields.items().join(", ").toStdString());
}

// Where the symbols were placed on the label (millimetres from its top-left corner): a part of the
// label around each, so that each part holds one symbol.
struct Part {
    double left, top, right, bottom;
};
constexpr Part kCodePart{0, 12, 50, 28}, kCounterPart{0, 28, 50, 46}, kQrPart{50, 4, 98, 44};

// A part of label `index` of a page at `dpi`.
QRect part_of(const Sheet& sheet, int index, const Part& p, int dpi) {
    const int row = index / sheet.columns, column = index % sheet.columns;
    return testsupport::cell_rect(sheet.left_mm + column * (sheet.width_mm + sheet.hgap_mm) + p.left,
                                  sheet.top_mm + row * (sheet.height_mm + sheet.vgap_mm) + p.top, p.right - p.left,
                                  p.bottom - p.top, dpi);
}

// Every label of the PDF at one resolution, checked against the records in order.
void check_labels(const fs::path& pdf, const Sheet& sheet, const std::vector<Record>& records, int dpi,
                  const std::string& qr_text) {
    const std::vector<QImage> pages = testsupport::render_pages(pdf, dpi);
    const int per_page = sheet.rows * sheet.columns;
    ASSERT_EQ(static_cast<int>(pages.size()), (static_cast<int>(records.size()) + per_page - 1) / per_page)
        << dpi << " dpi";
    int read = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const QImage& page = pages[i / static_cast<std::size_t>(per_page)];
        const int cell = static_cast<int>(i) % per_page;
        const std::string code =
            testsupport::read_symbol(page, ZXing::BarcodeFormat::Code128, part_of(sheet, cell, kCodePart, dpi));
        const std::string counter =
            testsupport::read_symbol(page, ZXing::BarcodeFormat::Code128, part_of(sheet, cell, kCounterPart, dpi));
        const std::string qr =
            testsupport::read_symbol(page, ZXing::BarcodeFormat::QRCode, part_of(sheet, cell, kQrPart, dpi));
        EXPECT_EQ(code, records[i].code) << "label " << i + 1 << " at " << dpi << " dpi";
        EXPECT_EQ(counter, std::to_string(1000 + i)) << "label " << i + 1 << " at " << dpi << " dpi";
        EXPECT_EQ(qr, qr_text) << "label " << i + 1 << " at " << dpi << " dpi";
        if (code == records[i].code && counter == std::to_string(1000 + i) && qr == qr_text) ++read;
    }
    EXPECT_EQ(read, static_cast<int>(records.size())) << "labels read right at " << dpi << " dpi";
}

// The dark pixels of a part of a page.
int dark_pixels(const QImage& page, const QRect& part) {
    int dark = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128) ++dark;
    return dark;
}

// Ctrl+P, Print in the Print dialog and the PDF's path in the file dialog, then the job's end: the
// file written with no dialog left, or, when `message_expected`, the message box at the job's end,
// which comes after the file is written. The message's text ("" for none).
std::string print_with_ctrl_p(Session& s, const fs::path& pdf, bool message_expected) {
    s.key("p", {"Control_L"});
    const Window dialog = modal_window(s, "the Print dialog of Ctrl+P");
    const Widget* printer = dialog.by_cid(1018, "QComboBox");
    if (!printer || printer->text != "PDF file") throw Failure("the Print dialog does not print to \"PDF file\"");
    press(s, "Print");
    s.answer_file_dialog(pdf);
    const Snapshot ended = s.wait(
        [&](const Snapshot& n) {
            if (n.modal()) return n.modal()->base == "QMessageBox";
            return !message_expected && fs::exists(pdf) && fs::file_size(pdf) > 0;
        },
        message_expected ? "the message at the print job's end" : "the print job to end", 120s);
    std::string message;
    if (ended.modal()) message = answer_message(s, "the message at the job's end");
    if (!fs::exists(pdf)) throw Failure("the print job wrote no PDF; its message: " + message);
    wait_for_printed_file(s, pdf);
    return message;
}

// The three labels of the short list, the QR code of the name in `qr_box`: each label in its own
// cell with its code, the QR codes of records 1 and 3 read, none in label 2; in label 2's box of the
// QR code the invalid mark when `refused`, else nothing. No fourth label.
void check_three_labels(const fs::path& pdf, const Sheet& sheet, const Part& qr_box, bool refused) {
    SCOPED_TRACE(pdf.filename().string());
    EXPECT_EQ(testsupport::pdf_pages(pdf), 1);
    const QImage page = testsupport::render_page(pdf, 1, 300);
    ASSERT_FALSE(page.isNull());
    const char* const names[] = {"Alpha", "", "Gamma"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(testsupport::read_symbol(page, ZXing::BarcodeFormat::Code128, part_of(sheet, k, kCodePart, 300)),
                  "ZM-" + std::to_string(k + 1))
            << "label " << k + 1;
        EXPECT_EQ(testsupport::read_symbol(page, ZXing::BarcodeFormat::QRCode, part_of(sheet, k, kQrPart, 300)),
                  names[k])
            << "label " << k + 1;
    }
    const int mark = dark_pixels(page, part_of(sheet, 1, qr_box, 300));
    if (refused) {
        EXPECT_GT(mark, 0) << "label 2 shows no invalid mark";
    } else {
        EXPECT_EQ(mark, 0) << "label 2 draws something for an empty name";
    }
    EXPECT_EQ(dark_pixels(page, part_of(sheet, 3, Part{0, 0, sheet.width_mm, sheet.height_mm}, 300)), 0)
        << "a fourth label";
    if (::testing::Test::HasFailure())
        fs::copy_file(pdf, output_folder() / ("whole_job-" + pdf.filename().string()),
                      fs::copy_options::overwrite_existing);
}

class WholeJob : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v pdfinfo >/dev/null && command -v pdftoppm >/dev/null") != 0)
            ZM_LIVE_UNAVAILABLE("pdfinfo and pdftoppm are not installed (package poppler-utils)");
    }
    testsupport::TempDir work;
};

} // namespace

TEST_F(WholeJob, ThirtyCsvRecordsPrintedToPdfReadBackAndPrintedAgainAfterReopening) {
    const auto started = std::chrono::steady_clock::now();
    Session s(work.path());
    const fs::path csv = s.work() / "files" / "people.csv";
    const std::vector<Record> records = write_csv(csv);
    const fs::path first_pdf = s.work() / "files" / "first.pdf", second_pdf = s.work() / "files" / "second.pdf";
    const fs::path label_file = s.work() / "files" / "people.sav";
    const fs::path empty_pdf = s.work() / "files" / "empty-name.pdf",
                   refused_pdf = s.work() / "files" / "refused-name.pdf";
    const std::string qr_text = "ZELMARK QR 2024";
    Sheet sheet;
    std::string gone_bad;
    run_guarded(s, "whole_job", [&] {
        s.start();
        cancel_startup_wizard(s);
        sheet = new_label(s);
        EXPECT_EQ(sheet.printer, "PDF file");
        EXPECT_EQ(sheet.paper, "A4");
        EXPECT_EQ(sheet.rows, 5);
        EXPECT_EQ(sheet.columns, 2);
        ASSERT_GT(sheet.width_mm, 0);
        ASSERT_GT(sheet.height_mm, 0);
        const LabelOnScreen label = s.label_on_screen(sheet.width_mm, sheet.height_mm);

        // A Code 128 of the Code field; the label has no database yet: "Database setup" runs the
        // database wizard, then the Database set dialog shows what it made.
        const QRect code = draw(s, {"Draw", "Barcode", "Code128"}, label.at(5, 16), label.rect);
        open_properties(s, code.center());
        {
            // The Barcode page's size box takes a width typed, the density following, and Up to
            // the next module size; the width typed back as it was.
            const Widget size = control(s, kSize, "QLineEdit");
            const QString density = control(s, kDensity).text, was = size.text;
            s.click(size);
            s.key("a", {"Control_L"});
            s.input().type("0.3");
            s.wait(
                [&](const Snapshot& n) {
                    const Widget* d = n.modal() ? n.modal()->by_cid(kDensity) : nullptr;
                    return n.widget(size.id) && n.widget(size.id)->text == "0.3" && d && d->text != density;
                },
                "the width typed into the size box, and its density");
            s.key("Up");
            // The "PDF file" printer's dots: 0.339 mm is nearest 0.3, the next size up 0.423 mm.
            s.wait([&](const Snapshot& n) { return n.widget(size.id) && n.widget(size.id)->text == "0.423 mm"; },
                   "Up to the next module size");
            s.key("a", {"Control_L"});
            s.input().type(was);
            s.wait([&](const Snapshot& n) { return n.widget(size.id) && n.widget(size.id)->text == was; },
                   "the width typed back");
        }
        show_tab(s, "Datasource");
        s.choose(control(s, kSourceKind, "QComboBox"), "Database field");
        press(s, kDatabaseSetup);
        add_csv_database(s, csv);
        press(s, "OK");
        s.wait(
            [](const Snapshot& n) {
                return n.modal() && n.modal()->find([](const Widget& w) { return w.is("QTabBar"); });
            },
            "the property sheet again");
        {
            const Widget fields = control(s, kFieldName, "QComboBox");
            s.choose(fields, field_entry(fields, "Code"));
            EXPECT_EQ(control(s, kSampleData).text.toStdString(), records[0].code);
        }
        press(s, "OK");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");

        // The text: "Name: " and the Name field, as two sub-strings of the advanced data page.
        const QRect text = draw(s, {"Draw", "Text"}, label.at(22, 6), label.rect);
        open_properties(s, text.center());
        show_tab(s, "Datasource");
        press(s, kAdvance);
        {
            const Widget list = control(s, kSubstrings);
            if (list.rows().size() != 1) throw Failure("a new text has one sub-string: " + list.describe());
            s.click_at(list.rows()[0].rect.center());
            s.type_into(control(s, kScreenData, "QLineEdit"), "Name: ");
            // "New" puts an empty sub-string before the chosen one; its kind is chosen next, then
            // "Down" puts it after "Name: ".
            press(s, kNewSubstring);
            s.wait([&](const Snapshot& n) { return n.widget(list.id) && n.widget(list.id)->rows().size() == 2; },
                   "a second sub-string");
            s.choose(control(s, kSubstringKind, "QComboBox"), "Database field");
            const Widget fields = control(s, kFieldName, "QComboBox");
            s.choose(fields, field_entry(fields, "Name"));
            EXPECT_EQ(control(s, kSampleData).text.toStdString(), records[0].name)
                << "the first record's name, read as UTF-8";
            press(s, kDown);
            s.wait(
                [&](const Snapshot& n) { return n.widget(list.id) && n.widget(list.id)->rows()[0].text == "Name: "; },
                "the field's sub-string to go after \"Name: \"");
            EXPECT_EQ(control(s, kTotal).text.toStdString(), "Name: " + records[0].name);
        }
        press(s, "OK");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");

        // A Code 128 counting from 1000, one step a label.
        const QRect counter = draw(s, {"Draw", "Barcode", "Code128"}, label.at(5, 32), label.rect);
        open_properties(s, counter.center());
        show_tab(s, "Datasource");
        s.type_into(control(s, kScreenData, "QLineEdit"), "1000");
        press(s, kMoreOptions);
        {
            // The counter's options are a window of their own beside the sheet.
            const Window options = titled_window(s, "More Data Source Options");
            const Widget* serialize = options.by_cid(kSerialize, "QCheckBox");
            if (!serialize) throw Failure("the options have no \"Serialize\"");
            if (!serialize->checked) s.click(*serialize);
            s.wait([&](const Snapshot& n) { return n.widget(serialize->id) && n.widget(serialize->id)->checked; },
                   "\"Serialize\" to be checked");
            const Widget* close = options.find([](const Widget& w) { return w.button && w.shown() == "Close"; });
            if (!close) throw Failure("the options have no Close button");
            s.click_button(*close);
            s.wait([&](const Snapshot& n) { return !n.window(options.id); }, "the options to close");
        }
        press(s, "OK");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");

        // A QR code of fixed data.
        const QRect qr = draw(s, {"Draw", "Barcode", "QrCode"}, label.at(62, 14), label.rect);
        // Where it is on the label, in millimetres.
        const Part qr_box{
            (qr.left() - label.rect.left()) / label.px_per_mm_x, (qr.top() - label.rect.top()) / label.px_per_mm_y,
            (qr.right() - label.rect.left()) / label.px_per_mm_x, (qr.bottom() - label.rect.top()) / label.px_per_mm_y};
        open_properties(s, qr.center());
        show_tab(s, "Datasource");
        s.type_into(control(s, kScreenData, "QLineEdit"), QString::fromStdString(qr_text));
        press(s, "OK");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");

        print_to_pdf(s, first_pdf);
        EXPECT_EQ(testsupport::pdf_pages(first_pdf), 3);
        for (int dpi : {300, 600}) check_labels(first_pdf, sheet, records, dpi, qr_text);
        if (::testing::Test::HasFailure())
            fs::copy_file(first_pdf, output_folder() / "whole_job.pdf", fs::copy_options::overwrite_existing);

        // Saved, closed, opened again and printed again.
        s.menu({"File", "Save"});
        s.answer_file_dialog(label_file);
        s.wait([&](const Snapshot& n) { return !n.modal() && fs::exists(label_file); }, "the label file");
        s.menu({"File", "Close"});
        s.wait(
            [](const Snapshot& n) {
                return !n.modal() && n.main() && !n.main()->find([](const Widget& w) { return w.is("QMdiSubWindow"); });
            },
            "the label to close");
        s.menu({"File", "Open..."});
        s.answer_file_dialog(label_file);
        s.wait(
            [](const Snapshot& n) {
                return !n.modal() && n.main() && n.main()->find([](const Widget& w) { return w.is("QMdiSubWindow"); });
            },
            "the label to open again");
        print_to_pdf(s, second_pdf);
        EXPECT_EQ(testsupport::pdf_pages(second_pdf), 3);
        const std::vector<QImage> first = testsupport::render_pages(first_pdf, 300),
                                  second = testsupport::render_pages(second_pdf, 300);
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i)
            EXPECT_TRUE(first[i] == second[i]) << "page " << i + 1 << " differs";

        // The QR code bound to the name, and the file cut to three records, the second without a
        // name: every label prints, label 2 with no symbol of the name and no message.
        const LabelOnScreen reopened = s.label_on_screen(sheet.width_mm, sheet.height_mm);
        open_properties(s, reopened.at((qr_box.left + qr_box.right) / 2, (qr_box.top + qr_box.bottom) / 2));
        show_tab(s, "Datasource");
        s.choose(control(s, kSourceKind, "QComboBox"), "Database field");
        {
            const Widget fields = control(s, kFieldName, "QComboBox");
            s.choose(fields, field_entry(fields, "Name"));
        }
        press(s, "OK");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");
        testsupport::write_file(csv, "Id,Name,Code\n1,Alpha,ZM-1\n2,,ZM-2\n3,Gamma,ZM-3\n");
        EXPECT_EQ(print_with_ctrl_p(s, empty_pdf, false), "") << "a message for an empty name";
        check_three_labels(empty_pdf, sheet, qr_box, false);
        // A name of 3,000 bytes there, more than any QR code holds: the same labels, label 2 with
        // the invalid mark, and the job's end names it.
        testsupport::write_file(csv,
                                "Id,Name,Code\n1,Alpha,ZM-1\n2," + std::string(3000, 'z') + ",ZM-2\n3,Gamma,ZM-3\n");
        EXPECT_EQ(print_with_ctrl_p(s, refused_pdf, true),
                  "Label 2 has a barcode that cannot be encoded.\nLabel 2: the QR Code cannot be encoded.\n"
                  "The data is too long for the symbol");
        check_three_labels(refused_pdf, sheet, qr_box, true);
        // The file gone bad 80 KB in, past what the reader judges it by at open: Ctrl+P opens no
        // Print dialog; its box says there is nothing to print and the file's reason.
        testsupport::write_file(csv, testsupport::list_going_bad(3600, 3500, "Id,Name,Code"));
        s.key("p", {"Control_L"});
        gone_bad = answer_message(s, "the box of Ctrl+P on the file gone bad");
        save_label(s, label_file);

        s.menu({"File", "Exit"});
        const std::optional<int> status = s.wait_exit(60s);
        ASSERT_TRUE(status.has_value()) << "the program did not end after File > Exit";
        EXPECT_EQ(*status, 0) << s.log();
    });
    // The box of the file gone bad carries the reader's own reason.
    zelfeed::TextRecords reader(",");
    std::string_view record;
    std::vector<std::string_view> values;
    if (reader.open(csv.string()))
        while (reader.next(record, values)) {}
    EXPECT_FALSE(reader.failure().empty());
    EXPECT_EQ(gone_bad, "There are no records to print.\n" + csv.string() + ": " + reader.failure());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    std::cout << "the whole job took " << seconds.count() << " s" << std::endl;
    RecordProperty("seconds", static_cast<int>(seconds.count()));
}
