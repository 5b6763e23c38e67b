/*
 * Stores and loads numbers, strings, counts and graphs of CObject-derived objects in a tagged
 * little-endian format, through a buffer that lives in memory or moves in blocks to and from a
 * file descriptor. Classes and objects share one sequence of indices: the first occurrence is
 * written in full, a later one as its index. Both directions must number them in the same order.
 * Bad data and use in the wrong direction throw CArchiveException, while a failed file write is
 * remembered for Flush to report.
 */
#include "platform/archive/Archive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/text/Text.h"

namespace platform {

namespace {

// A 16-bit tag opens each class or object: 0 is null, 1 to 0x7FFE an object's index, 0x7FFF
// announces a 32-bit tag, 0x8000 plus an index is a known class, and 0xFFFF starts a new class
// record.
constexpr std::uint16_t wNullTag = 0;
constexpr std::uint16_t wNewClassTag = 0xFFFF;
constexpr std::uint16_t wClassTag = 0x8000;
constexpr std::uint32_t dwBigClassTag = 0x80000000u;
constexpr std::uint16_t wBigObjectTag = 0x7FFF;
constexpr std::uint32_t nMaxMapCount = 0x3FFFFFFEu;
constexpr std::size_t kMaxClassName = 64;
// The block a file archive reads or writes at a time.
constexpr std::size_t kFileBlock = 256 * 1024;

const char* cause_text(CArchiveException::Cause c) {
    switch (c) {
    case CArchiveException::none: return "no error";
    case CArchiveException::generic: return "unknown error";
    case CArchiveException::readOnly: return "tried to write to an archive opened for loading";
    case CArchiveException::endOfFile: return "reached the end of the file while reading an object";
    case CArchiveException::writeOnly: return "tried to read from an archive opened for storing";
    case CArchiveException::badIndex: return "invalid file format";
    case CArchiveException::badClass: return "tried to read an object of an unexpected type";
    case CArchiveException::badSchema: return "tried to read an object with a different version of the class";
    }
    return "unknown error";
}

} // namespace

// ---- run-time classes ----

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFFu, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

bool CObject::IsSerializable() const { return (GetRuntimeClass()->m_wSchema & 0xFFFFu) != 0xFFFFu; }

// ---- exceptions ----

CArchiveException::CArchiveException(Cause cause, std::string fileName)
    : m_cause(cause), m_strFileName(std::move(fileName)) {
    what_ = std::string("archive: ") + cause_text(cause);
    if (!m_strFileName.empty()) what_ += " (" + m_strFileName + ")";
}

// ---- archive ----

CArchive::CArchive(Mode mode, std::string fileName, const ClassRegistry& classes)
    : mode_(mode), fileName_(std::move(fileName)), classes_(&classes) {
    loadMap_.push_back({}); // index 0: null
}

CArchive::CArchive(std::string bytes, std::string fileName, const ClassRegistry& classes)
    : mode_(load), fileName_(std::move(fileName)), classes_(&classes), buf_(std::move(bytes)) {
    end_ = buf_.size();
    loadMap_.push_back({});
}

CArchive::CArchive(int fd, Mode mode, std::size_t size, std::string fileName, const ClassRegistry& classes)
    : mode_(mode), fileName_(std::move(fileName)), classes_(&classes), fd_(fd), end_(mode == load ? size : 0) {
    buf_.reserve(kFileBlock);
    loadMap_.push_back({});
}

// Replaces a used-up block with the next one. pos_ must be at the end of buf_, as unread bytes
// would be lost; base_ counts the bytes of the earlier blocks. Short reads are repeated, so 300
// KiB arrive as blocks of 256 and 44 KiB.
void CArchive::fill() {
    base_ += pos_;
    pos_ = 0;
    buf_.resize(std::min(kFileBlock, end_ - base_));
    std::size_t got = 0;
    while (got < buf_.size()) {
        const ssize_t n = ::read(fd_, buf_.data() + got, buf_.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    buf_.resize(got);
    if (got == 0) fail(CArchiveException::endOfFile); // the file ended before its size
}

// After the first failed write nothing more is written, but the buffer is still emptied and
// counted in base_: storing runs on without throwing, and Flush returns false from then on.
void CArchive::drain() {
    std::size_t done = 0;
    while (!writeFailed_ && done < buf_.size()) {
        const ssize_t n = ::write(fd_, buf_.data() + done, buf_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeFailed_ = true;
            writeError_ = n < 0 ? errno : EIO;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    base_ += buf_.size();
    buf_.clear();
}

bool CArchive::Flush() {
    if (fd_ >= 0 && IsStoring()) drain();
    return !writeFailed_;
}

void CArchive::fail(CArchiveException::Cause cause) const { throw CArchiveException(cause, fileName_); }

void CArchive::Write(const void* data, std::size_t n) {
    if (!IsStoring()) fail(CArchiveException::readOnly);
    // Draining first keeps buf_ within one block, unless a single write is larger than that; it is
    // then buffered whole and leaves with the next drain.
    if (fd_ >= 0 && buf_.size() + n > kFileBlock) drain();
    buf_.append(static_cast<const char*>(data), n);
}

void CArchive::Read(void* data, std::size_t n) {
    if (!IsLoading()) fail(CArchiveException::writeOnly);
    // The whole length is checked first, so a read past the end fails before it copies anything or
    // moves pos_.
    if (n > BytesLeft()) fail(CArchiveException::endOfFile);
    auto* out = static_cast<char*>(data);
    while (n) {
        if (pos_ == buf_.size()) fill();
        const std::size_t part = std::min(n, buf_.size() - pos_);
        std::memcpy(out, buf_.data() + pos_, part);
        pos_ += part, out += part, n -= part;
    }
}

std::string CArchive::ReadBytes(std::size_t n) {
    if (!IsLoading()) fail(CArchiveException::writeOnly);
    // This check comes before the allocation below, so a damaged length cannot claim more memory
    // than the archive has bytes left.
    if (n > BytesLeft()) fail(CArchiveException::endOfFile);
    if (pos_ + n <= buf_.size()) {
        std::string s = buf_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    std::string s(n, '\0');
    Read(s.data(), n);
    return s;
}

template <class T> void CArchive::put(T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T)); // the machine is little-endian, as the files are
    Write(b, sizeof(T));
}

template <class T> T CArchive::get() {
    T v;
    Read(&v, sizeof(T));
    return v;
}

// The operand's type alone sets the width in the file: an int16_t takes two bytes, an int64_t
// eight. Changing a member's type changes the layout, and loading must use the same types in the
// same order.
CArchive& CArchive::operator<<(std::uint8_t v) {
    put(v);
    return *this;
}
CArchive& CArchive::operator<<(char v) {
    put(v);
    return *this;
}
CArchive& CArchive::operator<<(std::uint16_t v) {
    put(v);
    return *this;
}
CArchive& CArchive::operator<<(std::int16_t v) {
    put(v);
    return *this;
}
CArchive& CArchive::operator<<(std::int32_t v) {
    put(v);
    return *this;
}
CArchive& CArchive::operator<<(std::uint32_t v) {
    put(v);
    return *this;
}
CArchive& CArchive::operator<<(std::int64_t v) {
    put(v);
    return *this;
}
CArchive& CArchive::operator<<(std::uint64_t v) {
    put(v);
    return *this;
}
CArchive& CArchive::operator<<(float v) {
    put(v);
    return *this;
}
CArchive& CArchive::operator<<(double v) {
    put(v);
    return *this;
}
CArchive& CArchive::operator>>(std::uint8_t& v) {
    v = get<std::uint8_t>();
    return *this;
}
CArchive& CArchive::operator>>(char& v) {
    v = get<char>();
    return *this;
}
CArchive& CArchive::operator>>(std::uint16_t& v) {
    v = get<std::uint16_t>();
    return *this;
}
CArchive& CArchive::operator>>(std::int16_t& v) {
    v = get<std::int16_t>();
    return *this;
}
CArchive& CArchive::operator>>(std::int32_t& v) {
    v = get<std::int32_t>();
    return *this;
}
CArchive& CArchive::operator>>(std::uint32_t& v) {
    v = get<std::uint32_t>();
    return *this;
}
CArchive& CArchive::operator>>(std::int64_t& v) {
    v = get<std::int64_t>();
    return *this;
}
CArchive& CArchive::operator>>(std::uint64_t& v) {
    v = get<std::uint64_t>();
    return *this;
}
CArchive& CArchive::operator>>(float& v) {
    v = get<float>();
    return *this;
}
CArchive& CArchive::operator>>(double& v) {
    v = get<double>();
    return *this;
}

// The length takes one byte below 255, then 0xFF and two bytes, then 0xFF, 0xFFFF and four bytes.
// 300 is stored as FF 2C 01. 0xFFFE is never written as a two-byte length: a string of 65534 bytes
// already takes the longest form.
void CArchive::WriteCountedBytes(std::string_view s) {
    const std::size_t n = s.size();
    if (n < 255) {
        put<std::uint8_t>(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        put<std::uint8_t>(0xFF);
        put<std::uint16_t>(static_cast<std::uint16_t>(n));
    } else {
        put<std::uint8_t>(0xFF);
        put<std::uint16_t>(0xFFFF);
        put<std::uint32_t>(static_cast<std::uint32_t>(n));
    }
    Write(s.data(), n);
}

std::string CArchive::ReadCountedBytes() {
    std::uint32_t n = get<std::uint8_t>();
    if (n == 0xFF) {
        n = get<std::uint16_t>();
        if (n == 0xFFFF) n = get<std::uint32_t>();
    }
    return ReadBytes(n); // checks the length against the bytes left
}

CArchive& CArchive::operator<<(const std::string& s) {
    WriteCountedBytes(s);
    return *this;
}

CArchive& CArchive::operator>>(std::string& s) {
    s = text::from_file_text(ReadCountedBytes());
    return *this;
}

// 0xFFFF announces the long form, so 65534 takes two bytes but 65535 takes six.
void CArchive::WriteCount(std::uint32_t n) {
    if (n < 0xFFFF) {
        put<std::uint16_t>(static_cast<std::uint16_t>(n));
    } else {
        put<std::uint16_t>(0xFFFF);
        put<std::uint32_t>(n);
    }
}

std::uint32_t CArchive::ReadCount() {
    std::uint32_t n = get<std::uint16_t>();
    if (n == 0xFFFF) n = get<std::uint32_t>();
    return n;
}

// Lets a reader refuse a damaged count before it allocates: 1000 elements of at least 4 bytes need
// 4000 bytes left.
void CArchive::CheckCount(std::uint64_t count, std::size_t min_bytes_each) const {
    if (count * min_bytes_each > BytesLeft()) fail(CArchiveException::endOfFile);
}

namespace {

// The first slot of a pointer in a table of mask + 1 slots.
std::size_t first_slot(const void* p, std::size_t mask) {
    auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    // Alignment leaves a pointer's low bits zero, so higher bits are mixed in before the mask
    // keeps the low ones. The mask needs a table size that is a power of two.
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    return static_cast<std::size_t>(x) & mask;
}

} // namespace

// Returns 0 for a pointer not stored yet, which is unambiguous because index 0 means null. The
// probing ends because storeInsert always leaves some slots empty.
std::uint32_t CArchive::storeIndex(const void* p) const {
    if (storeSlots_.empty()) return 0;
    const std::size_t mask = storeSlots_.size() - 1;
    for (std::size_t i = first_slot(p, mask);; i = (i + 1) & mask) {
        if (storeSlots_[i].first == p) return storeSlots_[i].second;
        if (!storeSlots_[i].first) return 0;
    }
}

// p must not be in the table already, as duplicates are not looked for. With 64 slots the 49th
// entry makes it grow, since 49 x 4 = 196 exceeds 64 x 3 = 192.
void CArchive::storeInsert(const void* p, std::uint32_t index) {
    // At most three quarters full: the table doubles and every entry moves to its new slot.
    if ((storeCount_ + 1) * 4 > storeSlots_.size() * 3) {
        std::vector<std::pair<const void*, std::uint32_t>> old = std::move(storeSlots_);
        storeSlots_.assign(old.empty() ? 64 : old.size() * 2, {nullptr, 0});
        // The inserts below count the entries again.
        storeCount_ = 0;
        for (const auto& e : old)
            if (e.first) storeInsert(e.first, e.second);
    }
    const std::size_t mask = storeSlots_.size() - 1;
    std::size_t i = first_slot(p, mask);
    while (storeSlots_[i].first) i = (i + 1) & mask;
    storeSlots_[i] = {p, index};
    ++storeCount_;
}

void CArchive::WriteClass(const CRuntimeClass* cls) {
    if (!IsStoring()) fail(CArchiveException::readOnly);
    if ((cls->m_wSchema & 0xFFFFu) == 0xFFFFu) fail(CArchiveException::badClass); // not serialisable
    if (std::uint32_t idx = storeIndex(cls)) {
        // Index 0x7FFF needs the long form: 0x8000 | 0x7FFF would be 0xFFFF, the tag of a new
        // class.
        if (idx < wBigObjectTag) {
            put<std::uint16_t>(static_cast<std::uint16_t>(wClassTag | idx));
        } else {
            put<std::uint16_t>(wBigObjectTag);
            put<std::uint32_t>(dwBigClassTag | idx);
        }
        return;
    }
    put<std::uint16_t>(wNewClassTag);
    const std::size_t len = std::strlen(cls->m_lpszClassName);
    put<std::uint16_t>(static_cast<std::uint16_t>(cls->m_wSchema));
    put<std::uint16_t>(static_cast<std::uint16_t>(len));
    Write(cls->m_lpszClassName, len);
    storeInsert(cls, mapCount_++);
}

// Brings both tag widths to one form, with the class flag in bit 31: 0x8001 becomes 0x80000001 and
// 0x0002 stays 2. A new class gives 0x80007FFF, so callers recognise it by wTag, not by the
// result.
std::uint32_t CArchive::readClassTag(std::uint16_t* wTag) {
    *wTag = get<std::uint16_t>();
    if (*wTag == wBigObjectTag) return get<std::uint32_t>();
    return (std::uint32_t(*wTag & wClassTag) << 16) | (*wTag & ~wClassTag);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, unsigned* schema) {
    if (!IsLoading()) fail(CArchiveException::writeOnly);
    std::uint16_t wTag;
    const std::uint32_t obTag = readClassTag(&wTag);
    return readClassBody(wTag, obTag, requested, schema);
}

// Takes a tag that is already read, because ReadObject needs it first to tell a reference from a
// new object. schema receives the version in the file, which for a versionable class may differ
// from the program's.
const CRuntimeClass* CArchive::readClassBody(std::uint16_t wTag, std::uint32_t obTag, const CRuntimeClass* requested,
                                             unsigned* schema) {
    if (!(obTag & dwBigClassTag)) fail(CArchiveException::badIndex); // an object where a class must be

    const CRuntimeClass* cls = nullptr;
    unsigned nSchema = 0;
    if (wTag == wNewClassTag) {
        nSchema = get<std::uint16_t>();
        std::uint16_t len = get<std::uint16_t>();
        if (len >= kMaxClassName) fail(CArchiveException::badClass);
        std::string name = ReadBytes(len);
        cls = classes_->Find(name);
        if (!cls) fail(CArchiveException::badClass);
        // A class marked versionable accepts any schema; others only their own.
        if ((cls->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema && !(cls->m_wSchema & VERSIONABLE_SCHEMA))
            fail(CArchiveException::badSchema);
        if (mapCount_ >= nMaxMapCount) fail(CArchiveException::badIndex);
        // The schema is kept with the class, so objects that name the class by index get the same
        // version.
        loadMap_.push_back({cls, nSchema, false});
        ++mapCount_;
    } else {
        std::uint32_t idx = obTag & ~dwBigClassTag;
        if (idx == 0 || idx >= loadMap_.size() || !loadMap_[idx].cls()) fail(CArchiveException::badIndex);
        cls = loadMap_[idx].cls();
        nSchema = loadMap_[idx].schema;
    }
    if (requested && !cls->IsDerivedFrom(requested)) fail(CArchiveException::badClass);
    if (schema) *schema = nSchema;
    return cls;
}

// Storing an object, another of its class and the first one again gives a class record with the
// first object's data, 0x8001 with the second's, and 0x0002: the class is index 1, the objects 2
// and 3.
void CArchive::WriteObject(const CObject* obj) {
    if (!IsStoring()) fail(CArchiveException::readOnly);
    if (!obj) {
        put<std::uint16_t>(wNullTag);
        return;
    }
    if (std::uint32_t idx = storeIndex(obj)) {
        if (idx < wBigObjectTag) {
            put<std::uint16_t>(static_cast<std::uint16_t>(idx));
        } else {
            put<std::uint16_t>(wBigObjectTag);
            put<std::uint32_t>(idx);
        }
        return;
    }
    WriteClass(obj->GetRuntimeClass());
    // Numbered before Serialize, so an object that leads back to itself is written as a reference
    // instead of recursing endlessly, and the objects inside it get later indices, as they do in
    // ReadObject.
    storeInsert(obj, mapCount_++);
    const_cast<CObject*>(obj)->Serialize(*this);
}

// The caller takes ownership only when is_new is set to true. Otherwise the result is null or an
// object met before, which may still be in the middle of its own Serialize if the graph has a
// cycle.
CObject* CArchive::ReadObject(const CRuntimeClass* requested, bool* is_new) {
    if (!IsLoading()) fail(CArchiveException::writeOnly);
    if (is_new) *is_new = false;
    // The tag: an object reference, or a class record followed by a new object.
    std::uint16_t wTag;
    std::uint32_t obTag = readClassTag(&wTag);
    if (!(obTag & dwBigClassTag)) {
        if (obTag >= loadMap_.size() || (obTag != 0 && !loadMap_[obTag].obj())) fail(CArchiveException::badIndex);
        CObject* obj = loadMap_[obTag].obj();
        if (obj && requested && !obj->IsKindOf(requested)) fail(CArchiveException::badClass);
        return obj;
    }
    unsigned schema = 0;
    const CRuntimeClass* cls = readClassBody(wTag, obTag, requested, &schema);
    std::unique_ptr<CObject> obj(cls->CreateObject());
    if (!obj) fail(CArchiveException::badClass);
    if (mapCount_ >= nMaxMapCount) fail(CArchiveException::badIndex);
    // Nested reads can reallocate loadMap_, so the slot's number is kept, not a reference to it.
    const std::size_t slot = loadMap_.size();
    loadMap_.push_back({obj.get(), 0, true}); // mapped before it is read, as the framework does
    ++mapCount_;
    const unsigned saved = objectSchema_;
    // Nested objects set their own schema during Serialize, so the outer value is restored on both
    // ways out.
    objectSchema_ = schema;
    try {
        obj->Serialize(*this);
    } catch (...) {
        // The unique_ptr deletes the half-read object on the way out; clearing its slot leaves no
        // dangling pointer in the map.
        loadMap_[slot].p = nullptr;
        objectSchema_ = saved;
        throw;
    }
    objectSchema_ = saved;
    if (is_new) *is_new = true;
    return obj.release();
}

} // namespace platform
