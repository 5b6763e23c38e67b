// OK on the property sheet of one object, nothing changed, leaves the label's bytes as they were:
// for every kind of object, on the label it was made on and on the label read back from its file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "tests/common/PropertyTestSupport.h"

using namespace zelmark;
using namespace proptest;

namespace {

// Where two saved labels first differ (the bytes are too long to print).
std::string first_difference(const std::string& a, const std::string& b) {
    if (a == b) return {};
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(i);
}

// Opens the sheet of each object alone and presses OK; the saved label must not change.
void ok_on_each(Board& board, const std::vector<CDrawBase*>& objects, const char* where) {
    for (CDrawBase* o : objects) {
        ASSERT_NE(o, nullptr) << where;
        board.select({o});
        const std::string before = board.save();
        bool ran = false;
        board.properties(o, [&](CDrawPropertySheet& sheet) {
            ran = true;
            sheet.OnOK();
        });
        EXPECT_TRUE(ran) << where << " kind " << o->get_type();
        EXPECT_EQ(first_difference(before, board.save()), "") << where << " kind " << o->get_type();
    }
}

} // namespace

TEST(UntouchedOk, LeavesEveryKindOfObjectAsItWas) {
    Environment env;
    std::string file;
    {
        Board board{env};
        std::vector<CDrawBase*> objects{
            board.make("text", 2700, 2700, 0, 0),       board.make("line", 2700, 3000, 3130, 3070),
            board.make("rect", 3200, 2700, 3390, 2870), board.make("ellipse", 3200, 3000, 3410, 3170),
            board.make("image", 2700, 3300, 0, 0),      board.make_barcode(symbology::kAP4SCC, 3000, 3600, "12345")};
        file = board.save();
        ok_on_each(board, objects, "made");
    }
    Board read{env};
    platform::CArchive ar(file, "label.sav");
    read.doc.Serialize(ar);
    read.paint();
    std::vector<CDrawBase*> objects(read.doc.all_objects.begin(), read.doc.all_objects.end());
    ASSERT_EQ(objects.size(), 6u);
    ok_on_each(read, objects, "read back");
}
