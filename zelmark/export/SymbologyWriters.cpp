// The symbology writers by symbology index, in the order of the symbology table.
#include "zelmark/export/SymbologyWriters.h"

#include "zelmark/model/Symbologies.h"

namespace zelmark::writers {

namespace {

// A row's position is its type index, and the numbers beside the rows are comments that nothing
// checks, so a row put in or moved shifts the writer of every row after it. Rows 12, 13, 18 and 22
// share fill_postnet, and rows 9 and 10 share fill_addon2; the rows of such a group differ in
// their create function alone.
constexpr SymbologyWriter kWriters[] = {
    {create_ap4scc, fill_ap4scc},             // 0 Australia Post
    {create_codabar, fill_codabar},           // 1
    {create_code39_ascii, fill_code39_ascii}, // 2
    {create_code39, fill_code39},             // 3
    {create_code93, fill_code93},             // 4
    {create_code128, fill_code128},           // 5
    {create_data_matrix, fill_data_matrix},   // 6
    {create_ean8, fill_ean8},                 // 7
    {create_ean13, fill_ean13},               // 8
    {create_addon2, fill_addon2},             // 9
    {create_addon5, fill_addon2},             // 10
    {create_i2of5, fill_i2of5},               // 11
    {create_jp4scc, fill_postnet},            // 12 Japan Post
    {create_kix4scc, fill_postnet},           // 13 KIX
    {create_micro_qr, fill_micro_qr},         // 14
    {create_msi, fill_msi},                   // 15
    {create_pdf417, fill_pdf417},             // 16
    {create_qr, fill_qr},                     // 17
    {create_rm4scc, fill_postnet},            // 18 Royal Mail
    {create_telepen, fill_telepen},           // 19
    {create_upca, fill_upca},                 // 20
    {create_upce, fill_upce},                 // 21
    {create_postnet, fill_postnet},           // 22
    {create_maxi, fill_maxi},                 // 23
};
// Stops the build when the table is a row short or long; two swapped rows still pass.
static_assert(sizeof kWriters / sizeof kWriters[0] == symbology::kCount, "one writer per symbology");

} // namespace

// The pointer leads into the static table, so the caller must not free it.
const SymbologyWriter* symbology_writer(int type_index) {
    return symbology::valid(type_index) ? &kWriters[type_index] : nullptr;
}

} // namespace zelmark::writers
