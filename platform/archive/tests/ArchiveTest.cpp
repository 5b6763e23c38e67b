/*
 * Pins the archive's byte format and its failure behaviour. Objects and values are stored, the
 * bytes are compared as hex with strings worked out by hand, and the same bytes are loaded again
 * and checked against the originals. Small serializable classes provide a hierarchy, an owning
 * list and cross references; object and class indexes belong to one archive, so what is read later
 * depends on what was read before it. Corrupt inputs are made by changing single bytes of a good
 * buffer at offsets that follow from the format. File archives are held to the bytes a memory
 * archive produces.
 */
#include "platform/archive/Archive.h"
#include "platform/archive/OwningList.h"
#include "platform/archive/TypedCopy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Two uppercase digits per byte with a space between bytes, so the bytes 0A FF give "0A FF". An
// empty string gives an empty string.
std::string hex(const std::string& s) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned char because a negative char would make c >> 4 a negative
    // index into the digits.
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// A small hierarchy: a shape base with two kinds, and a group that owns a list of shapes.
class TShape : public CObject {
    DECLARE_SERIAL(TShape)
public:
    std::int32_t x = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << x;
        else ar >> x;
    }
};
IMPLEMENT_SERIAL(TShape, CObject, 1)

class TDot : public TShape {
    DECLARE_SERIAL(TDot)
public:
    std::string name;
    void Serialize(CArchive& ar) override {
        TShape::Serialize(ar);
        if (ar.IsStoring()) ar << name;
        else ar >> name;
    }
};
IMPLEMENT_SERIAL(TDot, TShape, 1)

class TGroup : public CObject {
    DECLARE_SERIAL(TGroup)
public:
    // The list owns its shapes, and entries may be of a class derived from TShape; each one's
    // class travels with it in the archive.
    OwningList<TShape> items;
    void Serialize(CArchive& ar) override { ar.fields(items); }
};
IMPLEMENT_SERIAL(TGroup, CObject, 1)

class TOther : public CObject {
    DECLARE_SERIAL(TOther)
};
IMPLEMENT_SERIAL(TOther, CObject, 2)

std::unique_ptr<TGroup> sample() {
    // The order plain shape, dot, plain shape matters: the third item repeats a class already
    // written, so it is stored as a class index, and the expected bytes depend on that.
    auto g = std::make_unique<TGroup>();
    auto a = std::make_unique<TShape>();
    a->x = 7;
    auto b = std::make_unique<TDot>();
    b->x = -1;
    b->name = "dot";
    auto c = std::make_unique<TShape>();
    c->x = 0x01020304;
    g->items.push_back(std::move(a));
    g->items.push_back(std::move(b));
    g->items.push_back(std::move(c));
    return g;
}

// Loads the bytes as a TGroup and returns the cause of the archive exception, or none when the
// load succeeds. An exception of another type passes through to the test.
CArchiveException::Cause load_failure(const std::string& bytes) {
    CArchive ar(bytes, "f.sav");
    try {
        std::unique_ptr<TGroup> g = ReadOwnedObject<TGroup>(ar);
    } catch (const CArchiveException& e) {
        // The exception must carry the name the archive was opened with.
        EXPECT_EQ(e.m_strFileName, "f.sav");
        return e.m_cause;
    }
    return CArchiveException::none;
}

} // namespace

TEST(Archive, NumbersAreLittleEndian) {
    CArchive ar(CArchive::store);
    ar << std::uint8_t(0xAB) << std::uint16_t(0x1234) << std::int32_t(-2) << std::uint32_t(0xDEADBEEF) << 1.0
       << std::int64_t(0x0102030405060708);
    // Low byte first throughout: 0x1234 becomes 34 12, -2 becomes FE FF FF FF, and the double 1.0
    // ends in its sign and exponent bytes F0 3F.
    EXPECT_EQ(hex(ar.GetBuffer()), "AB 34 12 FE FF FF FF EF BE AD DE 00 00 00 00 00 00 F0 3F 08 07 06 05 04 03 02 01");
    CArchive in(ar.GetBuffer(), "");
    std::uint8_t b;
    std::uint16_t w;
    std::int32_t l;
    std::uint32_t dw;
    double d;
    std::int64_t q;
    in >> b >> w >> l >> dw >> d >> q;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(dw, 0xDEADBEEFu);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(q, 0x0102030405060708);
    EXPECT_EQ(in.BytesLeft(), 0u);
}

// The length prefix grows in steps. Up to 254 it is one byte; from 255 it is FF and a word; from
// 65534 it is FF, FF FF and four bytes. The last step comes at 0xFFFE, not 0xFFFF. For 70000,
// which is 0x11170, the four bytes are 70 11 01 00.
TEST(Archive, CountedStringPrefixes) {
    struct Case {
        std::size_t len;
        std::string prefix;
    };
    const Case cases[] = {
        {0, "00"},
        {254, "FE"},
        {255, "FF FF 00"},
        {65533, "FF FD FF"},
        {65534, "FF FF FF FE FF 00 00"},
        {65535, "FF FF FF FF FF 00 00"},
        {70000, "FF FF FF 70 11 01 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.len);
        CArchive ar(CArchive::store);
        std::string s(c.len, 'a');
        ar << s;
        // Whatever precedes the c.len characters is the prefix, so its size need not be known
        // beforehand.
        const std::size_t head = ar.GetBuffer().size() - c.len;
        EXPECT_EQ(hex(ar.GetBuffer().substr(0, head)), c.prefix);
        CArchive in(ar.GetBuffer(), "");
        std::string back;
        in >> back;
        EXPECT_EQ(back, s);
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
}

TEST(Archive, NonUtf8StringsAreReadAsGb18030) {
    CArchive ar(CArchive::store);
    // Written as raw bytes to keep the text unconverted. D6 opens a two-byte UTF-8 sequence but D0
    // cannot continue one, so the reader cannot take the string for UTF-8.
    ar.WriteCountedBytes("\xD6\xD0\xCE\xC4"); // "中文" in code page 936
    CArchive in(ar.GetBuffer(), "");
    std::string s;
    in >> s;
    EXPECT_EQ(s, "中文");
}

TEST(Archive, ClassRecordsShareTheIndexWithObjects) {
    // A new class is FF FF, a schema word, a name length word and the name; the object's own
    // fields follow directly. The dot therefore shows its base's x, FF FF FF FF, before its name,
    // 03 64 6F 74.
    auto g = sample();
    CArchive ar(CArchive::store);
    ar.WriteObject(g.get());
    // index 1: class TGroup, 2: the group, 3: class TShape, 4: first shape, 5: class TDot,
    // 6: the dot, 7: third shape written with the known class TShape (0x8000 | 3).
    EXPECT_EQ(hex(ar.GetBuffer()),
              "FF FF 01 00 06 00 54 47 72 6F 75 70 "                   // new class TGroup, schema 1
              "03 00 "                                                 // three items
              "FF FF 01 00 06 00 54 53 68 61 70 65 07 00 00 00 "       // new class TShape, x = 7
              "FF FF 01 00 04 00 54 44 6F 74 FF FF FF FF 03 64 6F 74 " // new class TDot
              "03 80 04 03 02 01");                                    // known class TShape
}

TEST(Archive, RoundTripOfAHierarchy) {
    auto g = sample();
    CArchive ar(CArchive::store);
    ar.WriteObject(g.get());
    ar.WriteObject(g.get()); // a second reference is an index
    ar.WriteObject(nullptr);
    CArchive in(ar.GetBuffer(), "");
    // The caller owns the group from here on. The later reads in this test resolve to it by index,
    // so it must still be alive then.
    auto back = ReadOwnedObject<TGroup>(in);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->items.size(), 3u);
    EXPECT_EQ(back->items[0]->x, 7);
    ASSERT_TRUE(back->items[1]->IsKindOf(RUNTIME_CLASS(TDot)));
    EXPECT_EQ(static_cast<TDot*>(back->items[1].get())->name, "dot");
    EXPECT_EQ(back->items[2]->x, 0x01020304);
    EXPECT_FALSE(back->items[2]->IsKindOf(RUNTIME_CLASS(TDot)));
    // Starts as true so that the check below proves the call cleared it.
    bool is_new = true;
    // A back-reference yields the pointer already owned by `back`; taking ownership of it again
    // would delete the group twice.
    EXPECT_EQ(in.ReadObject(RUNTIME_CLASS(TGroup), &is_new), back.get());
    EXPECT_FALSE(is_new);
    EXPECT_EQ(in.ReadObject(nullptr), nullptr);
    EXPECT_EQ(in.BytesLeft(), 0u);
}

namespace {
// References to shapes owned elsewhere in the same archive.
class TRefs : public CObject {
    DECLARE_SERIAL(TRefs)
public:
    std::vector<TShape*> refs;
    // Keeps alive the shapes that first appear in this record. Those met earlier in the archive
    // belong to whoever loaded them, and `refs` merely points at them.
    std::vector<std::unique_ptr<CObject>> created; // loading: objects that were not back-references
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<std::uint32_t>(refs.size()));
            for (TShape* p : refs) ar.WriteObject(p);
        } else {
            std::uint32_t n = ar.ReadCount();
            // An object reference takes at least two bytes, hence the 2. The count comes from the
            // input and is checked before the loop relies on it.
            ar.CheckCount(n, 2);
            for (std::uint32_t i = 0; i < n; ++i) {
                bool is_new = false;
                // The class passed here is what makes the static_cast to TShape below valid. A
                // null reference is kept as a null entry.
                CObject* obj = ar.ReadObject(RUNTIME_CLASS(TShape), &is_new);
                // Only a new object is taken over; owning a back-reference as well would delete it
                // twice.
                if (is_new) created.emplace_back(obj);
                refs.push_back(static_cast<TShape*>(obj));
            }
        }
    }
};
IMPLEMENT_SERIAL(TRefs, CObject, 1)
} // namespace

TEST(Archive, ManyObjectsKeepTheirIndexesAndBackReferences) {
    // Past 0x7FFF indexes, which are written in the wide form. Indexes: 1 class TGroup, 2 the
    // group, 3 class TShape, 4.. the shapes, then class TDot, two dots, class TRefs, the refs.
    constexpr std::uint32_t n = 40000;
    TGroup g;
    for (std::uint32_t i = 0; i < n; ++i) {
        auto s = std::make_unique<TShape>();
        s->x = static_cast<std::int32_t>(i);
        g.items.push_back(std::move(s));
    }
    for (int i = 0; i < 2; ++i) g.items.push_back(std::make_unique<TDot>());
    TRefs refs;
    // Reversed, so the references begin with the dots' large indexes and end with the first
    // shapes' small ones, covering both tag forms.
    for (auto it = g.items.rbegin(); it != g.items.rend(); ++it) refs.refs.push_back(it->get());
    CArchive ar(CArchive::store);
    ar.WriteObject(&g);
    ar.WriteObject(&refs);
    const std::string& bytes = ar.GetBuffer();
    // With n = 40000 the shapes have indexes 4 to 40003, class TDot has 40004 and the dots have
    // 40005 and 40006.
    const std::uint32_t dot_class = 4 + n, last_dot = dot_class + 2;
    // The wide form of a tag is the word 0x7FFF followed by the 32-bit tag, low byte first. The
    // reference to the last dot, 40006 or 0x9C46, becomes FF 7F 46 9C 00 00; a class index has the
    // top bit set as well.
    auto wide = [](std::uint32_t tag) {
        std::string s("\xFF\x7F", 2);
        for (int i = 0; i < 4; ++i) s += static_cast<char>((tag >> (8 * i)) & 0xFF);
        return s;
    };
    EXPECT_NE(bytes.find(wide(0x80000000u | dot_class)), std::string::npos) << "second dot's class";
    EXPECT_NE(bytes.find(wide(last_dot)), std::string::npos) << "reference to the last dot";
    // The last two references are to the second and first shape, indexes 5 and 4, still written as
    // single words.
    EXPECT_EQ(hex(bytes.substr(bytes.size() - 4)), "05 00 04 00") << "references to the first shapes";

    CArchive in(bytes, "");
    // The group has to be read first, as it was written first: the references resolve to objects
    // this archive has already loaded. `gback` owns those objects while `rback` points at them.
    auto gback = ReadOwnedObject<TGroup>(in);
    auto rback = ReadOwnedObject<TRefs>(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    ASSERT_EQ(gback->items.size(), n + 2);
    ASSERT_EQ(rback->refs.size(), n + 2);
    EXPECT_TRUE(rback->created.empty());
    // Mismatches are counted and reported once, which keeps a failure from printing tens of
    // thousands of messages.
    std::uint32_t wrong = 0;
    for (std::uint32_t i = 0; i < n + 2; ++i) {
        // Undoes the reversal: refs[n + 1] is items[0], and refs[0] is items[n + 1].
        if (rback->refs[n + 1 - i] != gback->items[i].get()) ++wrong;
        if (i < n && gback->items[i]->x != static_cast<std::int32_t>(i)) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(gback->items[n + 1]->IsKindOf(RUNTIME_CLASS(TDot)));
}

// A count up to 0xFFFE is one word. The word 0xFFFF announces a 32-bit count, so 0xFFFF itself
// already needs the wide form: FF FF, then FF FF 00 00.
TEST(Archive, LargeCountsUseTheWideForm) {
    CArchive ar(CArchive::store);
    ar.WriteCount(0xFFFE);
    ar.WriteCount(0xFFFF);
    EXPECT_EQ(hex(ar.GetBuffer()), "FE FF FF FF FF FF 00 00");
    CArchive in(ar.GetBuffer(), "");
    EXPECT_EQ(in.ReadCount(), 0xFFFEu);
    EXPECT_EQ(in.ReadCount(), 0xFFFFu);
}

TEST(Archive, TruncatedAndCorruptInputsThrowArchiveExceptions) {
    CArchive ar(CArchive::store);
    auto g = sample();
    ar.WriteObject(g.get());
    const std::string good = ar.GetBuffer();
    // Tries each proper prefix, the empty one included, so the input ends once inside every field
    // and between fields.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(load_failure(good.substr(0, n)), CArchiveException::endOfFile);
    }
    std::string bad = good;
    bad[2] = 2; // schema 2 for TGroup
    EXPECT_EQ(load_failure(bad), CArchiveException::badSchema);
    bad = good;
    bad[6] = 'X'; // unknown class name
    EXPECT_EQ(load_failure(bad), CArchiveException::badClass);
    // A count far beyond the bytes left is refused before anything is allocated.
    bad = good;
    // Bytes 12 and 13 are the item count, after two bytes of tag, two of schema, two of name
    // length and six of name. FE FF makes the count 65534.
    bad[12] = '\xFE';
    bad[13] = '\xFF';
    EXPECT_EQ(load_failure(bad), CArchiveException::endOfFile);
    // A class index that was never written, and an object index where a class must be.
    EXPECT_EQ(load_failure(std::string("\x09\x80", 2)), CArchiveException::badIndex);
    // The length is given because the second byte is zero; without it the string would end after
    // one byte. The word 0x0005 lacks the 0x8000 bit that marks a class.
    EXPECT_EQ(load_failure(std::string("\x05\x00", 2)), CArchiveException::badIndex);
    // A huge string length.
    CArchive s(std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7), "");
    // The seven bytes are the longest prefix form: FF, FF FF, then the length 0x7FFFFFFF, with no
    // characters after it.
    std::string out;
    EXPECT_THROW(s >> out, CArchiveException);
    // An object of another class where a group is expected.
    CArchive o(CArchive::store);
    TOther other;
    o.WriteObject(&other);
    EXPECT_EQ(load_failure(o.GetBuffer()), CArchiveException::badClass);
}

TEST(Archive, ModeIsEnforced) {
    CArchive st(CArchive::store);
    std::uint8_t b;
    EXPECT_THROW(st >> b, CArchiveException);
    // One byte is present, so the refusal below is about the direction and not about an empty
    // archive.
    CArchive ld(std::string("x"), "");
    EXPECT_THROW(ld << std::uint8_t(1), CArchiveException);
}

namespace {
class TVersioned : public CObject {
    DECLARE_SERIAL(TVersioned)
public:
    unsigned seen = 0;
    void Serialize(CArchive& ar) override {
        // While loading, the archive reports the schema found in the input, which may differ from
        // the one the class is declared with.
        if (ar.IsLoading()) seen = ar.GetObjectSchema();
    }
};
IMPLEMENT_SERIAL(TVersioned, CObject, VERSIONABLE_SCHEMA | 2)
} // namespace

TEST(Archive, VersionableClassesAcceptOtherSchemas) {
    CArchive ar(CArchive::store);
    TVersioned v;
    ar.WriteObject(&v);
    std::string bytes = ar.GetBuffer();
    // The versionable flag stays out of the stream; just the number 2 is written.
    EXPECT_EQ(hex(bytes.substr(0, 4)), "FF FF 02 00");
    // Schema 1 is accepted here because the class is versionable. The same kind of mismatch on
    // TGroup ends in badSchema.
    bytes[2] = 1;
    CArchive in(bytes, "");
    auto back = ReadOwnedObject<TVersioned>(in);
    EXPECT_EQ(back->seen, 1u);
}

TEST(Archive, FileArchivesWriteAndReadTheBytesOfAMemoryArchive) {
    // Enough objects, long names and a payload larger than a block, so that numbers, tags, strings
    // and the payload all cross the blocks the file archives read and write.
    TGroup g;
    for (int i = 0; i < 30000; ++i) {
        auto d = std::make_unique<TDot>();
        d->x = i;
        // Lengths run from 0 to 299, so names use both the one-byte prefix and, from 255 on, the
        // three-byte one.
        d->name = std::string(static_cast<std::size_t>(i % 300), static_cast<char>('a' + i % 26));
        g.items.push_back(std::move(d));
    }
    const std::string payload(600 * 1024, 'p');
    auto write = [&](CArchive& ar) {
        ar.WriteObject(&g);
        ar.WriteCountedBytes(payload);
        ar << std::uint32_t{0xDEADBEEF};
    };
    CArchive mem(CArchive::store);
    write(mem);
    const std::string expected = mem.GetBuffer();

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The descriptor still belongs to `f`; closing the stream at the end closes it.
    const int fd = ::fileno(f);
    {
        CArchive out(fd, CArchive::store, 0, "f.sav");
        write(out);
        // Flushed before the file is read back through the descriptor, since bytes still held by
        // the archive would be missing.
        EXPECT_TRUE(out.Flush());
    }
    // One byte more than expected, so that a file that is too long makes pread return a larger
    // count.
    std::string written(expected.size() + 1, '\0');
    EXPECT_EQ(::pread(fd, written.data(), written.size(), 0), static_cast<ssize_t>(expected.size()));
    written.resize(expected.size());
    // Compared as a bool so that a failure does not print megabytes of text.
    EXPECT_TRUE(written == expected);

    ::lseek(fd, 0, SEEK_SET);
    // The rewind is needed because writing left the offset at the end and pread does not move it.
    CArchive in(fd, CArchive::load, expected.size(), "f.sav");
    auto back = ReadOwnedObject<TGroup>(in);
    EXPECT_EQ(in.ReadCountedBytes(), payload);
    std::uint32_t last = 0;
    in >> last;
    EXPECT_EQ(last, 0xDEADBEEFu);
    EXPECT_EQ(in.BytesLeft(), 0u);
    ASSERT_EQ(back->items.size(), g.items.size());
    int wrong = 0;
    for (std::size_t i = 0; i < g.items.size(); ++i) {
        const auto& a = static_cast<const TDot&>(*g.items[i]);
        const auto& b = static_cast<const TDot&>(*back->items[i]);
        if (a.x != b.x || a.name != b.name) ++wrong;
    }
    EXPECT_EQ(wrong, 0);

    // A file shorter than the size given ends in endOfFile, not in what lies beyond.
    ::lseek(fd, 0, SEEK_SET);
    CArchive longer(fd, CArchive::load, expected.size() + 10, "f.sav");
    try {
        ReadOwnedObject<TGroup>(longer);
        longer.ReadCountedBytes();
        // Four bytes of real data remain, and the size given claims ten more. Reading 14 stays
        // within the claimed size but passes the real end of the file.
        longer.ReadBytes(14);
        ADD_FAILURE() << "read past the end of the file";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    std::fclose(f);
}
