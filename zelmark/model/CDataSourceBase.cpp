#include "zelmark/model/CDataSourceBase.h"

#include <cstring>
#include <new>

#include "platform/errors/ErrorCode.h"
#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

using platform::CObject;

IMPLEMENT_SERIAL(CDataSourceBase, CObject, 0x80000001u)

namespace {

std::string flag_field(int v) { return v == 1 ? "[1]" : "[0]"; }
std::string int_field(int v) { return platform::text::format("[%d]", v); }

// Every field of the counter, its working state included.
bool same_counter(const CSequenceSetup& a, const CSequenceSetup& b) {
    return a.alphabet_type == b.alphabet_type && a.custom_chars == b.custom_chars && a.direction == b.direction &&
           a.step == b.step && a.every == b.every && a.every_unit == b.every_unit && a.rollover == b.rollover &&
           a.limit == b.limit && a.reset_value == b.reset_value && a.preserve_length == b.preserve_length &&
           a.identical_copies == b.identical_copies && a.update_after_print == b.update_after_print &&
           a.counter_on == b.counter_on && a.working_alphabet == b.working_alphabet && a.fill_char == b.fill_char;
}

std::string trim_blanks(const std::string& s) {
    const char* ws = " \t\r\n";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

} // namespace

CDataSourceBase::CDataSourceBase() { print_control.RemoveAll(); }

CDataSourceBase::~CDataSourceBase() = default;

void CDataSourceBase::init_kind(int k, const char* name) {
    kind = k;
    internal_name = name;
    display_name = translate(internal_name);
}

std::string CDataSourceBase::translate(const std::string& text) {
    char buffer[500];
    const std::string cut = platform::text::cut_utf8(text, sizeof buffer - 1);
    std::memcpy(buffer, cut.c_str(), cut.size() + 1);
    zelfeed::CLanguage::TranslateTab(buffer);
    return buffer;
}

bool CDataSourceBase::language_file_in_use() { return zelfeed::CLanguage::Get_tzFileName(0) != 0; }

void CDataSourceBase::write_record_head(platform::CArchive& ar, const platform::CRuntimeClass* cls) {
    ar.WriteClass(cls);
    ar << std::uint32_t(1);
}

void CDataSourceBase::read_record_head(platform::CArchive& ar, const platform::CRuntimeClass* cls) {
    ar.ReadClass(cls);
    std::uint32_t version = 0;
    ar >> version;
    if ((version & 0x0FFFFFFFu) != 1)
        throw platform::CArchiveException(platform::CArchiveException::badSchema, ar.GetFileName());
}

void CDataSourceBase::Serialize(platform::CArchive& ar) {
    extra.Serialize(ar);
    if (ar.IsStoring()) {
        record_version = 1;
        write_record_head(ar, RUNTIME_CLASS(CDataSourceBase));
        ar << std::int32_t(reserved_number) << std::int32_t(kind) << reserved_text << internal_name;
    } else {
        read_record_head(ar, RUNTIME_CLASS(CDataSourceBase));
        std::int32_t number = 0, k = 0;
        ar >> number >> k;
        reserved_number = number;
        kind = k;
        ar >> reserved_text >> display_name;
        internal_name = display_name;
        display_name = translate(display_name);
    }
}

std::string CDataSourceBase::get_print_text(zelfeed::CAllDataBase_SQLite*) { return get_text(); }

std::string CDataSourceBase::get_text() { return {}; }

std::string CDataSourceBase::get_next_print_text(int*, const CPrint_info&, const std::string&) { return {}; }

std::string CDataSourceBase::get_record_text(zelfeed::CAllDataBase_SQLite*) { return get_text(); }

void CDataSourceBase::set_value(const std::string&) {}

int CDataSourceBase::get_step_interval(int* out) const { return sequence().get_step_interval(out); }
int CDataSourceBase::is_serial(int* out) const { return sequence().get_serial(out); }
int CDataSourceBase::get_count_copies(int* out) const { return sequence().get_count_copies(out); }
int CDataSourceBase::get_step_unit(int* out) const { return sequence().get_step_unit(out); }

int CDataSourceBase::clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const {
    CGlobal::guard(0x49, [&] {
        std::unique_ptr<CDataSourceBase> p;
        try {
            p = std::make_unique<CDataSourceBase>();
        } catch (const std::bad_alloc&) {
            platform::throw_code(0xE800024Eu);
        }
        p->copy_from(source);
        *out = std::move(p);
    });
    return 0;
}

int CDataSourceBase::copy_from(const CDataSourceBase& other) {
    if (this == &other) return 0;
    reserved_number = other.reserved_number;
    kind = other.kind;
    reserved_text = other.reserved_text;
    display_name = other.display_name;
    internal_name = other.internal_name;
    sequence().copy_from(other.sequence());
    return 0;
}

std::string CDataSourceBase::get_base_settings_text() const {
    const CSequenceSetup& s = sequence();
    std::string t;
    t += flag_field(s.counter_on);
    t += int_field(s.alphabet_type);
    t += int_field(s.direction);
    t += int_field(s.step);
    t += int_field(s.every);
    t += int_field(s.every_unit);
    t += flag_field(s.rollover);
    t += "[" + s.limit + "]";
    t += "[" + s.reset_value + "]";
    t += flag_field(s.preserve_length);
    t += flag_field(s.identical_copies);
    t += flag_field(s.update_after_print);
    t += "[" + s.custom_chars + "]";
    return t;
}

std::string CDataSourceBase::advance(std::string t, int n) {
    t = trim_blanks(t);
    const int steps = n > 1 ? n - 1 : 0;
    CSequenceSetup& seq = sequence();
    std::string start = t;
    CSequenceSetup before = seq;
    int done = 0;
    if (memo_.valid && memo_.steps <= steps && memo_.start == t && same_counter(memo_.before, seq)) {
        t = memo_.text;
        seq.working_alphabet = memo_.after.working_alphabet;
        seq.fill_char = memo_.after.fill_char;
        done = memo_.steps;
    }
    for (; done < steps; ++done) t = seq.next_value(t, 0);
    memo_.valid = true;
    memo_.start = std::move(start);
    memo_.before = std::move(before);
    memo_.steps = steps;
    memo_.text = t;
    memo_.after = seq;
    return t;
}

} // namespace zelmark
