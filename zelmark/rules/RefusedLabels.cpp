/*
 * Keeps a running count beside two short sorted lists, which add trims each time, so their length
 * stays bounded however many labels a job refuses. message only reads this state and can be called
 * at any point.
 */
#include "zelmark/rules/RefusedLabels.h"

#include <algorithm>

#include "platform/text/Text.h"

namespace zelmark {

void RefusedLabels::add(std::int64_t label, const std::string& symbology, const std::string& reason) {
    // Only the label added just before is compared, so a label's barcodes must arrive in
    // succession to count once. The count_ test keeps the initial last_ of 0 from matching.
    if (count_ > 0 && label == last_) return;
    ++count_;
    last_ = label;
    // The lowest kNumbers labels, and the kReasons reasons of the lowest labels, each at its lowest.
    const auto at = std::lower_bound(numbers_.begin(), numbers_.end(), label);
    if (at == numbers_.end() || *at != label) numbers_.insert(at, label);
    // The list is sorted, so the highest number goes, which may be the one just inserted.
    if (numbers_.size() > kNumbers) numbers_.pop_back();
    const auto known = std::find_if(reasons_.begin(), reasons_.end(),
                                    [&](const Reason& r) { return r.symbology == symbology && r.text == reason; });
    if (known != reasons_.end()) {
        // A reason known at label 9 and met again at label 4 is taken out and inserted anew, which
        // keeps the order by label. Met again at label 12, it stays at 9.
        if (known->label <= label) return;
        reasons_.erase(known);
    }
    const auto place = std::upper_bound(reasons_.begin(), reasons_.end(), label,
                                        [](std::int64_t l, const Reason& r) { return l < r.label; });
    reasons_.insert(place, {label, symbology, reason});
    if (reasons_.size() > kReasons) reasons_.pop_back();
}

std::string RefusedLabels::message(Translate translate) const {
    if (count_ == 0) return {};
    const auto tr = [&](const char* text) { return translate ? translate(text) : std::string(text); };
    std::string list;
    for (std::size_t i = 0; i < numbers_.size(); ++i) list += (i ? ", " : "") + std::to_string(numbers_[i]);
    // With 12 refused labels numbers_ holds 10, so the text ends in "and 2 more".
    const std::int64_t more = count_ - static_cast<std::int64_t>(numbers_.size());
    if (more > 0)
        list = platform::text::fill_s(platform::text::fill_s(tr("%s and %s more"), list), std::to_string(more));
    std::string text =
        count_ == 1 ? platform::text::fill_s(tr("Label %s has a barcode that cannot be encoded."), list)
                    : platform::text::fill_s(
                          platform::text::fill_s(tr("%s labels have a barcode that cannot be encoded: labels %s."),
                                                 std::to_string(count_)),
                          list);
    for (const Reason& r : reasons_) {
        text += "\n" + platform::text::fill_s(
                           platform::text::fill_s(tr("Label %s: the %s cannot be encoded."), std::to_string(r.label)),
                           r.symbology);
        if (!r.text.empty()) text += "\n" + (translate ? translate(r.text) : r.text);
    }
    return text;
}

} // namespace zelmark
