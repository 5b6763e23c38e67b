#include "printalk/CDataSourceBase.h"

#include "platform/text/Text.h"

namespace printalk {

using platform::CObject;
IMPLEMENT_DYNAMIC(CDataSourceBase, CObject)

CDataSourceBase::~CDataSourceBase() = default;

void CDataSourceBase::set_database(CAllDataBaseEx*) {}
int CDataSourceBase::uses_database(const ObjectList&) { return 0; }
std::string CDataSourceBase::get_print_text(const ObjectList&) { return {}; }
std::string CDataSourceBase::get_text() { return {}; }
void CDataSourceBase::set_value(const std::string&) {}
std::string CDataSourceBase::get_value_text(const ObjectList&) { return get_text(); }
void CDataSourceBase::parse_settings(const std::string&) {}
void CDataSourceBase::parse_counter_settings(const std::string& text) { extra.sequence.parse(text); }

int CDataSourceBase::is_serial(int* flag) {
    *flag = extra.sequence.enabled;
    return 0;
}

std::string CDataSourceBase::counted(const std::string& base, Counting how) {
    CSequenceSetup& seq = extra.sequence;
    const long long every = seq.every > 0 ? seq.every : 1; // none or a negative count steps every label
    auto steps_for = [&](const CPrint_info& p) -> long long {
        const long long s = p.sequence_no, c = p.copy_no, r = p.record_no, C = p.same_label_count, S = p.sequence_count;
        long long n = 1;
        if (seq.count_copies == 1) {
            n = how == Counting::ScreenData ? ((r - 1) * S + s - 1) * C + c : (s - 1) * C + c;
        } else if (seq.every_unit == 0) {
            n = how == Counting::ScreenData ? (r - 1) * S + s : s;
        } else {
            n = how == Counting::ScreenData ? r : how == Counting::DataBase ? s : 1;
        }
        return n >= 1 ? (n - 1) / every : 0;
    };
    std::string text = platform::text::trim(base);
    if (control_info.infos.size() == 1) {
        // One record, as the job keeps: step on from the kept value when it is not ahead.
        const long long steps = steps_for(*control_info.infos[0]);
        long long done = 0;
        std::string t = text;
        if (kept_steps_ >= 0 && kept_base_ == text && kept_steps_ <= steps) {
            done = kept_steps_;
            t = kept_text_;
        }
        for (; done < steps; ++done) t = seq.next_value(0, t);
        kept_base_ = text;
        kept_text_ = t;
        kept_steps_ = steps;
        return t;
    }
    for (const auto& info : control_info.infos) {
        const long long steps = steps_for(*info);
        for (long long i = 0; i < steps; ++i) text = seq.next_value(0, text);
    }
    return text;
}

} // namespace printalk
