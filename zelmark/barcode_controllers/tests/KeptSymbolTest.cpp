// A controller keeps the symbol it encoded last and the bars it painted last, and uses them again
// for the same inputs: whatever input changes between drawings (text, code set, check, start and
// stop, add-on, outer digits, rotation, sizes, place, readable text, printer dots, another
// object), the drawing and what the object keeps are those of a fresh controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// Runs the steps, and then changes of rotation, module width (whole and fractional pixels), bar
// height, place and readable text, on two objects of other data, drawing them with one controller
// kept throughout and with a fresh one, on screen and in printer dots.
template <class C, class O>
void kept_equals_fresh(const std::string& data, const std::string& other, std::vector<Step<O>> steps) {
    steps.push_back([](O& o) { o.rotation_degrees = 90; });
    steps.push_back([](O& o) { o.narrow_width_mm *= 1.5; });
    steps.push_back([](O& o) { o.rotation_degrees = 180; });
    steps.push_back([](O& o) { o.bar_height_mm += 1.3; });
    steps.push_back([](O& o) { o.rotation_degrees = 270; });
    steps.push_back([](O& o) { o.origin_x += 3; });
    steps.push_back([](O& o) { o.readable_hidden = 0, o.readable_position = CBarcodeBase::kAbove; });
    steps.push_back([](O& o) { o.rotation_degrees = 0; });
    steps.push_back([](O& o) { o.readable_position = CBarcodeBase::kBelow; });
    for (int dpi : {0, 300}) {
        C kept;
        auto a = ctrltest::new_object<O>(kept, data, 220, 200);
        auto b = ctrltest::new_object<O>(kept, other, 240, 190);
        for (O* o : {a.get(), b.get()}) {
            // Two pixels a module at zoom 1, and bars of some height.
            o->narrow_width_mm = 0.2;
            if (o->bar_height_mm <= 0) o->bar_height_mm = 6;
        }
        auto check = [&](O* o, const std::string& at) {
            Canvas mine(480, 400), theirs(480, 400);
            C fresh;
            if (dpi) kept.draw_object_preview(&mine.dc, o, platform::CPoint(), 1.0, dpi);
            else kept.draw_barcode(&mine.dc, o, 1.0);
            const std::string text = o->encodable_text;
            const int width = o->symbol_width;
            std::string sets;
            if constexpr (std::is_same_v<O, CBarcode_Code128>) sets = o->code_set_sequence;
            if (dpi) fresh.draw_object_preview(&theirs.dc, o, platform::CPoint(), 1.0, dpi);
            else fresh.draw_barcode(&theirs.dc, o, 1.0);
            EXPECT_EQ(mine.image, theirs.image) << at;
            const auto* px = reinterpret_cast<const std::uint32_t*>(mine.image.constBits());
            EXPECT_TRUE(std::any_of(px, px + mine.image.sizeInBytes() / 4, [](std::uint32_t p) {
                return (p & 0xFFFFFF) != 0xFFFFFF;
            })) << at;
            EXPECT_EQ(text, o->encodable_text) << at;
            EXPECT_EQ(width, o->symbol_width) << at;
            if constexpr (std::is_same_v<O, CBarcode_Code128>) {
                EXPECT_EQ(sets, o->code_set_sequence) << at;
            }
        };
        // Each step changes the first object right after its drawing, then draws it twice.
        for (std::size_t n = 0; n < steps.size(); ++n) {
            const std::string at = "step " + std::to_string(n) + " dpi " + std::to_string(dpi);
            steps[n](*b);
            check(b.get(), at + " b");
            check(a.get(), at + " a before");
            steps[n](*a);
            check(a.get(), at + " a");
            check(a.get(), at + " a again");
        }
    }
}

} // namespace

TEST(KeptSymbol, Code128) {
    kept_equals_fresh<CCtrlBarcode_Code128, CBarcode_Code128>(
        "Zelmark 0042", "ZELMARK",
        {[](auto&) {}, [](auto& o) { o.code_set_mode = CBarcode_Code128::kAuto; },
         [](auto& o) { o.data_sources.set_value_at(0, "Zelmark 0043"); },
         [](auto& o) { o.code_set_mode = CBarcode_Code128::kSetA; },
         [](auto& o) { o.data_sources.set_value_at(0, "123456"); },
         [](auto& o) { o.code_set_mode = CBarcode_Code128::kSetC; }});
}

TEST(KeptSymbol, Code39) {
    kept_equals_fresh<CCtrlBarcode_Code39, CBarcode_Code39>(
        "CODE-39", "*CODE 39",
        {[](auto&) {}, [](auto& o) { o.check_mode = 1; }, [](auto& o) { o.readable_option1 = 1; },
         [](auto& o) { o.start_char = 0; }, [](auto& o) { o.stop_char = 0; },
         [](auto& o) { o.start_char = o.stop_char = CBarcodeBase::kFromData; },
         [](auto& o) { o.data_sources.set_value_at(0, "*CODE-39"); },
         [](auto& o) { o.data_sources.set_value_at(0, "*CODE-39*"); }, [](auto& o) { o.check_mode = 0; }});
}

TEST(KeptSymbol, RoyalMail) {
    kept_equals_fresh<CCtrlBarcode_RM4SCC, CBarcode_RM4SCC>(
        "SN34RD1A", "SN34RD1B",
        {[](auto&) {}, [](auto& o) { o.readable_option1 = 1; },
         [](auto& o) { o.data_sources.set_value_at(0, "SN34RD1B"); }, [](auto& o) { o.readable_option1 = 0; }});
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
    kept_equals_fresh<CCtrlBarcode_EAN13, CBarcode_EAN13>("590123412345", "4006381333931",
                                                          as((CBarcode_EAN13*)nullptr));
    kept_equals_fresh<CCtrlBarcode_EAN8, CBarcode_EAN8>("5901234", "96385074", as((CBarcode_EAN8*)nullptr));
    kept_equals_fresh<CCtrlBarcode_UPCE, CBarcode_UPCE>("0123456", "0425261", as((CBarcode_UPCE*)nullptr));
}
