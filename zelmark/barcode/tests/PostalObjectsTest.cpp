// The POSTNET and 4-state postal objects: filters, module counts, metrics and selection marks.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/CDC.h"
#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode/CBarcode_JP4SCC.h"
#include "zelmark/barcode/CBarcode_KIX4SCC.h"

using namespace zelmark;

namespace {

// The format applies to CBarcode_AP4SCC alone. The if constexpr drops the assignment for the other
// classes, which then need no format member to compile; a format passed for them is ignored.
template <class T> std::unique_ptr<CBarcodeBase> postal_make(int format = 0) {
    auto o = std::make_unique<T>();
    o->reference_scale = 1.0;
    if constexpr (std::is_same_v<T, CBarcode_AP4SCC>) o->format = format;
    return o;
}

// A function without parameters, so its address fits the factory type in the tables. A pointer to
// postal_make would still require the int, as default arguments do not pass through pointers,
// hence the lambdas in the Australia Post rows.
template <class T> std::unique_ptr<CBarcodeBase> plain() { return postal_make<T>(); }

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

} // namespace

// POSTNET pads with zeros to the next of 5, 9 or 11 digits, so 6 digits become 9. Japan Post fills
// 20 places, a capital taking two and a digit, hyphen or blank one: "12B" uses 4 and gets 16
// blanks, and after 19 digits a letter no longer fits, so a blank closes the text. Australia Post
// takes its sorting code from the first 8 characters only, so "12a45678" yields seven digits and a
// blank, and customer data follows from the ninth character on.
TEST(PostalFilters, EncodableTextOfEachCode) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        std::string data, expected;
    } cases[] = {
        {"POSTNET drops the hyphen", plain<CBarcode_PostNet>, "12-345", "12345"},
        {"POSTNET empty", plain<CBarcode_PostNet>, "", "00000"},
        {"POSTNET 4 digits", plain<CBarcode_PostNet>, "1234", "01234"},
        {"POSTNET 6 digits", plain<CBarcode_PostNet>, "123456", "000123456"},
        {"POSTNET 8 digits", plain<CBarcode_PostNet>, "12345678", "012345678"},
        {"POSTNET 9 digits", plain<CBarcode_PostNet>, "123456789", "123456789"},
        {"POSTNET 10 digits", plain<CBarcode_PostNet>, "1234567890", "01234567890"},
        {"POSTNET 11 digits", plain<CBarcode_PostNet>, "12345678901", "12345678901"},
        {"POSTNET 12 digits keep the first 11", plain<CBarcode_PostNet>, "123456789012", "12345678901"},
        {"POSTNET letters only", plain<CBarcode_PostNet>, "ZIP", "00000"},
        {"Royal Mail drops lower case", plain<CBarcode_RM4SCC>, "ab12CD", "00012CD"},
        {"Royal Mail 7 stay", plain<CBarcode_RM4SCC>, "SN34RD1", "SN34RD1"},
        {"Royal Mail 12 stay", plain<CBarcode_RM4SCC>, "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        {"Royal Mail 14: first 11 and the last", plain<CBarcode_RM4SCC>, "ABCDEFGHIJKLMN", "ABCDEFGHIJKN"},
        {"Royal Mail blanks and symbols dropped", plain<CBarcode_RM4SCC>, "SN3 4RD-1A", "SN34RD1A"},
        {"KIX both cases", plain<CBarcode_KIX4SCC>, "2500gg30250", "2500gg30250"},
        {"KIX pads to 6", plain<CBarcode_KIX4SCC>, "ab", "0000ab"},
        {"KIX 20 keep the first 18", plain<CBarcode_KIX4SCC>, "ABCDEFGHIJ1234567890", "ABCDEFGHIJ12345678"},
        {"KIX drops blanks", plain<CBarcode_KIX4SCC>, "1231 FA", "1231FA"},
        {"Japan Post default", plain<CBarcode_JP4SCC>, "12345678", "12345678" + blanks(12)},
        {"Japan Post hyphen", plain<CBarcode_JP4SCC>, "12-3", "12-3" + blanks(16)},
        {"Japan Post eleven capitals take ten", plain<CBarcode_JP4SCC>, "ABCDEFGHIJK", "ABCDEFGHIJ"},
        {"Japan Post 19 digits and a letter", plain<CBarcode_JP4SCC>, "1234567890123456789A", "1234567890123456789 "},
        {"Japan Post a letter that does not fit ends the text", plain<CBarcode_JP4SCC>, "123456789012345678-A9",
         "123456789012345678- "},
        {"Japan Post lower case dropped", plain<CBarcode_JP4SCC>, "1a2B", "12B" + blanks(16)},
        {"Japan Post 20 digits", plain<CBarcode_JP4SCC>, "123456789012345678901", "12345678901234567890"},
        {"Australia Post standard", [] { return postal_make<CBarcode_AP4SCC>(0); }, "123456789", "12345678"},
        {"Australia Post standard short", [] { return postal_make<CBarcode_AP4SCC>(0); }, "1234", "1234" + blanks(4)},
        {"Australia Post only digits of the first 8", [] { return postal_make<CBarcode_AP4SCC>(0); }, "12a45678",
         "1245678 "},
        {"Australia Post reply paid", [] { return postal_make<CBarcode_AP4SCC>(3); }, "56439111ABC", "56439111"},
        {"Australia Post format 4", [] { return postal_make<CBarcode_AP4SCC>(4); }, "12345678", "12345678"},
        {"Australia Post customer 2 text", [] { return postal_make<CBarcode_AP4SCC>(1); }, "12345678ABC#1",
         "12345678ABC#1"},
        {"Australia Post customer 2 short sorting code", [] { return postal_make<CBarcode_AP4SCC>(1); }, "1234x",
         "1234" + blanks(4)},
        {"Australia Post customer 2 at most 8", [] { return postal_make<CBarcode_AP4SCC>(1); }, "12345678a!b c#12345",
         "12345678ab c#123"},
        {"Australia Post customer 3 at most 15", [] { return postal_make<CBarcode_AP4SCC>(2); },
         "1234567812345678901234567890", "12345678123456789012345"},
        {"Australia Post unknown format", [] { return postal_make<CBarcode_AP4SCC>(5); }, "12345678", ""},
    };
    for (const Case& c : cases) {
        auto o = c.make();
        o->layout.data_text = c.data;
        // The old text must be replaced in every case. The unknown format depends on this: it
        // expects an empty result, which a filter that wrote nothing could otherwise leave by
        // chance.
        o->layout.encodable_text = "stale";
        EXPECT_EQ(o->filter_data(), 0);
        EXPECT_EQ(o->layout.encodable_text, c.expected) << c.what;
    }
}

// The counts follow from the filtered length n: POSTNET has 10n + 3 modules, Royal Mail 8n + 3 and
// KIX 8n. The symbol width adds 10 modules for POSTNET and 8 for Royal Mail, and nothing for the
// others. Japan Post stays at 133 because its text is always filled up.
TEST(PostalCounts, ModuleCountsAndSymbolWidths) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        std::string data;
        int modules;       // get_module_count of the filtered text
        int width_modules; // the symbol width in module widths
    } cases[] = {
        {"POSTNET 5 digits", plain<CBarcode_PostNet>, "12345", 53, 63},
        {"POSTNET 11 digits", plain<CBarcode_PostNet>, "12345678901", 113, 123},
        {"Royal Mail 8", plain<CBarcode_RM4SCC>, "12345678", 67, 75},
        {"Royal Mail 7", plain<CBarcode_RM4SCC>, "1", 59, 67},
        {"KIX 11", plain<CBarcode_KIX4SCC>, "2500GG30250", 88, 88},
        {"KIX 6", plain<CBarcode_KIX4SCC>, "1", 48, 48},
        {"Japan Post", plain<CBarcode_JP4SCC>, "12-3", 133, 133},
        {"Australia Post standard", [] { return postal_make<CBarcode_AP4SCC>(0); }, "12345678", 73, 73},
        {"Australia Post customer 2", [] { return postal_make<CBarcode_AP4SCC>(1); }, "12345678", 103, 103},
        {"Australia Post customer 3", [] { return postal_make<CBarcode_AP4SCC>(2); }, "12345678", 133, 133},
        {"Australia Post reply paid", [] { return postal_make<CBarcode_AP4SCC>(3); }, "12345678", 73, 73},
        {"Australia Post format 4", [] { return postal_make<CBarcode_AP4SCC>(4); }, "12345678", 73, 73},
        {"Australia Post unknown format", [] { return postal_make<CBarcode_AP4SCC>(7); }, "12345678", 0, 0},
    };
    for (const Case& c : cases) {
        auto o = c.make();
        o->layout.data_text = c.data;
        // Must come before the count, which uses the filtered text: Royal Mail data "1" is first
        // padded to seven characters and so gives 8 x 7 + 3 = 59 modules.
        o->filter_data();
        EXPECT_EQ(o->get_module_count(), c.modules) << c.what;
        o->narrow_width_mm = 0.2; // two view units at zoom 1
        o->update_metrics(1.0);
        EXPECT_EQ(o->layout.measures.symbol_width, 2 * c.width_modules) << c.what;
    }
}

TEST(PostalMetrics, HeightsAndWidthsAtAZoom) {
    CBarcode_RM4SCC rm;
    rm.reference_scale = 2.0; // the postal metrics use the zoom alone
    rm.bar_height_mm = 5.1;
    rm.narrow_width_mm = 51.0 / 88;
    rm.readable_h_offset_mm = 1.25;
    rm.readable_v_offset_mm = -0.37;
    rm.layout.data_text = "12345678";
    // The symbol width depends on the number of filtered characters, so the filter runs before
    // update_metrics.
    rm.filter_data();
    // Values are cut, not rounded. The module 51 / 88 mm is 5.79545 units and keeps three
    // decimals, 5.795. The offsets are cut towards zero, 12.5 to 12 and -3.7 to -3, where rounding
    // down would give -4.
    rm.update_metrics(1.0);
    EXPECT_EQ(rm.layout.measures.bar_height, 51);
    EXPECT_DOUBLE_EQ(rm.ascender_height_mm, 5.1 * 0.627);
    EXPECT_DOUBLE_EQ(rm.tracker_height_mm, 5.1 * 0.255);
    EXPECT_EQ(rm.ascender_height(), 31); // 31.977
    EXPECT_EQ(rm.tracker_height(), 13);  // 13.005
    EXPECT_DOUBLE_EQ(rm.layout.measures.narrow_width, 5.795);
    EXPECT_EQ(rm.layout.measures.symbol_width, 434); // 75 x 5.795 = 434.6
    EXPECT_EQ(rm.layout.measures.readable_h_offset, 12);
    EXPECT_EQ(rm.layout.measures.readable_v_offset, -3);

    // The heights are cut after the zoom is applied: 31.977 x 0.5 = 15.99 gives 15 and 13.005 x
    // 0.5 = 6.50 gives 6. The module becomes 2.8977, cut to 2.897 and not half of the earlier
    // 5.795.
    rm.update_metrics(0.5);
    EXPECT_EQ(rm.layout.measures.bar_height, 25);
    EXPECT_EQ(rm.ascender_height(), 15);
    EXPECT_EQ(rm.tracker_height(), 6);
    EXPECT_DOUBLE_EQ(rm.layout.measures.narrow_width, 2.897);

    // POSTNET keeps thousandths; Australia Post keeps the whole module width.
    CBarcode_PostNet pn;
    pn.reference_scale = 1.0;
    pn.bar_height_mm = 3.17;
    pn.narrow_width_mm = 317.0 / 630;
    pn.layout.data_text = "12345";
    pn.filter_data();
    // 317 / 630 mm is 5.03175 units. Cut to 5.031, the 63 modules make 316.95 and so 316, while
    // the uncut width would come to about 317.
    pn.update_metrics(1.0);
    EXPECT_EQ(pn.layout.measures.bar_height, 31);
    EXPECT_DOUBLE_EQ(pn.layout.measures.narrow_width, 5.031);
    EXPECT_EQ(pn.layout.measures.symbol_width, 316); // 63 x 5.031 = 316.95

    CBarcode_AP4SCC ap;
    ap.reference_scale = 1.0;
    ap.bar_height_mm = 5.1;
    ap.narrow_width_mm = 317.0 / 630;
    ap.layout.data_text = "12345678";
    ap.filter_data();
    ap.update_metrics(1.0);
    // The same millimetre width as for POSTNET, here without the cut. The symbol width below would
    // be 367 either way, so this line is the one that tells the two rules apart.
    EXPECT_DOUBLE_EQ(ap.layout.measures.narrow_width, 10 * (317.0 / 630) * 1.0);
    EXPECT_EQ(ap.layout.measures.symbol_width, 367); // 73 x 5.0317 = 367.3
    EXPECT_EQ(ap.ascender_height(), 31);
}

TEST(PostalMarks, CornerLockMarksCornersLikeEdges) {
    for (int lock : {0, 1}) {
        CBarcode_KIX4SCC o;
        o.reference_scale = 1.0;
        o.layout.origin.x = 100;
        o.layout.origin.y = 100;
        // With the readable text hidden, no digits are drawn into the image and the marks stay
        // close to the bars.
        o.readable_hidden = 1;
        o.narrow_width_mm = 0.5;
        o.bar_height_mm = 5.0;
        o.corner_lock = lock;
        o.layout.data_text = "123456";
        o.filter_data();
        // The order matters: the filter settles the length, the metrics turn it into sizes, and
        // the handles are placed from those sizes. Six characters give 48 modules of 5 units, so
        // the bars are 240 x 50 units and the marks fit inside the 500 x 300 image.
        o.update_metrics(1.0);
        o.update_handles(1.0, 0);
        QImage image(500, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        platform::CDC dc;
        ASSERT_TRUE(dc.AttachImage(&image));
        o.draw_marks(&dc, 1.0, platform::CRect(0, 0, 0, 0), CViewServices::none());
        dc.DeleteDC();
        const QRgb white = qRgb(255, 255, 255);
        // Inside a mark: white for edge marks, the handle colour for corners without the lock.
        for (int h : {1, 3, 7, 9}) {
            // Reads one pixel off the mark's own point, inside its frame. Comparing two truth
            // values covers both passes of the loop: white is required with the lock and forbidden
            // without it.
            const platform::CPoint m = o.mark(h);
            EXPECT_EQ(image.pixel(m.x + 1, m.y + 1) == white, lock == 1) << h << " lock " << lock;
        }
        for (int h : {2, 4, 6, 8}) {
            const platform::CPoint m = o.mark(h);
            EXPECT_EQ(image.pixel(m.x + 1, m.y + 1), white) << h;
            // A white inside looks just like the background, so the check above would also pass if
            // no mark were drawn. The coloured frame four pixels to the left shows that one is
            // there.
            EXPECT_NE(image.pixel(m.x - 4, m.y), white) << h; // the mark's frame
        }
    }
}
