// A controller keeps the symbol it encoded last and draws it again for the same inputs: whatever
// input changes between drawings (text, code set, check, start and stop, add-on, outer digits,
// another object), the drawing and what the object keeps are those of a fresh controller.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ControllerTestSupport.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code128.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code39.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_EAN13.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_EAN8.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_RM4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_UPCA.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_UPCE.h"

using namespace zelmark;
using ctrltest::Canvas;

namespace {

template <class O> using Step = std::function<void(O&)>;

// Runs the steps on two objects of other data, drawing them in turn after each step with one
// controller kept throughout and with a fresh one; each object is drawn twice, the second time
// from the symbol kept.
template <class C, class O>
void kept_equals_fresh(const std::string& data, const std::string& other, const std::vector<Step<O>>& steps) {
    C kept;
    auto a = ctrltest::new_object<O>(kept, data);
    auto b = ctrltest::new_object<O>(kept, other, 80, 40);
    for (std::size_t n = 0; n < steps.size(); ++n) {
        steps[n](*a);
        steps[n](*b);
        for (O* o : {a.get(), a.get(), b.get(), a.get()}) {
            const std::string at = "step " + std::to_string(n) + (o == a.get() ? " a" : " b");
            Canvas mine(1000, 160), theirs(1000, 160);
            kept.draw_barcode(&mine.dc, o, 1.0);
            const std::string text = o->encodable_text;
            const int width = o->symbol_width;
            std::string sets;
            if constexpr (std::is_same_v<O, CBarcode_Code128>) sets = o->code_set_sequence;
            C fresh;
            fresh.draw_barcode(&theirs.dc, o, 1.0);
            EXPECT_EQ(mine.image, theirs.image) << at;
            EXPECT_EQ(text, o->encodable_text) << at;
            EXPECT_EQ(width, o->symbol_width) << at;
            if constexpr (std::is_same_v<O, CBarcode_Code128>) {
                EXPECT_EQ(sets, o->code_set_sequence) << at;
            }
        }
    }
}

} // namespace

TEST(KeptSymbol, Code128) {
    kept_equals_fresh<CCtrlBarcode_Code128, CBarcode_Code128>(
        "Zelmark 0042", "ZELMARK", {[](auto&) {}, [](auto& o) { o.code_set_mode = CBarcode_Code128::kAuto; },
                         [](auto& o) { o.data_sources.set_value_at(0, "Zelmark 0043"); },
                         [](auto& o) { o.code_set_mode = CBarcode_Code128::kSetA; },
                         [](auto& o) { o.data_sources.set_value_at(0, "123456"); },
                         [](auto& o) { o.code_set_mode = CBarcode_Code128::kSetC; }});
}

TEST(KeptSymbol, Code39) {
    kept_equals_fresh<CCtrlBarcode_Code39, CBarcode_Code39>(
        "CODE-39", "*CODE 39", {[](auto&) {}, [](auto& o) { o.check_mode = 1; }, [](auto& o) { o.readable_option1 = 1; },
                    [](auto& o) { o.start_char = 0; }, [](auto& o) { o.stop_char = 0; },
                    [](auto& o) { o.start_char = o.stop_char = CBarcodeBase::kFromData; },
                    [](auto& o) { o.data_sources.set_value_at(0, "*CODE-39"); },
                    [](auto& o) { o.data_sources.set_value_at(0, "*CODE-39*"); }, [](auto& o) { o.check_mode = 0; }});
}

TEST(KeptSymbol, RoyalMail) {
    kept_equals_fresh<CCtrlBarcode_RM4SCC, CBarcode_RM4SCC>(
        "SN34RD1A", "SN34RD1B", {[](auto&) {}, [](auto& o) { o.readable_option1 = 1; },
                     [](auto& o) { o.data_sources.set_value_at(0, "SN34RD1B"); },
                     [](auto& o) { o.readable_option1 = 0; }});
}

TEST(KeptSymbol, EanUpc) {
    const std::vector<Step<CBarcode_UPCA>> family = {
        [](auto&) {},
        [](auto& o) { o.readable_option1 = 1; },
        [](auto& o) { o.addon_kind = CBarcode_UPCA::kAddon2; },
        [](auto& o) { o.data_sources.set_value_at(0, "59012341234599"); },
        [](auto& o) { o.addon_kind = CBarcode_UPCA::kAddon5; },
        [](auto& o) { o.outer_digits_in_quiet_zone = 0; },
        [](auto& o) { o.addon_kind = CBarcode_UPCA::kNoAddon; },
    };
    auto as = [&](auto* tag) {
        using O = std::remove_pointer_t<decltype(tag)>;
        std::vector<Step<O>> steps(family.begin(), family.end());
        if constexpr (std::is_same_v<O, CBarcode_UPCE>) {
            steps.push_back([](O& o) { o.number_system = 1; });
            steps.push_back([](O& o) { o.long_data_form = 1; });
        }
        return steps;
    };
    kept_equals_fresh<CCtrlBarcode_UPCA, CBarcode_UPCA>("59012341234", "01234565", as((CBarcode_UPCA*)nullptr));
    kept_equals_fresh<CCtrlBarcode_EAN13, CBarcode_EAN13>("590123412345", "4006381333931", as((CBarcode_EAN13*)nullptr));
    kept_equals_fresh<CCtrlBarcode_EAN8, CBarcode_EAN8>("5901234", "96385074", as((CBarcode_EAN8*)nullptr));
    kept_equals_fresh<CCtrlBarcode_UPCE, CBarcode_UPCE>("0123456", "0425261", as((CBarcode_UPCE*)nullptr));
}
