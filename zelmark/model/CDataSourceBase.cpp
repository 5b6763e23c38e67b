#include "zelmark/model/CDataSourceBase.h"

#include <cstring>
#include <utility>

#include "platform/errors/Allocate.h"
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

CDataSourceBase::CDataSourceBase() = default;

CDataSourceBase::~CDataSourceBase() = default;

void CDataSourceBase::init_kind(int k, const char* name) {
    kind = k;
    internal_name = name;
}

std::string CDataSourceBase::translate(const std::string& text) {
    char buffer[500];
    const std::string cut = platform::text::cut_utf8(text, sizeof buffer - 1);
    std::memcpy(buffer, cut.c_str(), cut.size() + 1);
    zelfeed::CLanguage::TranslateTab(buffer);
    return buffer;
}

bool CDataSourceBase::language_file_in_use() { return zelfeed::CLanguage::Get_tzFileName(0) != 0; }

// The counter record, then the base record; the name is stored untranslated.
void CDataSourceBase::Serialize(platform::CArchive& ar) {
    ar.fields(extra, platform::record_head(RUNTIME_CLASS(CDataSourceBase), record_version), reserved_number, kind,
              reserved_text, internal_name);
}

std::string CDataSourceBase::get_print_text(const CLabelContext&) const { return get_text(); }

std::string CDataSourceBase::get_text() const { return {}; }

std::string CDataSourceBase::get_next_print_text(int*, const CPrint_info&, const std::string&) { return {}; }

std::string CDataSourceBase::get_record_text(zelfeed::CAllDataBase_SQLite*) const { return get_text(); }

void CDataSourceBase::set_value(const std::string&) {}

int CDataSourceBase::get_step_interval(int* out) const { return sequence().get_step_interval(out); }
int CDataSourceBase::is_serial(int* out) const { return sequence().get_serial(out); }
int CDataSourceBase::get_count_copies(int* out) const { return sequence().get_count_copies(out); }
int CDataSourceBase::get_step_unit(int* out) const { return sequence().get_step_unit(out); }

int CDataSourceBase::clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const {
    return clone_new(out, source, 0x49, 0xE800024Eu);
}

int CDataSourceBase::clone_new(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source,
                               std::uint32_t location, std::uint32_t code) const {
    CGlobal::guard(location, [&] {
        std::unique_ptr<CDataSourceBase> p(static_cast<CDataSourceBase*>(
            platform::on_bad_alloc(code, [&] { return GetRuntimeClass()->CreateObject(); })));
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
    internal_name = other.internal_name;
    // The copy of a source that never counted keeps the shared defaults too.
    if (!same_counter(std::as_const(*this).sequence(), other.sequence())) sequence().copy_from(other.sequence());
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

std::string CDataSourceBase::advance(std::string t, int n) const {
    t = trim_blanks(t);
    const int steps = n > 1 ? n - 1 : 0;
    if (steps == 0) return t;
    // Stepping sets the counter's working alphabet: a working copy steps, the stored counter stays.
    CSequenceSetup seq = sequence();
    std::string start = t;
    CSequenceSetup before = seq;
    int done = 0;
    if (!memo_) memo_ = std::make_unique<StepMemo>(); // made by the first step: most sources never step
    StepMemo& memo = *memo_;
    if (memo.valid && memo.steps <= steps && memo.start == t && same_counter(memo.before, seq)) {
        t = memo.text;
        seq.working_alphabet = memo.after.working_alphabet;
        seq.fill_char = memo.after.fill_char;
        done = memo.steps;
    }
    for (; done < steps; ++done) t = seq.next_value(t, 0);
    memo.valid = true;
    memo.start = std::move(start);
    memo.before = std::move(before);
    memo.steps = steps;
    memo.text = t;
    memo.after = seq;
    return t;
}

} // namespace zelmark
