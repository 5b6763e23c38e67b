#pragma once
// The framework's binary archive, byte-compatible with its files: little-endian numbers, counted
// strings, class records, objects with a run-time class registry, and object lists.
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/archive/ClassRegistry.h"
#include "zmplatform_export.h"

namespace platform {

class CArchive;
class CObject;

// A schema with this bit accepts objects written with any schema (GetObjectSchema tells which).
inline constexpr unsigned VERSIONABLE_SCHEMA = 0x80000000u;

class ZMPLATFORM_EXPORT CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    bool IsKindOf(const CRuntimeClass* cls) const;
    bool IsSerializable() const;
    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_DYNAMIC(cls)                                                       \
public:                                                                            \
    static const ::platform::CRuntimeClass class##cls;                             \
    static const ::platform::CRuntimeClass* GetThisClass() { return &class##cls; } \
    const ::platform::CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls) \
    DECLARE_DYNAMIC(cls)       \
    static ::platform::CObject* CreateObject();

#define DECLARE_SERIAL(cls) DECLARE_DYNCREATE(cls)

#define ZM_IMPLEMENT_RUNTIMECLASS(cls, base, schema, create)                                       \
    const ::platform::CRuntimeClass cls::class##cls = {#cls, schema, create, RUNTIME_CLASS(base)}; \
    const ::platform::CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

#define IMPLEMENT_DYNAMIC(cls, base) ZM_IMPLEMENT_RUNTIMECLASS(cls, base, 0xFFFFu, nullptr)

#define IMPLEMENT_DYNCREATE(cls, base)                               \
    ::platform::CObject* cls::CreateObject() { return new cls; }     \
    ZM_IMPLEMENT_RUNTIMECLASS(cls, base, 0xFFFFu, cls::CreateObject) \
    static const bool zm_registered_##cls = (::platform::module_classes().Register(RUNTIME_CLASS(cls)), true);

#define IMPLEMENT_SERIAL(cls, base, schema)                         \
    ::platform::CObject* cls::CreateObject() { return new cls; }    \
    ZM_IMPLEMENT_RUNTIMECLASS(cls, base, schema, cls::CreateObject) \
    static const bool zm_registered_##cls = (::platform::module_classes().Register(RUNTIME_CLASS(cls)), true);

// Archive failures, with the framework's causes.
class ZMPLATFORM_EXPORT CArchiveException : public std::exception {
public:
    enum Cause {
        none = 0,
        generic = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7
    };
    CArchiveException(Cause cause, std::string fileName);
    Cause m_cause;
    std::string m_strFileName;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

// An archive over bytes in memory: a storing archive collects what is written (GetBuffer), a
// loading archive reads bytes handed to it. Files are read and written whole by the caller.
class ZMPLATFORM_EXPORT CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // Objects read are created from the classes of `classes`: by default those of the binary
    // whose code makes the archive.
    explicit CArchive(Mode mode, std::string fileName = {}, // storing, or loading nothing
                      const ClassRegistry& classes = module_classes());
    CArchive(std::string bytes, std::string fileName, // loading these bytes
             const ClassRegistry& classes = module_classes());
    // Over an open file (the caller keeps and closes it): a storing archive writes its bytes to the
    // file in blocks as they come (Flush writes the rest); a loading archive reads the file's `size`
    // bytes from its current position in blocks as they are needed. Neither holds the whole file.
    CArchive(int fd, Mode mode, std::size_t size, std::string fileName,
             const ClassRegistry& classes = module_classes());
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return mode_ == store; }
    bool IsLoading() const { return mode_ == load; }
    const std::string& GetFileName() const { return fileName_; }

    // Storing: the bytes written so far (over a file: those not yet written to it), and room for
    // `n` of them, so that a large archive is not copied again and again as it grows.
    const std::string& GetBuffer() const { return buf_; }
    void Reserve(std::size_t n) {
        if (IsStoring()) buf_.reserve(n);
    }
    // Storing over a file: writes what is buffered; false when any write to the file failed.
    bool Flush();
    // The errno of the first failed write to the file, else 0.
    int WriteError() const { return writeError_; }
    // Loading: bytes not yet read, and the read position.
    std::size_t BytesLeft() const { return end_ - base_ - pos_; }
    std::size_t Position() const { return base_ + pos_; }

    // Raw bytes.
    void Write(const void* data, std::size_t n);
    void Read(void* data, std::size_t n); // throws endOfFile when fewer bytes are left
    std::string ReadBytes(std::size_t n); // same, as a byte string

    // Numbers, little-endian. int is the 32-bit LONG of the files; there is no `long` on purpose.
    CArchive& operator<<(std::uint8_t v);
    CArchive& operator<<(char v);
    CArchive& operator<<(std::uint16_t v);
    CArchive& operator<<(std::int16_t v);
    CArchive& operator<<(std::int32_t v);
    CArchive& operator<<(std::uint32_t v);
    CArchive& operator<<(std::int64_t v);
    CArchive& operator<<(std::uint64_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator>>(std::uint8_t& v);
    CArchive& operator>>(char& v);
    CArchive& operator>>(std::uint16_t& v);
    CArchive& operator>>(std::int16_t& v);
    CArchive& operator>>(std::int32_t& v);
    CArchive& operator>>(std::uint32_t& v);
    CArchive& operator>>(std::int64_t& v);
    CArchive& operator>>(std::uint64_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);

    // Counted strings (length byte; 0xFF + 16-bit; 0xFF 0xFFFF + 32-bit). Written as the bytes
    // given (UTF-8); read texts that are not valid UTF-8 are taken as GB18030 and converted.
    CArchive& operator<<(const std::string& s);
    CArchive& operator<<(const char* s) { return *this << std::string(s); }
    CArchive& operator>>(std::string& s);
    // The same without conversion on read (binary payloads in string form).
    void WriteCountedBytes(std::string_view s);
    std::string ReadCountedBytes();

    // Element counts of lists (16-bit; 0xFFFF + 32-bit when large).
    void WriteCount(std::uint32_t n);
    std::uint32_t ReadCount();
    // Throws endOfFile unless `count` elements of at least `min_bytes_each` bytes can be left.
    void CheckCount(std::uint64_t count, std::size_t min_bytes_each = 1) const;

    // Class records: new class = 0xFFFF, 16-bit schema, 16-bit name length, name; a class
    // already written = 0x8000 | index. Classes and objects share one index map starting at 1.
    void WriteClass(const CRuntimeClass* cls);
    // Reads a class record; checks it derives from `requested` (badClass) and its schema
    // (badSchema). Returns the class and its schema.
    const CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, unsigned* schema = nullptr);

    // Objects: null = 0x0000; already written = its index; else class record then the object's
    // Serialize. The reader creates the object by its class (the caller owns it); `is_new`
    // tells whether it was created by this call or is a back-reference to one read before.
    void WriteObject(const CObject* obj);
    CObject* ReadObject(const CRuntimeClass* requested, bool* is_new = nullptr);

    // The schema of the object being read (valid inside its Serialize).
    unsigned GetObjectSchema() const { return objectSchema_; }

    // The members of a record in archive order: written when storing, read back into the same
    // members when loading, each by the wire rule of its type (field lists, below).
    template <class... F> CArchive& fields(F&&... members);

    // Free for the caller, like the framework's m_pDocument.
    void* m_pDocument = nullptr;

private:
    [[noreturn]] void fail(CArchiveException::Cause cause) const;
    template <class T> void put(T v);
    template <class T> T get();
    std::uint32_t readClassTag(std::uint16_t* wTag);
    const CRuntimeClass* readClassBody(std::uint16_t wTag, std::uint32_t obTag, const CRuntimeClass* requested,
                                       unsigned* schema);
    // Over a file: the next block into the buffer (loading), the buffer out to the file (storing).
    void fill();
    void drain();

    Mode mode_;
    std::string fileName_;
    const ClassRegistry* classes_;
    std::string buf_;
    std::size_t pos_ = 0;  // in buf_
    int fd_ = -1;          // the file of a file archive
    std::size_t base_ = 0; // the file offset of buf_'s first byte
    std::size_t end_ = 0;  // loading: the offset of the end of the bytes
    bool writeFailed_ = false;
    int writeError_ = 0;
    unsigned objectSchema_ = 0xFFFFFFFFu;
    // Storing: class or object -> index. Loading: index -> class or object, one entry for every
    // object read (a deque: no copy of the whole map as it grows).
    struct Entry {
        const void* p = nullptr; // the class, or the object (null: none, or an object that failed)
        unsigned schema = 0;     // a class's
        bool object = false;
        const CRuntimeClass* cls() const { return object ? nullptr : static_cast<const CRuntimeClass*>(p); }
        CObject* obj() const { return object ? static_cast<CObject*>(const_cast<void*>(p)) : nullptr; }
    };
    std::deque<Entry> loadMap_;
    // Storing: an open-addressed table (null: a free slot), so that a label of many objects is
    // written without an allocation per object.
    std::vector<std::pair<const void*, std::uint32_t>> storeSlots_;
    std::size_t storeCount_ = 0;
    std::uint32_t mapCount_ = 1;
    std::uint32_t storeIndex(const void* p) const;
    void storeInsert(const void* p, std::uint32_t index);
};

// Typed object helpers.
template <class T> CArchive& operator<<(CArchive& ar, const T* obj) requires std::is_base_of_v<CObject, T> {
    ar.WriteObject(obj);
    return ar;
}

// Reads one object of class T (or derived) that this call creates; a back-reference or an object
// of another class is a badClass/badIndex archive exception.
template <class T> std::unique_ptr<T> ReadOwnedObject(CArchive& ar) {
    bool is_new = false;
    CObject* obj = ar.ReadObject(T::GetThisClass(), &is_new);
    if (obj && !is_new) throw CArchiveException(CArchiveException::badIndex, ar.GetFileName());
    return std::unique_ptr<T>(static_cast<T*>(obj));
}

// ---- Field lists ----
//
// A record names its members once, in archive order; the same list writes them when the archive
// stores and reads them when it loads:
//
//     void CSort_condition::Serialize(CArchive& ar) { ar.fields(table, field, as<std::uint16_t>(descending)); }
//
// Wire rules by member type:
//   8- to 64-bit integers, float, double  their own width, little-endian (int is the files' LONG;
//                                         bool and long long have no rule: say as<W>)
//   std::string                           counted string
//   std::vector<std::string>              element count, then each string
//   std::unique_ptr<T>, T a CObject       object record (the null tag for none); loading creates it
//   a class with Serialize(CArchive&)     its own record in place, without a class record
//                                         (embedded members, condition lists, OwningList)
// Adapters for members whose wire form is not their type's:
//   as<W>(x)                        x written as a W; read as a W and converted into x
//   stored_only(x)                  x written; on load the stored value is read past, x is kept
//   record_head(cls, version, n)    class reference of cls, then the 32-bit record version
//                                   (below)
// Version and schema branches are ordinary code around further lists:
//     ar.fields(record_head(RUNTIME_CLASS(CThing), version, 2), a, b);
//     if (record_version_number(version) >= 2) ar.fields(c);

template <class T> void SerializeField(CArchive& ar, T& member);

// The version number of a record version word (its top four bits are flags).
constexpr std::uint32_t record_version_number(std::uint32_t word) { return word & 0x0FFFFFFFu; }

// Adapter: the member written and read as a W.
template <class W, class T> struct WireAs {
    T& member;
    void transfer(CArchive& ar) {
        if (ar.IsStoring()) {
            ar << static_cast<W>(member);
        } else {
            W w{};
            ar >> w;
            member = static_cast<T>(w);
        }
    }
};
template <class W, class T> WireAs<W, T> as(T& member) { return {member}; }

// Adapter: the member is written; loading reads the stored value past and keeps the member.
template <class T> struct StoredOnly {
    T& member;
    void transfer(CArchive& ar) {
        if (ar.IsStoring()) {
            platform::SerializeField(ar, member);
        } else {
            T skipped{};
            platform::SerializeField(ar, skipped);
        }
    }
};
template <class T> StoredOnly<T> stored_only(T& member) { return {member}; }

// Adapter: a record's head, the class reference of `cls` and a 32-bit record version. Storing
// writes `current` (and sets `version` to it); loading reads the class reference (which must be
// `cls` or derived from it) and the version word into `version`, and fails with badSchema unless
// its number is 1 to `current`.
struct RecordHead {
    const CRuntimeClass* cls;
    std::uint32_t& version;
    std::uint32_t current;
    void transfer(CArchive& ar) {
        if (ar.IsStoring()) {
            version = current;
            ar.WriteClass(cls);
            ar << version;
            return;
        }
        ar.ReadClass(cls);
        std::uint32_t word = 0;
        ar >> word;
        const std::uint32_t number = record_version_number(word);
        if (number < 1 || number > current) throw CArchiveException(CArchiveException::badSchema, ar.GetFileName());
        version = word;
    }
};
inline RecordHead record_head(const CRuntimeClass* cls, std::uint32_t& version, std::uint32_t current = 1) {
    return {cls, version, current};
}

// The schema of the record being written (its class's) or read (the stored one): for schema
// branches of versionable classes, inside their Serialize.
inline unsigned RecordSchema(const CArchive& ar, const CRuntimeClass* cls) {
    return ar.IsStoring() ? (cls->m_wSchema & 0xFFFFu) : ar.GetObjectSchema();
}

namespace archive_detail {
template <class T> struct owned_object : std::false_type {};
template <class T> struct owned_object<std::unique_ptr<T>> : std::is_base_of<CObject, T> {};
template <class> inline constexpr bool no_rule = false;
} // namespace archive_detail

template <class T> void SerializeField(CArchive& ar, T& member) {
    if constexpr (requires { member.transfer(ar); }) {
        member.transfer(ar);
    } else if constexpr (requires {
                             ar << member;
                             ar >> member;
                         }) {
        if (ar.IsStoring()) ar << member;
        else ar >> member;
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<std::uint32_t>(member.size()));
            for (const auto& s : member) ar << s;
        } else {
            const std::uint32_t n = ar.ReadCount();
            ar.CheckCount(n, 1);
            member.assign(n, std::string());
            for (auto& s : member) ar >> s;
        }
    } else if constexpr (archive_detail::owned_object<T>::value) {
        if (ar.IsStoring()) ar.WriteObject(member.get());
        else member = ReadOwnedObject<typename T::element_type>(ar);
    } else if constexpr (requires { member.Serialize(ar); }) {
        member.Serialize(ar);
    } else {
        static_assert(archive_detail::no_rule<T>, "no wire rule for this member type: give one with as<W>()");
    }
}

template <class... F> CArchive& CArchive::fields(F&&... members) {
    (SerializeField(*this, members), ...);
    return *this;
}

} // namespace platform
