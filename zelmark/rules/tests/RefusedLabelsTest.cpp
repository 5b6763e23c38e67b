// The job's end message of refused labels: labels come in the order a page is walked, the message
// names them by number.
#include <gtest/gtest.h>

#include "zelmark/rules/RefusedLabels.h"

TEST(RefusedLabels, NamedByNumberWithTheLowestLabelOfEachReason) {
    zelmark::RefusedLabels refused;
    // Reason C is met first at label 7 and again at 6; D at 3 pushes it out of the three named.
    const std::pair<int, const char*> adds[] = {{9, "A"}, {4, "B"}, {7, "C"}, {2, "A"},
                                                {3, "D"}, {1, "B"}, {6, "C"}, {6, "A"}};
    for (const auto& [label, reason] : adds) refused.add(label, reason, std::string("why ") + reason);
    EXPECT_EQ(refused.count(), 7);
    EXPECT_EQ(refused.message(), "7 labels have a barcode that cannot be encoded: labels 1, 2, 3, 4, 6, 7, 9.\n"
                                 "Label 1: the B cannot be encoded.\nwhy B\n"
                                 "Label 2: the A cannot be encoded.\nwhy A\n"
                                 "Label 3: the D cannot be encoded.\nwhy D");

    // The lowest ten of labels met from the highest down.
    zelmark::RefusedLabels many;
    for (int label = 25; label >= 1; --label) many.add(label, "PDF417", "Data is too large!");
    EXPECT_EQ(many.message(), "25 labels have a barcode that cannot be encoded: labels 1, 2, 3, 4, 5, 6, 7, 8, 9, "
                              "10 and 15 more.\nLabel 1: the PDF417 cannot be encoded.\nData is too large!");
}
