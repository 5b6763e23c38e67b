// Field lists, the owning object list and checked copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/archive/OwningList.h"
#include "platform/archive/TypedCopy.h"

using namespace platform;

namespace {

// Uppercase hex pairs separated by spaces; unsigned char keeps both digit indexes within 0 to 15.
std::string field_hex(const std::string& s) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

class FShape : public CObject {
    DECLARE_SERIAL(FShape)
public:
    int x = 0;
    void Serialize(CArchive& ar) override { ar.fields(x); }
};
IMPLEMENT_SERIAL(FShape, CObject, 1)

// An embedded member with a record of its own.
struct FPart {
    // Not a CObject, so it is stored in place without a class tag: a = -1 and b = "x" give just FF
    // FF 01 78.
    std::int16_t a = 0;
    std::string b;
    void Serialize(CArchive& ar) { ar.fields(a, b); }
};

// One member of every wire rule, and a member that only records of version 2 hold.
class FRecord : public CObject {
    DECLARE_SERIAL(FRecord)
public:
    // Shared by all records, so a test that changes it must set it back, or later stores and loads
    // use the wrong version.
    static inline std::uint32_t writing = 2; // the version written and the highest one read
    std::uint32_t version = 0;
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    int i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    double d = 0;
    float f = 0;
    std::string text;
    int flag = 0;
    std::string path;
    std::vector<std::string> names;
    FPart part;
    std::unique_ptr<FShape> shape;
    OwningList<FShape> shapes;
    std::string added;

    // One list serves both directions, and its order is the order of the bytes. The head comes
    // first because it settles `version`, when storing too, and the branch after the list depends
    // on that.
    void Serialize(CArchive& ar) override {
        ar.fields(record_head(RUNTIME_CLASS(FRecord), version, writing), u8, u16, i32, u32, i64, d, f, text,
                  as<std::uint16_t>(flag), stored_only(path), names, part, shape, shapes);
        if (record_version_number(version) >= 2) ar.fields(added);
    }
};
IMPLEMENT_SERIAL(FRecord, CObject, 1)

FRecord sample_record() {
    FRecord r;
    r.u8 = 0xAB;
    r.u16 = 0x1234;
    r.i32 = -2;
    r.u32 = 0xDEADBEEF;
    r.i64 = 0x0102030405060708;
    r.d = 1.0;
    r.f = 1.0f;
    r.text = "hi";
    // Wider than 16 bits on purpose: stored as a word it becomes 01 00 and loads as 1.
    r.flag = 0x10001;
    r.path = "/p";
    r.names = {"a", "bc"};
    r.part.a = -1;
    r.part.b = "x";
    r.shape = std::make_unique<FShape>();
    r.shape->x = 7;
    r.shapes.append(std::make_unique<FShape>())->x = 5;
    // A null entry is stored and counted but left out on loading.
    r.shapes.emplace_back(nullptr);
    r.added = "v2";
    return r;
}

// Calls Serialize directly, not WriteObject, so the class reference at the front comes from the
// record head. The parameter is not const because Serialize also updates the record.
std::string stored(FRecord& r) {
    CArchive out(CArchive::store);
    r.Serialize(out);
    return out.GetBuffer();
}

// Returns the cause of the archive exception thrown while loading a record, or none if it loads.
// Bytes left over are not checked.
CArchiveException::Cause field_load_failure(const std::string& bytes) {
    CArchive in(bytes, "f");
    FRecord r;
    try {
        r.Serialize(in);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

// A copyable record with the system's copy and clone operations, and a class derived from it.
class FItem : public CObject {
    DECLARE_DYNCREATE(FItem)
public:
    int v = 0;
    // No recursion: copy_checked calls back with an FItem&, which selects the typed overload
    // below.
    void copy(void* target) const { copy_checked(*this, target); }
    void copy(FItem& target) const { target.v = v; }
    // The caller owns the clone. If the allocation fails the code is thrown before `*out` is
    // assigned.
    void clone(FItem** out) const { *out = clone_of(*this, 0xE8000001u).release(); }
};
IMPLEMENT_DYNCREATE(FItem, CObject)

class FItemPlus : public FItem {
    DECLARE_DYNCREATE(FItemPlus)
};
IMPLEMENT_DYNCREATE(FItemPlus, FItem)

} // namespace

TEST(FieldList, OneListWritesAndReadsEveryWireRule) {
    // The record itself takes no object index, so class FRecord is 1, class FShape 2 and the owned
    // shape 3. The list's shape therefore starts with 02 80, the known class 2, and the null entry
    // is 00 00.
    FRecord r = sample_record();
    const std::string bytes = stored(r);
    EXPECT_EQ(field_hex(bytes),
              "FF FF 01 00 07 00 46 52 65 63 6F 72 64 02 00 00 00 " // class reference, version 2
              "AB 34 12 FE FF FF FF EF BE AD DE 08 07 06 05 04 03 02 01 "
              "00 00 00 00 00 00 F0 3F 00 00 80 3F "             // double, float
              "02 68 69 01 00 02 2F 70 "                         // text, flag as a word, path
              "02 00 01 61 02 62 63 FF FF 01 78 "                // names, embedded part
              "FF FF 01 00 06 00 46 53 68 61 70 65 07 00 00 00 " // owned object
              "02 00 02 80 05 00 00 00 00 00 "                   // list: a shape, a null entry
              "02 76 32");                                       // the version 2 member

    CArchive in(bytes, "f");
    FRecord back;
    // Values set beforehand show what loading leaves alone: the path is kept, and the existing
    // shape stays at the front of the list.
    back.path = "/mine";
    back.shapes.append(std::make_unique<FShape>())->x = 1;
    back.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(back.version, 2u);
    EXPECT_EQ(back.u8, 0xAB);
    EXPECT_EQ(back.u16, 0x1234);
    EXPECT_EQ(back.i32, -2);
    EXPECT_EQ(back.u32, 0xDEADBEEFu);
    EXPECT_EQ(back.i64, 0x0102030405060708);
    EXPECT_EQ(back.d, 1.0);
    EXPECT_EQ(back.f, 1.0f);
    EXPECT_EQ(back.text, "hi");
    EXPECT_EQ(back.flag, 1);       // the low 16 bits, zero-extended
    EXPECT_EQ(back.path, "/mine"); // read past
    EXPECT_EQ(back.names, (std::vector<std::string>{"a", "bc"}));
    EXPECT_EQ(back.part.a, -1);
    EXPECT_EQ(back.part.b, "x");
    ASSERT_TRUE(back.shape);
    EXPECT_EQ(back.shape->x, 7);
    // Loading appends to the list and leaves the null entry out.
    ASSERT_EQ(back.shapes.size(), 2u);
    EXPECT_EQ(back.shapes[0]->x, 1);
    EXPECT_EQ(back.shapes[1]->x, 5);
    EXPECT_EQ(back.added, "v2");
}

TEST(FieldList, RecordVersionsBranchAndAreChecked) {
    FRecord r = sample_record();
    FRecord::writing = 1;
    const std::string v1 = stored(r);
    // Set back before loading, because this is also the highest version accepted.
    FRecord::writing = 2;
    // The version follows two bytes of tag, two of schema, two of name length and the seven
    // letters of the name, hence offset 13.
    EXPECT_EQ(v1.substr(13, 4), std::string("\x01\x00\x00\x00", 4));
    CArchive in(v1, "f");
    FRecord back;
    back.Serialize(in); // a version 1 record has no version 2 member
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(back.added, "");
    EXPECT_EQ(back.text, "hi");

    std::string bytes = stored(r);
    struct Case {
        std::uint32_t word;
        CArchiveException::Cause cause;
    };
    const Case cases[] = {{2, CArchiveException::none},
                          {0x10000002, CArchiveException::none}, // flag bits are not the number
                          {3, CArchiveException::badSchema},
                          {0, CArchiveException::badSchema}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::string b = bytes;
        // Overwrites the version with the case's word, low byte first. A word of 3 is above the
        // highest version read, and 0 is refused as well.
        for (int i = 0; i < 4; ++i) b[13 + i] = static_cast<char>(c.word >> (8 * i));
        EXPECT_EQ(field_load_failure(b), c.cause);
    }
    // Another class where the record's class must be.
    bytes[6] = 'G';
    // Offset 6 is the first letter of the class name, so the record now claims to be a "GRecord".
    EXPECT_EQ(field_load_failure(bytes), CArchiveException::badClass);
}

namespace {
// A versionable class whose schema 2 added a member.
class FVersioned : public CObject {
    DECLARE_SERIAL(FVersioned)
public:
    int a = 0;
    int b = 0;
    void Serialize(CArchive& ar) override {
        ar.fields(a);
        // Works in both directions: storing uses the declared schema 2 and writes b, while loading
        // follows the schema in the input.
        if (RecordSchema(ar, RUNTIME_CLASS(FVersioned)) >= 2) ar.fields(b);
    }
};
IMPLEMENT_SERIAL(FVersioned, CObject, VERSIONABLE_SCHEMA | 2)
} // namespace

TEST(FieldList, SchemaBranchesOfVersionableClasses) {
    FVersioned v;
    v.a = 1;
    v.b = 2;
    CArchive out(CArchive::store);
    out.WriteObject(&v);
    // The header is 16 bytes: six for tag, schema and name length, ten for the name.
    EXPECT_EQ(field_hex(out.GetBuffer().substr(16)), "01 00 00 00 02 00 00 00");
    // Keeps the header and the four bytes of a, which is the whole of a schema 1 object.
    std::string old = out.GetBuffer().substr(0, 20);
    old[2] = 1; // schema 1: no second member
    CArchive in(old, "f");
    auto back = ReadOwnedObject<FVersioned>(in);
    EXPECT_EQ(back->a, 1);
    EXPECT_EQ(back->b, 0);
    EXPECT_EQ(in.BytesLeft(), 0u);
}

TEST(OwningList, LoadingTakesAllOrNothing) {
    // Two entries, the second a back-reference to the first: refused, and the list is unchanged.
    CArchive out(CArchive::store);
    FShape s;
    // Written by hand because a list of unique owners could not hold the same object twice.
    out.WriteCount(2);
    out.WriteObject(&s);
    out.WriteObject(&s);
    OwningList<FShape> list;
    list.append(std::make_unique<FShape>());
    CArchive in(out.GetBuffer(), "f");
    try {
        list.Serialize(in);
        FAIL() << "a back-reference was taken into an owning list";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    // The first entry was valid, yet it is not in the list: nothing is added unless the whole load
    // succeeds.
    EXPECT_EQ(list.size(), 1u);
}

TEST(OwningList, CopyIsOfIndependentClonesWithoutNullEntries) {
    OwningList<FItem> from, to;
    from.append(std::make_unique<FItem>())->v = 1;
    from.emplace_back(nullptr);
    from.append(std::make_unique<FItem>())->v = 3;
    to.append(std::make_unique<FItem>())->v = 9;
    // Replaces the old contents: the 9 is gone, and three source entries with one null give two
    // clones.
    to.copy_from(from);
    ASSERT_EQ(to.size(), 2u);
    EXPECT_EQ(to[0]->v, 1);
    EXPECT_EQ(to[1]->v, 3);
    EXPECT_NE(to[0].get(), from[0].get());
    // Copying a list onto itself must not empty it first.
    to.copy_from(to);
    EXPECT_EQ(to.size(), 2u);
}

TEST(TypedCopy, TargetOfAnotherClassGetsNothing) {
    FItem a;
    a.v = 5;
    FItem b;
    EXPECT_TRUE(copy_checked(a, &b));
    EXPECT_EQ(b.v, 5);
    // True without any copying, since source and target are the same object.
    EXPECT_TRUE(copy_checked(a, &a));

    FItemPlus plus;
    FShape shape;
    EXPECT_FALSE(copy_checked(a, &plus)); // a derived class is another class
    EXPECT_FALSE(copy_checked(a, &shape));
    EXPECT_FALSE(copy_checked(a, nullptr));
    // The untyped copy drops the answer of copy_checked, so a refusal shows only in plus.v still
    // being 0 and not 5.
    a.copy(static_cast<void*>(&plus));
    EXPECT_EQ(plus.v, 0);
    EXPECT_EQ(shape.x, 0);

    // Unlike copy_checked, which wants exactly the same class, kind_cast accepts a derived one and
    // returns the same object.
    EXPECT_EQ(&kind_cast<FItem>(plus, 0xE4000001u), &plus);
    try {
        kind_cast<FItem>(shape, 0xE4000001u);
        FAIL() << "no code";
    } catch (const ErrorCode& e) {
        EXPECT_EQ(e.code(), 0xE4000001u);
    }
}
