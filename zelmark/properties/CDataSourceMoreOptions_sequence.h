#pragma once
// The "Serialization" page of the "More Data Source Options" sheet: the counter settings of the
// data page's current source. It edits a copy; `load` and `store` move it from and into a
// source's counter settings, whether or not the page's window was ever made.
#include <string>

#include "zelmark/model/CSequenceSetup.h"
#include "zelmark/properties/CPropertyPage.h"

namespace zelmark {

class CDataSourceMoreOptions_sequence : public CPropertyPage {
public:
    enum Control {
        IDC_SERIALIZE = 1619,
        IDC_TYPE = 1020,
        IDC_SEQUENCE = 1620,
        IDC_INCREMENT = 1621,
        IDC_DECREMENT = 1622,
        IDC_STEP = 1004,
        IDC_EVERY = 1007,
        IDC_EVERY_UNIT = 1013,
        IDC_ROLLOVER = 1017,
        IDC_LIMIT = 1364,
        IDC_RESET = 1634,
        IDC_PRESERVE = 1021,
        IDC_COPIES = 1022,
        IDC_UPDATE = 1023,
    };

    CDataSourceMoreOptions_sequence();
    int page_kind() const override { return 0; }
    int apply(CCommand* step) override {
        (void)step;
        return 0;
    }

    int load(const CSequenceSetup& settings);
    int store(CSequenceSetup& settings);
    // The kind of the source being edited (1, database field, keeps the Every unit at "Label").
    int source_kind = 0;
    void set_source_kind(int kind);
    // Enables and fills the controls from the state (run after every change that redraws).
    void update_state();
    // The alphabet text the Sequence box shows for a counter type.
    static std::string alphabet_text(int type);

    // The edit texts and choices as the page holds them.
    int serialize = 0;
    int direction = 0;
    int rollover = 0;
    int preserve_length = 0;
    int identical_copies = 0;
    int update_after_print = 0;
    int type = 0;
    int every_unit = 0;
    std::string custom_alphabet;
    std::string step_text = "1", every_text = "1", limit_text = "10000000", reset_text = "1";

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnDestroyWindow() override { m_bound = false; }

private:
    // Control texts and choices into the members (with a window).
    void take_controls();
    void push_controls();
    bool m_bound = false;
};

} // namespace zelmark
