/*
 * Checks how a position in a print job turns into copy, serial and record numbers, and how lists
 * of such entries are cleared, filled and assigned. The numbering is calculated from the job index
 * alone, without running through earlier labels. A list keeps its own entries together with a
 * count and a flag, and assignment has to carry these over while leaving the two lists
 * independent.
 */
#include "zelmark/model/CPrint_ControlInfo.h"

#include <gtest/gtest.h>

using zelmark::CPrint_ControlInfo;
using zelmark::CPrint_info;

TEST(PrintInfo, JobNumberingCopiesFastestThenSerialsThenRecords) {
    // copies, serialized, job index -> copy, serial, record, sequence mode
    struct Case {
        int copies, serialized, index, copy, serial, record, mode;
    };
    // With 3 copies and 2 serials, index 5 gives copy 5 % 3 + 1 = 3, serial 5 / 3 % 2 + 1 = 2 and
    // record 5 / 6 + 1 = 1. The mode is 1 with more than one serial, 0 with only several copies,
    // and 2 with neither.
    const Case cases[] = {
        {3, 2, 0, 1, 1, 1, 1}, {3, 2, 2, 3, 1, 1, 1}, {3, 2, 3, 1, 2, 1, 1},
        {3, 2, 5, 3, 2, 1, 1}, {3, 2, 6, 1, 1, 2, 1}, {3, 2, 11, 3, 2, 2, 1},
        {2, 1, 3, 2, 1, 2, 0}, {1, 1, 4, 1, 1, 5, 2}, {1, 4, 5, 1, 2, 2, 1},
    };
    for (const auto& c : cases) {
        CPrint_info p;
        p.set_job_position(c.index, c.copies, c.serialized);
        EXPECT_EQ(p.copy_number, c.copy) << c.index;
        EXPECT_EQ(p.serial_number, c.serial) << c.index;
        EXPECT_EQ(p.record_number, c.record) << c.index;
        EXPECT_EQ(p.sequence_mode, c.mode) << c.index;
        EXPECT_EQ(p.label_index, c.index);
        EXPECT_EQ(p.copies_count, c.copies);
        EXPECT_EQ(p.serialized_count, c.serialized);
    }
}

TEST(PrintInfo, DefaultsSetOnlyTheirFields) {
    CPrint_info p;
    // Values unlike the defaults show which fields set_defaults touches: sequence_mode and
    // copy_number keep theirs, while spare2 is cleared.
    p.sequence_mode = 7;
    p.spare2 = 9;
    p.copy_number = 4;
    EXPECT_EQ(p.set_defaults(), 0);
    EXPECT_EQ(p.sequence_mode, 7);
    EXPECT_EQ(p.preview_start, 1);
    EXPECT_EQ(p.spare2, 0);
    EXPECT_EQ(p.serial_number, 1);
    EXPECT_EQ(p.copy_number, 4);
    EXPECT_EQ(p.record_number, 1);
    EXPECT_EQ(p.label_index, 1);
    EXPECT_EQ(p.copies_count, 1);
    EXPECT_EQ(p.serialized_count, 0);
}

TEST(PrintControlInfo, ClearAddAndAssign) {
    CPrint_ControlInfo empty;
    EXPECT_EQ(empty.flag, 0);
    empty.RemoveAll();
    EXPECT_EQ(empty.flag, 1);
    EXPECT_EQ(empty.count, 0);

    CPrint_ControlInfo three;
    CPrint_info p;
    for (int i = 0; i < 3; ++i) three.Add(p);
    EXPECT_EQ(three.count, 3);

    CPrint_ControlInfo one;
    one.flag = 0;
    p.serial_number = 5;
    one.Add(p);
    // Assignment replaces the three old entries; it does not append.
    three = one;
    EXPECT_EQ(three.get_count(), 1);
    EXPECT_EQ(three.flag, 0);
    EXPECT_EQ(three.count, 1);

    // Copies are independent of their source.
    one.list[0]->serial_number = 9;
    EXPECT_EQ(three.get_at(0)->serial_number, 5);

    CPrint_ControlInfo none;
    none.RemoveAll();
    // RemoveAll sets the flag to 1, so it is cleared afterwards to have an empty list with flag 0
    // as the source.
    none.flag = 0;
    three = none;
    EXPECT_EQ(three.get_count(), 0);
    EXPECT_EQ(three.flag, 0);
}
