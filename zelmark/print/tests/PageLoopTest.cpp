// The page loop on a recording page: which label of the job goes into which cell for every start
// corner and direction, the order of copies, serial numbers and records, page counts, the
// print-control list each label gets, and stepping on from the last label placed.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <map>
#include <tuple>

#include "tests/common/PrintJobOf.h"
#include "tests/common/PrintTestSupport.h"
#include "zelmark/print/CPrintPage.h"

using namespace zelmark;
using printtest::Environment;
using printtest::Label;

namespace {

struct Placed {
    int page, x, y, k, flag, count, record, serial, copy, preview_start;
};

// A job that records each label instead of rendering it.
class RecordingJob : public CPrintJob {
public:
    using CPrintJob::CPrintJob;
    void RenderLabelForPrint(CPrintPage* page, CPrint_ControlInfo* list, int, int, zelfeed::CAllDataBase_SQLite*,
                             CPrintInfo* info) override {
        const CPrint_info* p = list->get_at(0);
        placed.push_back({info->m_nCurPage, page->GetViewportOrg().x, page->GetViewportOrg().y, p ? p->label_index : 0,
                          list->flag, list->get_count(), record_counter, serial_counter, copy_counter,
                          p ? p->preview_start : -1});
    }
    std::vector<Placed> placed;
};

class NullPage : public CPrintPage {
public:
    int dpi() const override { return 300; }
    bool draw_label(int, int, const QImage&, bool) override { return true; }
};

struct LoopFixture : ::testing::Test {
    LoopFixture() : label(env) {
        job = new RecordingJob(testsupport::document_of(label.view), testsupport::canvas_geometry(), &label.host);
        label.job.reset(job);
        label.layout(60, 40, 2, 3, 20, 20);
    }
    // Prepares a run of `records` records and gives the pages' placements.
    std::vector<Placed> run(int records, int serialized = 1, int copies = 1, std::vector<int> pages = {}) {
        label.doc.paper_format.printer.serialized_count = serialized;
        label.doc.paper_format.printer.identical_copies = copies;
        job->record_count = records;
        job->placed.clear();
        info = CPrintInfo();
        if (!job->OnPreparePrinting(&info)) return {};
        if (pages.empty())
            for (int p = 1; p <= info.GetMaxPage(); ++p) pages.push_back(p);
        NullPage page;
        for (int p : pages) {
            info.m_nCurPage = p;
            job->OnPrint(&page, &info);
        }
        return job->placed;
    }
    Environment env;
    Label label;
    RecordingJob* job;
    CPrintInfo info;
};

// The table of the label index of cell (r, c) of a page of R x C, base excluded.
int order(int corner, int direction, int r, int c, int R, int C) {
    const int row = corner >= 2 ? R - 1 - r : r;
    const int col = corner == 1 || corner == 3 ? C - 1 - c : c;
    return direction == 0 ? row * C + col : col * R + row;
}

TEST_F(LoopFixture, CellsTakeLabelsByStartCornerAndDirection) {
    for (int corner = 0; corner < 4; ++corner)
        for (int direction = 0; direction < 2; ++direction) {
            label.doc.paper_format.start_corner = corner;
            label.doc.paper_format.direction = direction;
            const std::vector<Placed> placed = run(7);
            ASSERT_EQ(info.GetMaxPage(), 2);
            // Every label once; the cells without a label stay empty.
            ASSERT_EQ(placed.size(), 7u) << corner << direction;
            std::map<int, std::pair<int, int>> cell_of; // label -> (row, column) on its page
            for (const Placed& p : placed) {
                const int c = (p.x * 25.4 / 300 + 0.5) / 20, r = (p.y * 25.4 / 300 + 0.5) / 20;
                EXPECT_EQ(p.x, static_cast<int>(300 * c * 20 / 25.4));
                EXPECT_EQ(p.y, static_cast<int>(300 * r * 20 / 25.4));
                EXPECT_EQ(p.k, (p.page - 1) * 6 + order(corner, direction, r, c, 2, 3)) << corner << direction;
                cell_of[p.k] = {r, c};
            }
            EXPECT_EQ(cell_of.size(), 7u);
        }
    // The example: "RightBottom", "Vertical": cell (0, 0) label 5, cell (1, 2) label 0, page 2 cell
    // (1, 2) label 6 and nothing else.
    label.doc.paper_format.start_corner = 3;
    label.doc.paper_format.direction = 1;
    const std::vector<Placed> placed = run(7);
    auto at = [&](int page, int r, int c) {
        for (const Placed& p : placed)
            if (p.page == page && p.x == static_cast<int>(300 * c * 20 / 25.4) &&
                p.y == static_cast<int>(300 * r * 20 / 25.4))
                return p.k;
        return -1;
    };
    EXPECT_EQ(at(1, 0, 0), 5);
    EXPECT_EQ(at(1, 1, 2), 0);
    EXPECT_EQ(at(2, 1, 2), 6);
    EXPECT_EQ(std::count_if(placed.begin(), placed.end(), [](const Placed& p) { return p.page == 2; }), 1);

    // A corner or direction out of range counts as the first.
    label.doc.paper_format.start_corner = 7;
    label.doc.paper_format.direction = -1;
    const std::vector<Placed> odd = run(6);
    for (const Placed& p : odd) EXPECT_EQ(p.k, order(0, 0, p.y > 0, (p.x * 25.4 / 300 + 0.5) / 20, 2, 3));
}

TEST_F(LoopFixture, CopiesThenSerialNumbersThenRecords) {
    label.layout(200, 200, 1, 12, 10, 10);
    const std::vector<Placed> placed = run(2, 3, 2);
    ASSERT_EQ(placed.size(), 12u);
    std::vector<std::tuple<int, int, int>> got;
    for (const Placed& p : placed) got.emplace_back(p.record, p.serial, p.copy);
    const std::vector<std::tuple<int, int, int>> expected = {
        {1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 2, 2}, {1, 3, 1}, {1, 3, 2},
        {2, 1, 1}, {2, 1, 2}, {2, 2, 1}, {2, 2, 2}, {2, 3, 1}, {2, 3, 2},
    };
    EXPECT_EQ(got, expected);
    // Label 0 with an empty list flagged 1; every other label one record, flag 0, with the
    // counters and the job's counts; only the first cell after the Preview command sees the flag.
    EXPECT_EQ(placed[0].count, 0);
    EXPECT_EQ(placed[0].flag, 1);
    for (std::size_t i = 1; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].count, 1);
        EXPECT_EQ(placed[i].flag, 0);
        EXPECT_EQ(placed[i].k, static_cast<int>(i));
        EXPECT_EQ(placed[i].preview_start, 0);
    }
    job->preview_start = 1;
    const std::vector<Placed> again = run(2, 3, 2);
    EXPECT_EQ(again[1].preview_start, 0);
    EXPECT_EQ(job->preview_start, 0);
}

TEST_F(LoopFixture, PageCountsAtTheBoundaries) {
    struct Case {
        int records, serialized, copies, pages;
    };
    for (const Case& c : {Case{6, 1, 1, 1}, {7, 1, 1, 2}, {1, 3, 2, 1}, {1, 7, 1, 2}, {12, 1, 1, 2}, {13, 1, 1, 3}}) {
        run(c.records, c.serialized, c.copies);
        EXPECT_EQ(info.GetMaxPage(), c.pages) << c.records << "x" << c.serialized << "x" << c.copies;
        EXPECT_EQ(job->total_labels, c.records * c.serialized * c.copies);
    }
    // A layout without cells prints nothing.
    label.doc.paper_format.rows = 0;
    EXPECT_TRUE(run(3).empty());
}

TEST_F(LoopFixture, PagesInAnyOrderGiveTheSameLabels) {
    label.doc.paper_format.start_corner = 3;
    const std::vector<Placed> forward = run(5, 2, 2);
    // Back and forth, as a preview pages: the counters of each label are the same.
    const std::vector<Placed> mixed = run(5, 2, 2, {4, 1, 3, 2, 4});
    std::map<int, std::tuple<int, int, int>> by_label;
    for (const Placed& p : forward) by_label[p.k] = {p.record, p.serial, p.copy};
    for (const Placed& p : mixed) EXPECT_EQ((std::tuple{p.record, p.serial, p.copy}), by_label.at(p.k)) << p.k;
    EXPECT_EQ(job->positioned_label(), 18);
}

// The largest job a job's label numbers allow, 2 records x 51,491 serial numbers x 20,853 copies
// on a sheet of 2 x 5: its last page has cells numbered past INT_MAX. Only that page is placed,
// straight away: its six labels, the last with the last record, serial number and copy.
TEST_F(LoopFixture, LastPageOfTheLargestJob) {
    label.layout(210, 297, 5, 2, 100, 55);
    const std::vector<Placed> placed = run(2, 51491, 20853, {214748365});
    EXPECT_EQ(job->total_labels, 2147483646);
    EXPECT_EQ(info.GetMaxPage(), 214748365);
    ASSERT_EQ(placed.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(placed[i].k, 2147483640 + i);
    EXPECT_EQ((std::tuple{placed[5].record, placed[5].serial, placed[5].copy}), (std::tuple{2, 51491, 20853}));
    // Label 2,147,483,640 is copy 20,848 of serial number 51,491 of record 2.
    EXPECT_EQ((std::tuple{placed[0].record, placed[0].serial, placed[0].copy}), (std::tuple{2, 51491, 20848}));
    EXPECT_TRUE(env.texts().empty());
}

TEST_F(LoopFixture, StoredSettingsLongerThanTheDriversDoNotOverrunIt) {
    CPrinter_setting& printer = label.doc.paper_format.printer;
    ASSERT_EQ(printer.printer_name, "Office");
    std::vector<std::uint8_t> big(4000, 0x5A);
    std::copy_n(printer.devmode.data(), printer.devmode.size(), big.data());
    printer.devmode = platform::DevMode(std::move(big));
    run(1);
    EXPECT_EQ(info.devmode.size(), platform::DevMode::kPublicSize);
    EXPECT_EQ(info.devmode.device_name(), "Office");
    EXPECT_EQ(job->placed.size(), 1u);
    // Without stored settings nothing can be printed.
    printer.devmode = platform::DevMode();
    EXPECT_TRUE(run(1).empty());
}

// A label picture goes on a printer's page where it belongs, stretched and turned, whether it is
// black and white, grey or in colour; a white one leaves the page as it was.
TEST(DevicePage, PlacesTheLabelPictureStretchedAndTurned) {
    QImage label(40, 20, QImage::Format_RGB32);
    auto paint = [&](QRgb grey_part) {
        label.fill(0xFFFFFFFFu);
        for (int y = 3; y < 9; ++y)
            for (int x = 5; x < 12; ++x) label.setPixel(x, y, 0xFF000000u);
        for (int y = 12; y < 15; ++y)
            for (int x = 25; x < 31; ++x) label.setPixel(x, y, grey_part);
    };
    for (const QRgb second : {0xFF000000u, 0xFF808080u, 0xFF3080C0u})
        for (const int scale : {1, 2})
            for (const bool turned : {false, true}) {
                paint(second);
                QImage page(200, 200, QImage::Format_RGB32);
                page.fill(0xFFFFFFFFu);
                {
                    QPainter painter(&page);
                    CDevicePage device(&painter, 300);
                    device.SetViewportOrg(30, 50);
                    ASSERT_TRUE(device.draw_label(40 * scale, 20 * scale, label, turned));
                }
                int wrong = 0;
                for (int y = 0; y < page.height(); ++y)
                    for (int x = 0; x < page.width(); ++x) {
                        int lx = (x - 30) / scale, ly = (y - 50) / scale;
                        if (turned) {
                            lx = (y - 50) / scale;
                            ly = 19 - (x - 30) / scale;
                        }
                        const bool inside = x >= 30 && y >= 50 && lx >= 0 && ly >= 0 && lx < 40 && ly < 20 &&
                                            (turned ? x < 30 + 20 * scale : x < 30 + 40 * scale);
                        const QRgb want = inside ? label.pixel(lx, ly) : 0xFFFFFFFFu;
                        if (qGray(page.pixel(x, y)) != qGray(want)) ++wrong;
                    }
                EXPECT_EQ(wrong, 0) << std::hex << second << std::dec << " scale " << scale << " turned " << turned;
            }

    label.fill(0xFFFFFFFFu);
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(0xFF00FF00u);
    {
        QPainter painter(&page);
        CDevicePage device(&painter, 300);
        EXPECT_TRUE(device.draw_label(40, 20, label, false));
    }
    EXPECT_EQ(page.pixel(10, 10), 0xFF00FF00u);
}

} // namespace

// A black and white label goes into a PDF at one bit a pixel, not as a colour picture.
TEST(DevicePage, KeepsABlackAndWhiteLabelAtOneBitInAPdf) {
    testsupport::TempDir dir;
    const QString path = QString::fromStdString((dir / "label.pdf").string());
    QImage label(400, 200, QImage::Format_RGB32);
    label.fill(0xFFFFFFFFu);
    for (int y = 20; y < 180; ++y)
        for (int x = 30; x < 370; x += 6) label.setPixel(x, y, 0xFF000000u);
    {
        QPdfWriter pdf(path);
        pdf.setResolution(300);
        QPainter painter(&pdf);
        CDevicePage device(&painter, 300);
        ASSERT_TRUE(device.draw_label(400, 200, label, false));
    }
    const std::string bytes = testsupport::read_file(path.toStdString());
    EXPECT_NE(bytes.find("/BitsPerComponent 1"), std::string::npos);
    EXPECT_EQ(bytes.find("/BitsPerComponent 8"), std::string::npos);
}
