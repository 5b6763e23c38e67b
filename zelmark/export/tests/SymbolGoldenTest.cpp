// Every symbology's everyday symbols drawn the four ways a barcode reaches a picture: the view's
// drawing on a canvas, the print job's label renderer at the printer's resolution, the export's
// bitmap of a barcode the label printer cannot print, and Glyphcast's drawing of a display record.
// Each picture is compared with the one recorded in data/symbol_goldens.txt (its size and a hash
// of its pixels); ZELMARK_UPDATE_GOLDEN=1 writes the file anew from this run, and
// ZELMARK_GOLDEN_PICTURES=<folder> saves every picture there as <case>-<path>.png.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/CanvasTestSupport.h"
#include "tests/common/GlyphcastTestSupport.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode/Barcodes.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/export/ElementWriters.h"
#include "zelmark/model/CDrawContext.h"
#include "zelmark/render/CLabelRender.h"

namespace zelmark {
namespace {

// The cast is unchecked, so a setup lambda must name a class that the object of its case's type
// really has. Related symbologies share one: the EAN-13 cases go through CBarcode_UPCA, the
// full-ASCII Code 39 case through CBarcode_Code39 and the Micro QR case through CBarcode_QrCode.
template <class T> T& as(CBarcodeBase& b) { return static_cast<T&>(b); }

// An aggregate that golden_cases() fills by position, so a field moved or inserted here shifts the
// meaning of every row. Fields left off at the end of a row keep the defaults below.
struct GoldenCase {
    // Goes into the golden lines and the names of saved pictures, so it must be unique; the test
    // checks that.
    const char* name;
    int type;
    std::string data;
    // The symbology's options on the label's object.
    void (*setup)(CBarcodeBase&) = nullptr;
    int rotation = 0;
    // Drawings::draw applies this twice: as a flag on the label's object, and by emptying the
    // readable-line fields of the Glyphcast record.
    bool hidden = false;
    // Glyphcast's option string (null: the symbology has no Glyphcast key) and module dots.
    const char* special = "";
    // Passed to Glyphcast as text. It does not follow from narrow_width_mm, so a case that widens
    // the object's bars has to give its own value here.
    const char* narrow = "2";
};

std::vector<GoldenCase> golden_cases() {
    using U = CBarcode_UPCA;
    // The order of the rows is the order of the golden lines, which are compared by position: a
    // case inserted in the middle makes every later line differ until the goldens are written
    // anew. Glyphcast does not see the setup lambda, so an option set there has to be repeated by
    // hand in the option string.
    return {
        {"ap4scc", symbology::kAP4SCC, "96184209", nullptr, 0, false, "00STANDUSER"},
        {"ap4scc-user2-90", symbology::kAP4SCC, "96184209",
         [](CBarcodeBase& b) { as<CBarcode_AP4SCC>(b).format = CBarcode_AP4SCC::kCustomer2; }, 90, false, "00USER2"},
        {"ap4scc-180-hidden", symbology::kAP4SCC, "39987520", nullptr, 180, true, "00STANDUSER"},
        {"codabar", symbology::kCodabar, "1234-56:78", nullptr, 0, false, ""},
        {"codabar-bc-shown-270", symbology::kCodabar, "1234-56",
         [](CBarcodeBase& b) {
             // The same choices are spelled out again in this case's option string, "bc1".
             auto& o = as<CBarcode_Codabar>(b);
             o.codabar_start = 'b', o.codabar_stop = 'c', o.readable_option1 = 1;
         },
         270, false, "bc1"},
        {"code39ascii", symbology::kCode39Ascii, "Ascii a+b!", nullptr, 0, false, "  1  "},
        {"code39ascii-check-90", symbology::kCode39Ascii, "Glyph a",
         [](CBarcodeBase& b) { as<CBarcode_Code39>(b).check_mode = 1; }, 90, false, "**01C"},
        {"code39", symbology::kCode39, "CODE39-12", nullptr, 0, false, nullptr},
        {"code39-check-shown-180", symbology::kCode39, "CODE39",
         [](CBarcodeBase& b) {
             auto& o = as<CBarcode_Code39>(b);
             o.check_mode = 1, o.readable_option2 = 1;
         },
         180, false, nullptr},
        {"code39-wide-hidden", symbology::kCode39, "ABC-123",
         [](CBarcodeBase& b) { b.narrow_width_mm = 0.5, b.ratio = 3.0; }, 0, true, nullptr},
        {"code93", symbology::kCode93, "LAYOUT-42", nullptr, 0, false, ""},
        {"code93-90", symbology::kCode93, "CODE93 TEST", nullptr, 90, false, ""},
        {"code93-hidden", symbology::kCode93, "93 B", nullptr, 0, true, ""},
        {"code128", symbology::kCode128, "LAYOUT 42", nullptr, 0, false, "AUTOSET"},
        {"code128-setc-270", symbology::kCode128, "1234567890",
         [](CBarcodeBase& b) { as<CBarcode_Code128>(b).code_set_mode = CBarcode_Code128::kSetC; }, 270, false,
         "CODESETC"},
        {"code128-seta-template", symbology::kCode128, "ABC123",
         [](CBarcodeBase& b) {
             as<CBarcode_Code128>(b).code_set_mode = CBarcode_Code128::kSetA;
             b.template_on = 1, b.readable_template = "?? ??";
         },
         0, false, "CODESETA"},
        {"code128-wide-180", symbology::kCode128, "Glyph-128 ab", [](CBarcodeBase& b) { b.narrow_width_mm = 0.5; }, 180,
         false, "AUTOSET", "3"},
        {"datamatrix", symbology::kDataMatrix, "LAYOUT 42", nullptr, 0, false, "AUTOSQ", "3"},
        {"datamatrix-18x8-90", symbology::kDataMatrix, "AB12",
         [](CBarcodeBase& b) {
             // Fixed size of 18 columns by 8 rows; the option string "018008" gives the same pair,
             // three digits each, columns first.
             auto& o = as<CBarcode_DataMatrix>(b);
             o.shape = CBarcode_DataMatrix::kFixed, o.layout.fixed_columns = 18, o.layout.fixed_rows = 8;
         },
         90, false, "018008", "3"},
        {"datamatrix-rect-180", symbology::kDataMatrix, "Glyphcast DM",
         [](CBarcodeBase& b) { as<CBarcode_DataMatrix>(b).shape = CBarcode_DataMatrix::kAutoRectangle; }, 180, false,
         "AUTORE", "3"},
        {"ean8", symbology::kEAN8, "9638507", nullptr, 0, false, ""},
        {"ean8-90-hidden", symbology::kEAN8, "1234567", nullptr, 90, true, ""},
        {"ean13", symbology::kEAN13, "400638133393", nullptr, 0, false, ""},
        {"ean13-addon5", symbology::kEAN13, "40063813339352495",
         [](CBarcodeBase& b) { as<U>(b).addon_kind = U::kAddon5; }, 0, false, ""},
        {"ean13-addon2-above-90", symbology::kEAN13, "40063813339312",
         [](CBarcodeBase& b) {
             // The data carries the main digits and the add-on in one string: 12 digits and then
             // "12" here, 12 and then "52495" in the five-digit case above. The add-on kind has to
             // agree with the number of trailing digits.
             auto& o = as<U>(b);
             o.addon_kind = U::kAddon2, o.addon_layout = 2;
             o.readable_position = CBarcodeBase::kAbove, o.readable_option1 = 1;
         },
         90, false, ""},
        {"ean13-270", symbology::kEAN13, "590123412345", nullptr, 270, false, ""},
        {"addon2", symbology::kAddon2, "12", nullptr, 0, false, ""},
        {"addon2-180", symbology::kAddon2, "34", nullptr, 180, false, ""},
        {"addon5", symbology::kAddon5, "52495", nullptr, 0, false, ""},
        {"addon5-90", symbology::kAddon5, "12345", nullptr, 90, false, ""},
        {"i2of5", symbology::kI2of5, "12345670", nullptr, 0, false, "00"},
        {"i2of5-check-bearers", symbology::kI2of5, "123456789",
         [](CBarcodeBase& b) {
             auto& o = as<CBarcode_I2of5>(b);
             // Width 6 and margin 4 return as the "0604" at the end of the option string, as 3 and
             // 2 do as "0302" in the frame case below.
             o.check_digit_on = 1, o.readable_option1 = 1, o.bearer_style = CBarcode_I2of5::kBearerBars;
             o.bearer_width = 6, o.bearer_margin = 4;
         },
         0, false, "11BORDERSTYLE_BSUPANDDOWN0604"},
        {"i2of5-frame-270", symbology::kI2of5, "1234",
         [](CBarcodeBase& b) {
             auto& o = as<CBarcode_I2of5>(b);
             o.bearer_style = CBarcode_I2of5::kBearerFrame, o.bearer_width = 3, o.bearer_margin = 2;
         },
         270, false, "00BORDERSTYLE_BSRECTANGEL0302"},
        {"jp4scc", symbology::kJP4SCC, "15400233-16-4-205", nullptr, 0, false, "00"},
        {"jp4scc-90", symbology::kJP4SCC, "1060032", [](CBarcodeBase& b) { b.readable_option1 = 1; }, 90, false, "10"},
        {"kix4scc", symbology::kKIX4SCC, "2500GG30250", nullptr, 0, false, "00"},
        {"kix4scc-180", symbology::kKIX4SCC, "1231FZ13XHS", nullptr, 180, false, "00"},
        {"microqr", symbology::kMicroQr, "12345", nullptr, 0, false, "0M00", "3"},
        {"microqr-low-90", symbology::kMicroQr, "MICRO 678",
         [](CBarcodeBase& b) { as<CBarcode_QrCode>(b).error_level = 1; }, 90, false, "0L00", "3"},
        {"msi", symbology::kMSI, "123456", nullptr, 0, false, "10"},
        {"msi-variant2-180", symbology::kMSI, "80523",
         [](CBarcodeBase& b) { as<CBarcode_MSI>(b).msi_check_variant = 1; }, 180, false, "21"},
        {"msi-nocheck-270", symbology::kMSI, "4711", [](CBarcodeBase& b) { as<CBarcode_MSI>(b).msi_check_on = 0; }, 270,
         false, "00"},
        {"pdf417", symbology::kPdf417, "LAYOUT 42", nullptr, 0, false, nullptr},
        {"pdf417-fixed-90", symbology::kPdf417, "PDF417 ok",
         [](CBarcodeBase& b) {
             auto& o = as<CBarcode_Pdf417>(b);
             o.auto_columns = 0, o.columns() = 3, o.auto_level = 0, o.security_level() = 4;
         },
         90, false, nullptr},
        {"pdf417-180", symbology::kPdf417, "12345678", nullptr, 180, false, nullptr},
        {"qrcode", symbology::kQrCode, "LAYOUT 42", nullptr, 0, false, "0M00", "3"},
        {"qrcode-high-90", symbology::kQrCode, "HIGH LEVEL",
         [](CBarcodeBase& b) { as<CBarcode_QrCode>(b).error_level = 2; }, 90, false, "0H00", "3"},
        {"qrcode-url-270", symbology::kQrCode, "https://example.com/label?id=42", nullptr, 270, false, "0Q00", "3"},
        {"qrcode-chinese-180", symbology::kQrCode, "\xe6\xa0\x87\xe7\xad\xbe 42", nullptr, 180, false, "0M00", "3"},
        {"rm4scc", symbology::kRM4SCC, "LE28HS9Z", nullptr, 0, false, "00"},
        {"rm4scc-90", symbology::kRM4SCC, "SN34RD1A", [](CBarcodeBase& b) { b.readable_option1 = 1; }, 90, false, "10"},
        {"telepen", symbology::kTelepen, "12345", nullptr, 0, false, "_z110DIGIT"},
        {"telepen-ascii-180", symbology::kTelepen, "Glyph",
         [](CBarcodeBase& b) { as<CBarcode_Telepen>(b).numeric_mode = 0; }, 180, false, "_z110CHARACTOR"},
        {"upca", symbology::kUPCA, "03600029145", nullptr, 0, false, ""},
        {"upca-addon2-small", symbology::kUPCA, "0360002914512",
         [](CBarcodeBase& b) {
             // Eleven main digits followed by the two of the add-on, "03600029145" and "12".
             auto& o = as<U>(b);
             o.addon_kind = U::kAddon2, o.addon_layout = 0, o.outer_digits_small = 1;
         },
         0, false, ""},
        {"upca-90-hidden", symbology::kUPCA, "01234567890", nullptr, 90, true, ""},
        {"upce", symbology::kUPCE, "0123456", nullptr, 0, false, ""},
        {"upce-270", symbology::kUPCE, "654321", nullptr, 270, false, ""},
        {"postnet", symbology::kPostNet, "12345", nullptr, 0, false, "00"},
        {"postnet-90", symbology::kPostNet, "98765", nullptr, 90, false, "10"},
        {"postnet-dpbc", symbology::kPostNet, "12345678901", nullptr, 0, false, "00"},
        {"maxicode", symbology::kMaxiCode, "123456789", nullptr, 0, false, "2"},
        {"maxicode-mode4-90", symbology::kMaxiCode, "Zelmark MaxiCode 4",
         [](CBarcodeBase& b) { as<CBarcode_MaxiCode>(b).mode = "4"; }, 90, false, "4"},
    };
}

// The size and a hash of the pixels of a 32-bit RGB picture, row by row, whether a pixel is not
// white, and whether one on the picture's edge is.
struct Fingerprint {
    // Width, "x", height, a space and 16 hex digits, for example "2008x2008 " and the hash. It is
    // written to the goldens as it stands.
    std::string text;
    bool drawn = false;
    bool on_edge = false;
};

// Walks each row two pixels at a time, feeding them to an FNV-style hash and ANDing them together
// to find out whether everything was white. The picture must have four bytes a pixel and must not
// be empty, since the first and last pixel of each row are read directly.
Fingerprint fingerprint(const QImage& rgb) {
    // Serves as a mask and as a value: it drops the unused fourth byte of both pixels in a word,
    // and what is left of two white pixels equals it exactly.
    constexpr std::uint64_t kWhite = 0x00FFFFFF00FFFFFFull;
    Fingerprint f;
    // The hash starts from the 64-bit FNV offset basis and is multiplied by the FNV prime below.
    // All ones is the neutral start for an AND.
    std::uint64_t h = 14695981039346656037ull, all = ~0ull;
    const int w = rgb.width(), words = w / 2;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        std::uint64_t line = ~0ull;
        for (int i = 0; i < words; ++i) {
            std::uint64_t v;
            // Copying avoids an unaligned or wrongly typed read. The word takes the machine's byte
            // order, so the hash depends on that order too.
            std::memcpy(&v, row + 8 * i, 8);
            v &= kWhite;
            line &= v;
            h = (h ^ v) * 1099511628211ull;
            // A multiplication carries changes only towards the high bits; this folds them back
            // into the low ones.
            h ^= h >> 29;
        }
        // An odd width leaves one pixel over: 1359 dots make 679 pairs and a last pixel, which is
        // hashed alone.
        if (w % 2) {
            std::uint32_t last;
            std::memcpy(&last, row + 8 * words, 4);
            h = (h ^ (last & 0xFFFFFFu)) * 1099511628211ull;
        }
        // One pixel that is not white clears at least one bit, and no later AND can set it again,
        // so a single dot anywhere in the pairs is enough to make the result differ from kWhite.
        all &= line;
        const auto white = [&](int x) { return (reinterpret_cast<const QRgb*>(row)[x] & 0xFFFFFFu) == 0xFFFFFFu; };
        // In the top and bottom rows any dot counts as touching the edge; in the rows between,
        // only the first and last pixels do.
        if ((y == 0 || y == rgb.height() - 1) && line != kWhite) f.on_edge = true;
        if (!white(0) || !white(w - 1)) f.on_edge = true;
    }
    // Sixteen digits and the terminating zero. The padding keeps leading zeros, so every hash has
    // the same length.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    f.text = std::to_string(w) + "x" + std::to_string(rgb.height()) + " " + hex;
    f.drawn = all != kWhite;
    return f;
}

// A picture of `width` x `height` dots at `dpi` with a device context on it, made white for each
// drawing.
struct Picture {
    Picture(int width, int height, int dpi) : image(width, height, QImage::Format_RGB32) {
        // The image is attached once by its address and reused for all cases, so a Picture has to
        // stay where it was built.
        dc.AttachImage(&image, dpi);
    }
    // Runs before the members are destroyed, so the context is released while its image still
    // exists.
    ~Picture() { dc.DeleteDC(); }
    platform::CDC* clean() {
        // Without this the ink of the previous case would stay, and each hash would depend on the
        // cases before it.
        image.fill(0xFFFFFFFF);
        return &dc;
    }
    QImage image;
    platform::CDC dc;
};

// Glyphcast's rotation letters: "1" 0, "2" 270, "3" 180, "4" 90 degrees.
const char* rotation_letter(int degrees) {
    // An angle other than these three gives "1". The results are string literals, so a record may
    // keep the pointer.
    return degrees == 90 ? "4" : degrees == 180 ? "3" : degrees == 270 ? "2" : "1";
}

// The type indexes the table directly and must be a valid row. An empty key becomes null, so both
// draw() and the test's picture count can simply test the pointer.
const char* glyphcast_key(int type) {
    const symbology::GlyphcastKeys& k = symbology::kRows[type].glyphcast;
    return k.key[0] ? k.key : nullptr;
}

// The four drawings, on one canvas board and pictures kept from case to case.
struct Drawings {
    // The symbol stands in the middle of a label of 100 x 100 mm and of each picture, which spans
    // 170 mm (200 mm of the view): room for the longest symbol in every turn.
    static constexpr int kSpan = 1700, kMiddle = 3000;
    explicit Drawings(canvastest::Environment& env) : board(env) {
        board.doc.paper_format.label_setting.label_width = 100.0;
        board.doc.paper_format.label_setting.label_height = 100.0;
        board.screen = QImage(2000, 2000, QImage::Format_RGB32);
        board.screen.fill(0xFFFFFFFF);
        board.dc.AttachImage(&board.screen);
        // Moves view coordinates 2000 to 4000 onto pixels 0 to 2000 of the screen, which puts the
        // symbol's centre, 3000, at pixel 1000, the middle.
        board.dc.SetViewportOrg(-2000, -2000);
        board.view.client_rect = platform::CRect(2000, 2000, 4000, 4000);
    }
    // What Glyphcast said of the records it refused: "symbology: reason".
    std::vector<std::string> refusals;
    canvastest::Board board;
    // The sizes follow from the 170 mm span: 170 / 25.4 * 300 is 2007.9, rounded to 2008 dots, and
    // 170 / 25.4 * 203 is 1358.7, rounded to 1359.
    Picture printed{2008, 2008, 300}, exported{1359, 1359, 203}, glyphcast{1359, 1359, 203};

    // The pictures of one case by path, in the order they are drawn.
    std::vector<std::pair<std::string, Fingerprint>> draw(const GoldenCase& c) {
        std::vector<std::pair<std::string, Fingerprint>> out;
        const char* folder = std::getenv("ZELMARK_GOLDEN_PICTURES");
        // Takes the fingerprint at once, because the pictures are reused: a later drawing, even
        // the second print of the same case, overwrites the pixels.
        const auto add = [&](const char* path, const QImage& image) {
            out.emplace_back(path, fingerprint(image));
            if (folder) image.save(QString::fromStdString(std::string(folder) + "/" + c.name + "-" + path + ".png"));
        };
        // The case before is off the label.
        for (CDrawBase* o : board.doc.all_objects) o->deleted = 1;
        // The top-left corner of the pictures in view units, ten to a millimetre: 3000 - 850 =
        // 2150. The symbol's centre then lies 85 mm inside, in the middle of the 170 mm.
        const platform::CPoint corner(kMiddle - kSpan / 2, kMiddle - kSpan / 2);
        auto* b = dynamic_cast<CBarcodeBase*>(board.make_barcode(c.type, kMiddle, kMiddle, c.data));
        // An empty result makes the picture count in the test fail for this case, and the run goes
        // on with the next.
        if (!b) return out;
        // A fixed face and size, so that the readable line does not hang on the object's default
        // font.
        b->readable_font.face_name = "DejaVu Sans";
        b->readable_font.size = 10;
        b->rotation_degrees = c.rotation;
        b->readable_hidden = c.hidden ? 1 : 0;
        // Runs after the common settings, so a case can override any of them.
        if (c.setup) c.setup(*b);

        // The print job's drawing at 300 dpi, of the object as set up and after the view drew it.
        const auto print = [&]() -> const QImage& {
            // A new renderer for each print, so that a difference between the two prints can come
            // only from the object itself.
            CLabelRender render(&CSymbologyControllers::drawer);
            render.render_object(CDrawContext::device(printed.clean(), 1.0, corner, 300), *b, CLabelRender::Use::print);
            return printed.image;
        };
        // Must come before the first paint: this is the object that no view has drawn yet. The
        // print after the view has a golden line of its own, which catches a paint that alters
        // what is printed.
        add("print-first", print());
        board.paint();
        add("view", board.screen);
        add("print", print());
        // The export's bitmap at a label printer's 203 dpi.
        writers::paint_for_export(exported.clean(), b, corner, 203);
        add("export", exported.image);
        // A null option string skips Glyphcast even where the symbology has a key. The test
        // repeats this condition to know whether four or five pictures are due.
        if (const char* key = glyphcast_key(c.type); key && c.special) {
            glyphcast::_s_displaybarcode_param r = glyphtest::record(key, c.data, c.special);
            // 1700 / 10 = 170 mm, the height of the whole picture and not that of the 100 mm
            // label.
            r.label_height_mm = kSpan / 10;
            r.RowAddress = "0335";
            r.ColumnAddress = "0335";
            r.RotationAngle = rotation_letter(c.rotation);
            r.NarrowBarWidth = c.narrow;
            if (c.hidden) r.ReadablePosition = r.ReadableAlign = r.ReadableFontName = r.ReadableFontSize = "";
            glyphcast::Refusal refusal;
            const int drawn = glyphcast::draw(glyphcast.clean(), &r, &refusal);
            // A refused record still leaves a picture to compare. Any other result adds none, and
            // the test then finds four pictures where it wants five.
            if (drawn == 0 || drawn == glyphcast::kRefused) add("glyphcast", glyphcast.image);
            if (drawn == glyphcast::kRefused) refusals.push_back(refusal.symbology + ": " + refusal.reason);
        }
        return out;
    }
};

TEST(SymbolGoldens, EverySymbologyThroughTheViewThePrintJobTheExportAndGlyphcast) {
    const std::vector<GoldenCase> cases = golden_cases();
    std::set<int> types;
    std::set<std::string> names;
    for (const GoldenCase& c : cases) {
        types.insert(c.type);
        EXPECT_TRUE(names.insert(c.name).second) << "two cases named " << c.name;
    }
    // Counts distinct types, so a symbology added to the table without a case here fails even if
    // all pictures match.
    EXPECT_EQ(types.size(), static_cast<std::size_t>(symbology::kCount));

    canvastest::Environment env;
    Drawings drawings(env);
    std::ostringstream now;
    // These two heading lines are compared like the rest, so a change to their wording also needs
    // the goldens written anew.
    now << "# The symbol goldens of SymbolGoldenTest.cpp: case, path, picture size, pixel hash.\n"
           "# Written anew by running the test with ZELMARK_UPDATE_GOLDEN=1.\n";
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pictures = drawings.draw(c);
        // Catches a path that silently drew nothing to record, and names the case through the
        // trace above.
        EXPECT_EQ(pictures.size(), glyphcast_key(c.type) && c.special ? 5u : 4u);
        for (const auto& [path, f] : pictures) {
            EXPECT_TRUE(f.drawn) << path << " drew nothing";
            if (path != "view") {
                // A symbol cut off by the picture would still give a steady hash, so the goldens
                // alone could not show that it no longer fits.
                EXPECT_FALSE(f.on_edge) << path << " reaches the picture's edge";
            }
            now << c.name << ' ' << path << ' ' << f.text << '\n';
        }
    }
    // Glyphcast takes a MaxiCode's message alone (modes 4 to 6): the record of mode 2 is refused,
    // its picture the invalid mark alone, and Glyphcast says why to its caller, in no box.
    EXPECT_EQ(drawings.refusals, std::vector<std::string>{"MaxiCode: No formation title"});
    // Any message the drawings raised in the environment counts as a failure, with its text.
    for (const std::string& m : env.texts()) ADD_FAILURE() << "message: " << m;

    const std::string golden = std::string(ZM_TEST_DATA) + "/symbol_goldens.txt";
    // Written before the goldens are read back, so an updating run compares its output with
    // itself. The checks above on ink, edges, counts and refusals still apply to it.
    if (std::getenv("ZELMARK_UPDATE_GOLDEN")) testsupport::write_file(golden, now.str());
    // Line by line, so that a failure names the case and the path.
    std::istringstream want(testsupport::read_file(golden)), got(now.str());
    std::string w, g;
    int line = 0;
    while (std::getline(want, w)) {
        ++line;
        // When this run has fewer lines, each golden line left over is reported against this
        // placeholder instead of the last line read.
        if (!std::getline(got, g)) g = "<missing>";
        EXPECT_EQ(g, w) << "line " << line;
    }
    // The loop stops with the goldens, so extra lines of this run would pass unnoticed without
    // this last read; it shows the first of them.
    EXPECT_FALSE(std::getline(got, g)) << "more lines than the goldens: " << g;
}

} // namespace
} // namespace zelmark
