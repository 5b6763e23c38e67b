#pragma once
// The base of the data sources that compose the text of a text or barcode object.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/archive/Archive.h"
#include "zelmark/model/CExtraDataSource.h"
#include "zelmark/model/CLabelContext.h"

namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark {

class CDataSourceBase : public platform::CObject {
    DECLARE_SERIAL(CDataSourceBase)
public:
    // Kind codes.
    enum Kind { kNone = -1, kScreenData = 0, kDataBase = 1, kDate = 2, kTime = 3, kLabel = 4 };

    CDataSourceBase();
    ~CDataSourceBase() override;
    CDataSourceBase(const CDataSourceBase&) = delete;
    CDataSourceBase& operator=(const CDataSourceBase&) = delete;

    // Counter record, then base record; subclasses then write their own record.
    void Serialize(platform::CArchive& ar) override;

    // The text of a printed or previewed label: its counter stepped for the label's print position,
    // a field read from its record. The source is not changed.
    virtual std::string get_print_text(const CLabelContext& label) const;
    // The display text (the label as edited).
    virtual std::string get_text() const;
    // Stateful next-label stepping; nothing composes with it. The base gives an empty text.
    virtual std::string get_next_print_text(int* changed, const CPrint_info& position, const std::string& fallback);
    // The text for the record `db` is positioned on (may be null), never stepped.
    virtual std::string get_record_text(zelfeed::CAllDataBase_SQLite* db) const;
    virtual void set_value(const std::string& value);
    // The translation of the internal name.
    virtual std::string get_display_name() const { return translate(internal_name); }
    virtual int get_kind() const { return kind; }
    virtual int get_step_interval(int* out) const;
    // Deletes a source that nobody else owns (the lists own theirs through unique_ptr).
    virtual void delete_self() { delete this; }
    // A new source of this class with copy_from(source) applied.
    virtual int clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const;
    // Copies the shared fields (not the running value or next-label state).
    virtual int copy_from(const CDataSourceBase& other);
    // The class settings text (empty in the base).
    virtual std::string get_settings_text() const { return {}; }
    // The counter settings text: thirteen bracketed fields.
    virtual std::string get_base_settings_text() const;
    virtual int is_serial(int* out) const;
    virtual int get_count_copies(int* out) const;
    virtual int get_step_unit(int* out) const;

    // Counter settings of this source.
    CSequenceSetup& sequence() { return extra.sequence(); }
    const CSequenceSetup& sequence() const { return extra.sequence(); }

    // The translation of a built-in text (display names, designators).
    static std::string translate(const std::string& text);
    // Whether a language file is in use.
    static bool language_file_in_use();

    std::string reserved_text;
    std::string internal_name;
    CExtraDataSource extra;

protected:
    // Sets kind and names of a subclass.
    void init_kind(int k, const char* name);
    // `start` advanced for every print position of the label's list, the label number of a
    // position given by `label_number`; blanks are trimmed before the advances of a position.
    template <class N>
    std::string step_for_positions(const std::string& start, const CPrint_ControlInfo& positions,
                                   N&& label_number) const;
    // `t` without its blanks, advanced n - 1 times by the counter as stored.
    std::string advance(std::string t, int n) const;
    // The clone of the classes with an allocation code: *out = a new source of this object's
    // run-time class with copy_from(source) applied; `code` is thrown when it cannot be allocated,
    // shown as every failure with the handler `location`. 0.
    int clone_new(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source, std::uint32_t location,
                  std::uint32_t code) const;

private:
    // A cache of the last advance: from `start` with the counter as `before`, `steps` advances gave
    // `text` and left a working copy of the counter as `after`. A later advance of the same start
    // and settings goes on from there, so consecutive labels of a job do not step again from the
    // start value. Neither saved nor copied.
    struct StepMemo {
        bool valid = false;
        std::string start;
        CSequenceSetup before;
        int steps = 0;
        std::string text;
        CSequenceSetup after;
    };
    mutable std::unique_ptr<StepMemo> memo_;

public:
    // Last, so that a subclass's first field fills the padding after them.
    std::uint32_t record_version = 1;
    int reserved_number = 0;
    int kind = kNone;
};

template <class N>
std::string CDataSourceBase::step_for_positions(const std::string& start, const CPrint_ControlInfo& positions,
                                                N&& label_number) const {
    int every = 1;
    get_step_interval(&every);
    if (every <= 0) every = 1;
    std::string t = start;
    for (const auto& pos : positions.list) {
        int n = label_number(*pos);
        n = (n - 1) / every + 1;
        t = advance(std::move(t), n);
    }
    return t;
}

} // namespace zelmark
