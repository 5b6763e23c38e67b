// The readable line: templates, the face substitutes, start and stop characters, the font size at
// a zoom and in dots, the colour modes, and the origin the export asks for.
#include <gtest/gtest.h>

#include "tests/common/ControllerTestSupport.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code128.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Telepen.h"

using namespace zelmark;
using ctrltest::Canvas;
using platform::CPoint;

namespace {

// A barcode object that records the readable texts it is asked to draw.
template <class T> struct Recording : T {
    // The override below is const, so the logs must be mutable for it to append to them. Both grow
    // by one entry per call, which makes texts[i] and points[i] belong to the same drawing.
    mutable std::vector<std::string> texts;
    mutable std::vector<CPoint> points;
    int draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int dots, double zoom, int dpi,
                           int* extra, double narrow) const override {
        texts.push_back(text);
        points.emplace_back(x, y);
        // The qualified call runs the real drawing of T instead of calling this override again.
        // The measures in the layout are therefore still taken, and the tests below can read them
        // after a drawing.
        return T::draw_readable_text(dc, text, x, y, dots, zoom, dpi, extra, narrow);
    }
};

// The controller fills in its defaults first, and the data and the module width are set after
// that; in the other order the defaults would overwrite them. The caller owns the object, which
// starts at (100, 100) with a reference scale of 1.
template <class T> std::unique_ptr<Recording<T>> recording(CCtrlBarcodeBase& controller, const std::string& data) {
    auto o = std::make_unique<Recording<T>>();
    controller.init_new_barcode(o.get(), nullptr, 100, 100, 1.0);
    o->data_sources.set_value_at(0, data);
    o->narrow_width_mm = 0.2;
    return o;
}

// The box of the pixels that are not white.
QRect painted(const QImage& image) {
    // A default QRect is empty and adds nothing to a union, so an all-white image gives an empty
    // box. QRect edges are inclusive: right() is the last painted column itself, not the one after
    // it.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// Each '?' takes one character of the text and the rest of the pattern is copied. Text left over
// is appended, as FGH is. Text that runs out part way ends the line there: "AB" gives "(A->B"
// without the literals that follow. Empty text is different, as it keeps all the literals. The two
// three-byte UTF-8 characters fill one '?' each, so the count goes by characters and not by bytes.
TEST(ReadableText, Templates) {
    struct T {
        std::string pattern, text, out;
    } cases[] = {
        {"(?->?-]?-]?]-?000111222333", "ABCDEFGH", "(A->B-]C-]D]-E000111222333FGH"},
        {"(?->?-]?-]?]-?000111222333", "AB", "(A->B"},
        {"(?->?-]?-]?]-?000111222333", "", "(->-]-]]-000111222333"},
        {"??"
         "-??",
         "1234", "12-34"},
        {"?-?", "\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD-\xE6\x96\x87"},
        {"", "AB", "AB"},
    };
    for (const T& t : cases) {
        // A string that is not empty at the start shows that the result is appended to it and does
        // not replace it.
        std::string out = "x";
        CCtrlBarcodeBase::apply_readable_template(&out, t.text, t.pattern);
        EXPECT_EQ(out, "x" + t.out) << t.pattern << " / " << t.text;
    }
}

// A known face returns 0 with a screen face and a width factor, 0.5 for the condensed and 2.0 for
// the expanded ones. The lookup is case-sensitive: the lower-case name returns 1, just as the
// unlisted Arial does.
TEST(ReadableText, FaceSubstitutes) {
    struct F {
        const char* face;
        int result;
        const char* screen;
        double factor;
    } cases[] = {
        {"Zadorev CG Triumvirate", 0, "Arial", 1.0},        {"Zadorev CG Triumvirate (Cond.)", 0, "Arial", 0.5},
        {"Zadorev CG Triumvirate (Exp.)", 0, "Arial", 2.0}, {"Zadorev Font 3 (Exp.)", 0, "Courier New", 2.0},
        {"Zadorev Font 6", 0, "Courier New", 1.0},          {"Zadorev OCR-B", 0, "OCR-B", 1.0},
        {"zadorev cg triumvirate", 1, "-", -1.0},           {"Arial", 1, "-", -1.0},
    };
    for (const F& f : cases) {
        // Values no substitute uses: when the result is 1 both must come back untouched.
        std::string screen = "-";
        double factor = -1.0;
        EXPECT_EQ(CCtrlBarcodeBase::map_readable_font(f.face, &screen, &factor), f.result) << f.face;
        EXPECT_EQ(screen, f.screen) << f.face;
        EXPECT_EQ(factor, f.factor) << f.face;
    }
}

TEST(ReadableText, ComposedLines) {
    CCtrlBarcode_Code39 code39;
    // A start or stop of 1 means that the characters come from the data. "*AB*" is then drawn
    // without its asterisks when they are not shown, and is not given a second pair when they are.
    // Lower-case letters, which Code 39 lacks, come out as 0.
    struct C {
        char start, stop;
        int show;
        std::string data, drawn;
    } cases[] = {
        {'*', '*', 1, "12345678", "*12345678*"},
        {'*', '*', 0, "12345678", "12345678"},
        {1, 1, 0, "*AB*", "AB"},
        {1, 1, 1, "abc", "*000*"},
        {1, 1, 1, "*AB*", "*AB*"},
    };
    for (const C& c : cases) {
        auto o = recording<CBarcode_Code39>(code39, c.data);
        o->start_char = c.start;
        o->stop_char = c.stop;
        o->readable_option2 = c.show;
        Canvas canvas(500, 300);
        code39.draw_barcode(&canvas.dc, o.get(), 1.0);
        // One drawing must ask for exactly one text; the assertion also guards the index on the
        // next line.
        ASSERT_EQ(o->texts.size(), 1u);
        EXPECT_EQ(o->texts[0], c.drawn) << c.data;
    }
    CCtrlBarcode_Telepen telepen;
    auto t = recording<CBarcode_Telepen>(telepen, "AB");
    // Letters need the ASCII mode, because the numeric mode takes digits. The line expected below
    // has the start '_' and the stop 'z' around the data, with no check character before the 'z'.
    t->numeric_mode = 0;
    t->readable_option1 = 1;
    t->readable_option2 = 1;
    Canvas canvas(600, 300);
    telepen.draw_barcode(&canvas.dc, t.get(), 1.0);
    EXPECT_EQ(t->texts.at(0), "_ABz");
    // The template when it is switched on.
    auto templated = recording<CBarcode_Code39>(code39, "ABCDEFGH");
    // No pattern is set here, so the object's default one applies, and it gives the same line as
    // the first case of the Templates test.
    templated->template_on = 1;
    code39.draw_barcode(&canvas.dc, templated.get(), 1.0);
    EXPECT_EQ(templated->texts.at(0), "(A->B-]C-]D]-E000111222333FGH");
    // Hidden: nothing drawn, the measured extent kept.
    templated->readable_hidden = 1;
    // A width no measuring is likely to give: if the hidden drawing measured the text again, 77
    // would be overwritten. The count of texts stays at 1 from the drawing before.
    templated->layout.measures.text_width = 77;
    code39.draw_barcode(&canvas.dc, templated.get(), 1.0);
    EXPECT_EQ(templated->texts.size(), 1u);
    EXPECT_EQ(templated->layout.measures.text_width, 77);
}

TEST(ReadableText, FontSizeAtZoomAndInDots) {
    CCtrlBarcode_Code128 controller;
    auto o = recording<CBarcode_Code128>(controller, "12345678");
    // With narrower bars the line would be shrunk to their width, and the character height checked
    // below would no longer be that of 12 points.
    o->narrow_width_mm = 0.5; // bars wider than the text
    Canvas canvas(600, 300);
    // A view unit is a tenth of a millimetre: 12 / 72 inch x 254 = 42.3, which becomes 42. In
    // print 12 / 72 x 300 gives the 50 dots.
    controller.draw_barcode(&canvas.dc, o.get(), 1.0);
    // 12 points at zoom 1 is a character height of 42 view units; at 300 dpi, 50 dots.
    EXPECT_EQ(o->layout.measures.font_height - o->layout.measures.font_internal_leading, 42);
    EXPECT_GT(o->layout.measures.text_width, 0);
    EXPECT_EQ(o->layout.measures.text_height, o->layout.measures.font_height);
    // The text stands centred under the bars, and the marks take it in.
    o->update_handles(1.0, 0);
    // The x handed to the text drawing is the middle of the bars, not the left edge of the text,
    // and y is the lower end of the bars.
    EXPECT_EQ(o->points.at(0), CPoint(100 + o->layout.measures.symbol_width / 2, 100 + o->layout.measures.bar_height));
    // The lowest mark leaves out the internal leading, although text_height above includes it.
    EXPECT_EQ(o->mark(8).y, 100 + o->layout.measures.bar_height + o->layout.measures.font_height -
                                o->layout.measures.font_internal_leading);
    Canvas print(1200, 600);
    controller.draw_object_print(&print.dc, o.get(), {0, 0}, 1.0, 300, nullptr, nullptr);
    // Printing draws the object's line in dots without changing its measures on the screen.
    EXPECT_EQ(o->layout.measures.font_height - o->layout.measures.font_internal_leading, 42);
    // One text from the screen drawing and one from the print.
    EXPECT_EQ(o->texts.size(), 2u);
}

// Text wider than its bars (12 points under a 0.2 mm module) is drawn smaller, within the bars'
// columns, on screen at several zooms and in printer dots; the first dark row is the bars' top and
// the rows equal to it their height, the text below them.
TEST(ReadableText, ShrinksToTheWidthOfItsBars) {
    CCtrlBarcode_Code128 controller;
    // The zoom 0.0 is no real zoom: it selects the print at 300 dpi in the branch below.
    for (const double zoom : {0.5, 1.0, 2.0, 0.0}) {
        SCOPED_TRACE(zoom > 0 ? "zoom " + std::to_string(zoom) : std::string("300 dpi"));
        // A new object for each pass keeps the measures of one zoom out of the next.
        auto o = recording<CBarcode_Code128>(controller, "12345678");
        Canvas canvas(900, 500);
        if (zoom > 0) controller.draw_barcode(&canvas.dc, o.get(), zoom);
        else controller.draw_object_print(&canvas.dc, o.get(), {0, 0}, 1.0, 300, nullptr, nullptr);
        const QImage& img = canvas.image;
        const int top = painted(img).top();
        int bars_left = -1, bars_right = -1;
        // The first dark column fixes bars_left once, while bars_right moves on to the last one.
        for (int x = 0; x < img.width(); ++x)
            if (canvas.dark(x, top)) bars_right = x, bars_left = bars_left < 0 ? x : bars_left;
        ASSERT_GE(bars_left, 0);
        int bottom = top;
        // Rows are compared over the whole width, so the first row where one column differs, be it
        // a gap or text, ends the bars.
        auto same_as_top = [&](int y) {
            for (int x = 0; x < img.width(); ++x)
                if (canvas.dark(x, y) != canvas.dark(x, top)) return false;
            return true;
        };
        while (bottom + 1 < img.height() && same_as_top(bottom + 1)) ++bottom;
        // The copy starts at column 0, so its x values can be compared directly with the bars'
        // columns; its y values count from the row below the bars.
        const QRect text = painted(img.copy(0, bottom + 1, img.width(), img.height() - bottom - 1));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_GE(text.left(), bars_left);
        EXPECT_LE(text.right(), bars_right);
        // A lower limit, so that a line shrunk far too much fails as well.
        EXPECT_GT(text.width(), (bars_right - bars_left) / 2);
    }
}

TEST(ReadableText, RotatedAndColoured) {
    CCtrlBarcode_Code128 controller;
    // At rotation 90 the text runs upwards: its painted box is taller than wide.
    auto o = recording<CBarcode_Code128>(controller, "WWWWWWWW");
    // Without bar height only the text leaves pixels, so the painted boxes are those of the text.
    // The mode that draws nothing depends on this too.
    o->bar_height_mm = 0.0;
    Canvas flat(800, 600);
    controller.draw_barcode(&flat.dc, o.get(), 1.0);
    const QRect across = painted(flat.image);
    o->rotation_degrees = 90;
    // This origin also fixes the window searched for colours further down, x 250 to 399 and y 300
    // to 399.
    o->layout.origin.x = o->layout.origin.y = 300;
    Canvas turned(800, 600);
    controller.draw_barcode(&turned.dc, o.get(), 1.0);
    const QRect up = painted(turned.image);
    EXPECT_GT(across.width(), across.height());
    EXPECT_GT(up.height(), up.width());

    // Colour modes: a filled background shows as a box; neither flag draws nothing.
    o->rotation_degrees = 0;
    // Colours are held as 0xBBGGRR, with red in the lowest byte, whereas qRgb takes red first.
    o->readable_font.back_color = 0x0000FF; // red
    o->readable_font.fore_color = 0x00FF00;
    struct M {
        int fill, outline, white_on_black, black_text;
        QRgb expect;
        bool drawn;
    } modes[] = {
        {0, 1, 0, 0, qRgb(0, 255, 0), true}, {1, 1, 0, 0, qRgb(255, 0, 0), true},
        {1, 0, 0, 0, qRgb(255, 0, 0), true}, {0, 0, 0, 0, 0, false},
        {0, 1, 1, 0, qRgb(0, 0, 0), true},   {1, 1, 0, 1, qRgb(0, 0, 0), true},
    };
    // Every pass sets all four flags, so the shared object carries nothing over from the mode
    // before.
    for (const M& m : modes) {
        o->fill = m.fill, o->outline = m.outline;
        o->readable_font.white_on_black = m.white_on_black;
        o->readable_font.readable_paint = m.black_text;
        Canvas canvas(800, 600);
        controller.draw_barcode(&canvas.dc, o.get(), 1.0);
        bool found = false;
        for (int y = 300; y < 400 && !found; ++y)
            for (int x = 250; x < 400 && !found; ++x) found = canvas.image.pixel(x, y) == m.expect;
        EXPECT_EQ(found, m.drawn) << m.fill << m.outline << m.white_on_black << m.black_text;
        if (!m.drawn) {
            EXPECT_TRUE(painted(canvas.image).isEmpty());
        }
    }
}

// The measures are set by hand, so the result depends on no font. Position 0 is below the bars
// (100 + 50 = 150) and 1 above them (100 - 40 = 60). Align 0 is left, 1 right (300 - 80 = 220) and
// 2 centred (200 - 40 = 160). At 90 the line runs upwards, so right alignment moves y instead: 100
// - 200 + 80 = -20.
TEST(ReadableText, OriginForTheExport) {
    CCtrlBarcode_Code128 controller;
    CBarcode_Code128 o;
    o.reference_scale = 1.0;
    o.layout.origin.x = 100, o.layout.origin.y = 100;
    o.layout.measures.symbol_width = 200;
    o.layout.measures.bar_height = 50;
    o.layout.measures.text_width = 80;
    o.layout.measures.text_height = 40;
    struct C {
        int rotation, position, align;
        CPoint out;
    } cases[] = {
        {0, 0, 0, {100, 150}},       {0, 0, 2, {200 - 40, 150}},        {0, 1, 2, {200 - 40, 100 - 40}},
        {0, 1, 1, {300 - 80, 60}},   {90, 0, 1, {150, 100 - 200 + 80}}, {180, 1, 0, {100, 100 + 40}},
        {270, 0, 2, {50, 200 - 40}},
    };
    for (const C& c : cases) {
        o.rotation_degrees = c.rotation;
        o.readable_position = c.position;
        o.readable_align = c.align;
        CPoint p(-1, -1);
        EXPECT_EQ(controller.get_readable_text_origin(&o, &p, 1.0), 0);
        EXPECT_EQ(p, c.out) << c.rotation << " " << c.position << " " << c.align;
    }
}
