#pragma once
// The labels of a print job whose barcode could not be encoded, gathered as the job goes and
// reported once at its end: how many, the lowest label numbers, and the lowest label of each
// reason. The program's print job and Printalk's job both report through it; labels may come in
// any order (a page walked row by row whose labels are numbered down its columns).
#include <cstdint>
#include <string>
#include <vector>

namespace zelmark {

class RefusedLabels {
public:
    // At most this many label numbers and reasons are named.
    static constexpr std::size_t kNumbers = 10;
    static constexpr std::size_t kReasons = 3;
    // The message's texts in the user's language (as they stand when none is given).
    using Translate = std::string (*)(const std::string& text);

    // Label `label` (from 1) has a barcode of `symbology` whose data was refused for `reason`.
    // A label is counted once, its first barcode's reason kept (the barcodes of one label are
    // added one after the other).
    void add(std::int64_t label, const std::string& symbology, const std::string& reason);
    bool empty() const { return count_ == 0; }
    std::int64_t count() const { return count_; }
    // The message: the labels by number, lowest first (the lowest kNumbers of them and the
    // count), then the kReasons reasons met on the lowest labels, each with the lowest label that
    // has it, the symbology and the reason. Empty when no label was refused.
    std::string message(Translate translate = nullptr) const;

private:
    struct Reason {
        std::int64_t label = 0;
        std::string symbology;
        std::string text;
    };
    std::int64_t count_ = 0;
    std::int64_t last_ = 0;
    std::vector<std::int64_t> numbers_; // ascending
    std::vector<Reason> reasons_;       // ascending by label
};

} // namespace zelmark
