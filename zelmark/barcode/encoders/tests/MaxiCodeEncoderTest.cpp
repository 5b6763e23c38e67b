/*
 * Checks the way from a CMaxiMessage to a MaxiCode symbol, and the lookup of country numbers.
 * CMaxiMessageFile writes a message as lines of keys and quoted values into a file that lasts as
 * long as the object, and GetMaxiCodeResult encodes such a file. encode_message takes the message
 * directly and must give the same points while leaving no file behind. The points are drawn and
 * read back with ZXing, and refusals are told apart by status, failure kind and error text.
 */
#include "platform/text/Text.h"
#include "zelmark/barcode/encoders/CMaxiCodeEncoder.h"
#include "zelmark/barcode/encoders/CMaxiMessageFile.h"
#include "zelmark/barcode/encoders/CountryCodes.h"

#include "SymbolRender.h"
#include "tests/common/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using zelmark::CMaxiCodeEncoder;
using zelmark::CMaxiMessage;
using zelmark::CMaxiMessageFile;

namespace {

// The five strings follow one another in the order mode, postal code, country, service class and
// secondary message. Two swapped arguments would still compile.
CMaxiMessage message(std::string mode, std::string pc, std::string cc, std::string sc, std::string sm) {
    CMaxiMessage m;
    m.mode = std::move(mode);
    m.postal_code = std::move(pc);
    m.country_code = std::move(cc);
    m.service_class = std::move(sc);
    m.secondary_message = std::move(sm);
    return m;
}

// is_empty throws for a missing path, so a folder that was itself removed fails the test instead
// of counting as empty.
bool folder_empty(const fs::path& p) { return fs::is_empty(p); }

// Points the private work folders at a temporary folder for one test.
class ScopedRuntimeDir {
public:
    // dir_ is a member, so it exists before this body runs and its path can go straight into the
    // environment. The old value is copied because setenv may invalidate the pointer getenv
    // returned.
    ScopedRuntimeDir() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            old_ = old;
            had_ = true;
        }
        setenv("XDG_RUNTIME_DIR", dir_.str().c_str(), 1);
    }
    // The body runs before the members are destroyed, so the variable no longer names dir_ when
    // that goes. The environment belongs to the whole process, so a value left behind would reach
    // later tests.
    ~ScopedRuntimeDir() {
        if (had_) setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }
    const fs::path& path() const { return dir_.path(); }

private:
    testsupport::TempDir dir_;
    std::string old_;
    // Tells a variable that was unset from one that was set but empty; the first must be unset
    // again, not set to "".
    bool had_ = false;
};

} // namespace

// The expected texts fix the exact layout: a space, a two-letter key, two spaces, the quoted value
// and CR LF. An empty secondary message gives no SM line, and the mode 4 message has no PC, CC or
// SC line. Escapes such as \EOT are written as they stand, not turned into control characters.
TEST(MaxiMessageFile, LinesOfEachMode) {
    struct Case {
        CMaxiMessage m;
        std::string text;
    } cases[] = {
        {message("2", "12345678", "840", "012", ""),
         " MO  \"2\"\r\n PC  \"12345678\"\r\n CC  \"840\"\r\n SC  \"012\"\r\n"},
        {message("2", "12345678", "840", "012", "ABC\\EOT"),
         " MO  \"2\"\r\n PC  \"12345678\"\r\n CC  \"840\"\r\n SC  \"012\"\r\n SM  \"ABC\\EOT\"\r\n"},
        {message("4", "", "", "", "A\\GSB\\EOT"), " MO  \"4\"\r\n SM  \"A\\GSB\\EOT\"\r\n"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        {
            // The inner block ends the object's life before the folder is checked.
            CMaxiMessageFile file(dir.path(), c.m);
            ASSERT_EQ(file.status(), CMaxiMessageFile::Status::ok);
            EXPECT_EQ(file.path(), dir / "maxi_data.txt");
            EXPECT_EQ(testsupport::read_file(file.path()), c.text);
            struct stat st {};
            ASSERT_EQ(::stat(file.path().c_str(), &st), 0);
            // Masking with 0777 drops the file type bits, leaving the permissions: read and write
            // for the owner, nothing for others.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            const auto parsed = CMaxiCodeEncoder::parse_message_file(c.text);
            ASSERT_TRUE(parsed);
            EXPECT_EQ(parsed->secondary_message, c.m.secondary_message);
            EXPECT_EQ(parsed->postal_code, c.m.postal_code);
        }
        EXPECT_TRUE(folder_empty(dir.path())); // removed with the object
    }
    // A key that isn't known makes the whole text invalid, and so does the lack of an MO line, as
    // in the next check.
    EXPECT_FALSE(CMaxiCodeEncoder::parse_message_file(" MO  \"2\"\r\n XX  \"1\"\r\n"));
    EXPECT_FALSE(CMaxiCodeEncoder::parse_message_file(" PC  \"1\"\r\n"));
}

// Quotes and line breaks delimit values in the file, so a value holding one is refused. The third
// case would otherwise end its postal code early and add an SM line of its own. The first two lack
// a country code and a postal code.
TEST(MaxiMessageFile, RefusedMessagesWriteNothing) {
    struct Case {
        CMaxiMessage m;
        CMaxiMessageFile::Status status;
        const char* error;
    } cases[] = {
        {message("3", "AB12", "", "001", ""), CMaxiMessageFile::Status::no_formation_title, "No formation title"},
        {message("2", "", "840", "001", "x"), CMaxiMessageFile::Status::no_formation_title, "No formation title"},
        {message("2", "1234\"\r\n SM  \"x", "840", "001", ""), CMaxiMessageFile::Status::bad_character,
         CMaxiMessageFile::kBadCharacter},
        {message("4", "", "", "", "line\nbreak"), CMaxiMessageFile::Status::bad_character,
         CMaxiMessageFile::kBadCharacter},
        {message("4", "", "", "", "return\r"), CMaxiMessageFile::Status::bad_character,
         CMaxiMessageFile::kBadCharacter},
        {message("2", "1234", "840", "0\"1", ""), CMaxiMessageFile::Status::bad_character,
         CMaxiMessageFile::kBadCharacter},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        CMaxiMessageFile file(dir.path(), c.m);
        EXPECT_EQ(file.status(), c.status);
        EXPECT_EQ(file.error_text(), c.error);
        EXPECT_TRUE(folder_empty(dir.path()));
    }
    // An existing name (here a link planted in the folder) is never followed, written or removed.
    testsupport::write_file(dir / "target", "keep");
    // The name is taken before the object is made, so creating the file has to fail.
    fs::create_symlink(dir / "target", dir / "maxi_data.txt");
    {
        CMaxiMessageFile file(dir.path(), message("4", "", "", "", "x"));
        EXPECT_EQ(file.status(), CMaxiMessageFile::Status::cannot_write);
    }
    // Checked after the block, so that the destructor has run as well: it must not remove a name
    // the object didn't create.
    EXPECT_EQ(testsupport::read_file(dir / "target"), "keep");
    EXPECT_TRUE(fs::is_symlink(dir / "maxi_data.txt"));
}

TEST(MaxiCodeEncoder, NoWorkFilesInAnyPath) {
    ScopedRuntimeDir runtime;
    // The checks after the loop pick cases 1, 2 and 3 by index, so the order here matters.
    const CMaxiMessage cases[] = {
        message("2", "12345", "840", "1", ""),           // success
        message("3", "AB12", "", "001", ""),             // no formation title
        message("4", "", "", "", "bad \" value"),        // refused character
        message("2", "12345", "United States", "1", ""), // the encoder refuses it
    };
    for (const CMaxiMessage& m : cases) {
        CMaxiCodeEncoder enc;
        enc.encode_message(m);
        // The encoder is still alive at this point, so a file kept until its destruction would be
        // found.
        EXPECT_TRUE(folder_empty(runtime.path())) << m.mode;
    }
    CMaxiCodeEncoder enc;
    EXPECT_FALSE(enc.encode_message(cases[1]));
    EXPECT_EQ(enc.failure(), CMaxiCodeEncoder::Failure::no_formation_title);
    EXPECT_EQ(enc.GetErrorMessage(), "No formation title");
    EXPECT_FALSE(enc.encode_message(cases[2]));
    EXPECT_EQ(enc.failure(), CMaxiCodeEncoder::Failure::bad_character);
    // The country name holds no character the message file refuses, so it gets as far as the
    // encoder, which fails on it. Turning names into numbers is the job of iso_country_number.
    EXPECT_FALSE(enc.encode_message(cases[3]));
    EXPECT_EQ(enc.failure(), CMaxiCodeEncoder::Failure::encoder);
    EXPECT_FALSE(enc.GetErrorMessage().empty());
    EXPECT_FALSE(enc.encode_message(message("7", "", "", "", "x")));
    EXPECT_FALSE(enc.encode_message(message("4", "", "", "", "")));
    EXPECT_FALSE(enc.GetMaxiCodeResult(runtime.path() / "missing.txt"));
    EXPECT_EQ(enc.failure(), CMaxiCodeEncoder::Failure::bad_file);
}

TEST(MaxiCodeEncoder, ModesDecodeWithZXing) {
    ScopedRuntimeDir runtime;
    // Kept apart from the texts because a hex escape takes in every hex digit after it: "\x1d"
    // written directly before "840" or "end" would swallow some of those characters.
    const std::string GS = "\x1d";
    struct Case {
        CMaxiMessage m;
        std::string text; // what ZXing reads back
    } cases[] = {
        {message("2", "152382802", "840", "1", "Hello\\GSWorld\\EOT"),
         "152382802" + GS + "840" + GS + "001" + GS + "Hello" + GS + "World\x04"},
        {message("2", "12345", "840", "12", ""), "12345" + GS + "840" + GS + "012" + GS + "\x04"},
        {message("3", "B1050", "056", "999", "ABC\\EOT"), "B1050 " + GS + "056" + GS + "999" + GS + "ABC\x04"},
        {message("4", "", "", "", "MaxiCode mode 4, 0123456789\\GSend\\EOT"),
         "MaxiCode mode 4, 0123456789" + GS + "end\x04"},
    };
    // The text read back shows what encoding adds: service class "1" becomes "001", the mode 3
    // postal code "B1050" is filled with a space to six characters, and an empty secondary message
    // still ends with EOT (0x04).
    for (const Case& c : cases) {
        CMaxiCodeEncoder enc;
        auto points = enc.encode_message(c.m);
        ASSERT_TRUE(points) << c.m.mode << ": " << enc.GetErrorMessage();
        ASSERT_GT(points->size(), 100u);
        // The last point stands for the bullseye in the centre, not for a module, so code that
        // draws the points has to treat it apart.
        EXPECT_EQ(points->back(), CMaxiCodeEncoder::bullseye_point());
        EXPECT_EQ(points->back(), (zelmark::CMaxiPoint{140, 145}));
        for (const zelmark::CMaxiPoint& p : *points) {
            EXPECT_TRUE(p.x >= 0 && p.x <= 290 && p.y >= 1 && p.y <= 289) << p.x << "," << p.y;
        }
        // The same symbol as from the message file.
        testsupport::TempDir dir;
        const CMaxiMessageFile file(dir.path(), c.m);
        ASSERT_EQ(file.status(), CMaxiMessageFile::Status::ok);
        // A new encoder reads the file while the file object still exists. Equality covers the
        // order of the points as well as their positions.
        EXPECT_EQ(CMaxiCodeEncoder().GetMaxiCodeResult(file.path()), points) << c.m.mode;
        const testrender::Decoded d =
            testrender::decode(testrender::render_maxicode(*points, 2), ZXing::BarcodeFormat::MaxiCode, true);
        ASSERT_TRUE(d.ok) << c.m.mode;
        EXPECT_EQ(d.text, c.text) << c.m.mode;
    }
}

// Case and outer spaces don't matter, but inner spaces do: "US" is found, "U S" is not. Numbers
// come back as integers, so Bolivia's 068 is 68. Four digits are too many for a country number and
// give no result.
TEST(CountryCodes, NamesAndCodesGiveTheIsoNumber) {
    const struct {
        const char* text;
        std::optional<int> number;
    } cases[] = {
        {"United States", 840},
        {" united states ", 840},
        {"United States of America", 840},
        {"US", 840},
        {"usa", 840},
        {"美国", 840},
        {"China", 156},
        {"中国", 156},
        {"Germany", 276},
        {"Bolivia, Plurinational State of", 68},
        {"840", 840},
        {"56", 56},
        {"", std::nullopt},
        {"1234", std::nullopt},
        {"Atlantis", std::nullopt},
        {"U S", std::nullopt},
    };
    // Comparing optionals keeps "no country" apart from a number: empty text must give nullopt,
    // not 0.
    for (const auto& c : cases) EXPECT_EQ(zelmark::iso_country_number(c.text), c.number) << c.text;
}
