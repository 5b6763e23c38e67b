#include "platform/archive/ClassRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/archive/Archive.h"

using namespace platform;

// Classes with records of their own that no registry holds until a test registers them: each
// registry stands for one binary of the process. app::TBarcode and lib::TBarcode are the program's
// barcode class and a library's built-in copy of it (one class name).
#define ZM_TEST_CLASS(cls, schema)                               \
    ::platform::CObject* cls::CreateObject() { return new cls; } \
    ZM_IMPLEMENT_RUNTIMECLASS(cls, CObject, schema, cls::CreateObject)

namespace app {
class TBarcode : public CObject {
    DECLARE_SERIAL(TBarcode)
public:
    std::int32_t symbology = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << symbology;
        else ar >> symbology;
    }
};
ZM_TEST_CLASS(TBarcode, 1)
} // namespace app

namespace lib {
class TBarcode : public CObject {
    DECLARE_SERIAL(TBarcode)
public:
    std::int32_t symbology = -1;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << symbology;
        else ar >> symbology;
    }
};
ZM_TEST_CLASS(TBarcode, 1)

// A class of an extension library, as a database set of the program's label files.
class TDatabaseSet : public CObject {
    DECLARE_SERIAL(TDatabaseSet)
public:
    std::string alias;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << alias;
        else ar >> alias;
    }
};
ZM_TEST_CLASS(TDatabaseSet, 1)
} // namespace lib

namespace {

// A label fragment: the program's barcode, then a database set.
std::string fragment() {
    CArchive ar(CArchive::store);
    app::TBarcode barcode;
    barcode.symbology = 7;
    lib::TDatabaseSet set;
    set.alias = "Orders";
    ar.WriteObject(&barcode);
    ar.WriteObject(&set);
    return ar.GetBuffer();
}

std::optional<CArchiveException::Cause> read_failure(const std::string& bytes, const ClassRegistry& classes) {
    CArchive in(bytes, "label.lab", classes);
    try {
        std::unique_ptr<CObject> a(in.ReadObject(nullptr));
        std::unique_ptr<CObject> b(in.ReadObject(nullptr));
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return std::nullopt;
}

} // namespace

TEST(ClassRegistry, ProgramFindsItsOwnClassesFirstThenThoseOfExtensions) {
    ClassRegistry program(ClassRegistry::program);
    program.Register(app::TBarcode::GetThisClass());
    EXPECT_EQ(program.Find("TDatabaseSet"), nullptr);
    {
        ClassRegistry extension(ClassRegistry::extension);
        extension.Register(lib::TDatabaseSet::GetThisClass());
        extension.Register(lib::TBarcode::GetThisClass());
        EXPECT_EQ(program.Find("TDatabaseSet"), lib::TDatabaseSet::GetThisClass());
        EXPECT_EQ(program.FindOwn("TDatabaseSet"), nullptr);
        EXPECT_EQ(program.Find("TBarcode"), app::TBarcode::GetThisClass());
        EXPECT_EQ(extension.Find("TBarcode"), lib::TBarcode::GetThisClass());

        CArchive in(fragment(), "label.lab", program);
        std::unique_ptr<CObject> barcode(in.ReadObject(nullptr));
        std::unique_ptr<CObject> set(in.ReadObject(nullptr));
        ASSERT_TRUE(barcode && set);
        EXPECT_EQ(barcode->GetRuntimeClass(), app::TBarcode::GetThisClass());
        EXPECT_EQ(static_cast<app::TBarcode&>(*barcode).symbology, 7);
        ASSERT_EQ(set->GetRuntimeClass(), lib::TDatabaseSet::GetThisClass());
        EXPECT_EQ(static_cast<lib::TDatabaseSet&>(*set).alias, "Orders");
    }
    // An unloaded extension's classes are gone with it.
    EXPECT_EQ(program.Find("TDatabaseSet"), nullptr);
    EXPECT_EQ(read_failure(fragment(), program), CArchiveException::badClass);
}

TEST(ClassRegistry, RegularLibraryKeepsItsCopyOfAClassToItself) {
    ClassRegistry program(ClassRegistry::program);
    program.Register(app::TBarcode::GetThisClass());
    ClassRegistry extension(ClassRegistry::extension);
    extension.Register(lib::TDatabaseSet::GetThisClass());
    ClassRegistry library(ClassRegistry::regular);
    library.Register(lib::TBarcode::GetThisClass());

    EXPECT_EQ(program.Find("TBarcode"), app::TBarcode::GetThisClass());
    EXPECT_EQ(library.Find("TBarcode"), lib::TBarcode::GetThisClass());
    EXPECT_EQ(library.Find("TDatabaseSet"), nullptr);

    // The library reads its own copy of the barcode class; the database set is not one of its
    // classes.
    CArchive in(fragment(), "label.lab", library);
    std::unique_ptr<CObject> barcode(in.ReadObject(nullptr));
    ASSERT_TRUE(barcode);
    EXPECT_EQ(barcode->GetRuntimeClass(), lib::TBarcode::GetThisClass());
    EXPECT_EQ(static_cast<lib::TBarcode&>(*barcode).symbology, 7);
    EXPECT_EQ(read_failure(fragment(), library), CArchiveException::badClass);
    EXPECT_EQ(read_failure(fragment(), program), std::nullopt);
}

TEST(ClassRegistry, FirstClassOfANameStays) {
    ClassRegistry program(ClassRegistry::program);
    program.Register(app::TBarcode::GetThisClass());
    program.Register(lib::TBarcode::GetThisClass());
    EXPECT_EQ(program.Find("TBarcode"), app::TBarcode::GetThisClass());
}
