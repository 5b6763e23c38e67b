#pragma once
// The 24 symbologies by type index, one row each. Every table that dispatches on the index (the
// symbology list, the controllers, the document's barcode classes, Glyphcast's keys, the barcode
// page's choices) is built from these rows, so they cannot disagree.
#include <cstdint>

// The classes of each symbology in type index order: X(Name, object class, controller class).
// Classes can only be named by a macro; every other fact of a symbology is a named field of its
// row in `kRows`.
// clang-format off
#define ZM_SYMBOLOGY_CLASSES(X) \
    X(AP4SCC, CBarcode_AP4SCC, CCtrlBarcode_AP4SCC) \
    X(Codabar, CBarcode_Codabar, CCtrlBarcode_Codabar) \
    X(Code39Ascii, CBarcode_Code39_allASCII, CCtrlBarcode_Code39_allASCII) \
    X(Code39, CBarcode_Code39, CCtrlBarcode_Code39) \
    X(Code93, CBarcode_Code93, CCtrlBarcode_Code93) \
    X(Code128, CBarcode_Code128, CCtrlBarcode_Code128) \
    X(DataMatrix, CBarcode_DataMatrix, CCtrlBarcode_DataMatrix) \
    X(EAN8, CBarcode_EAN8, CCtrlBarcode_EAN8) \
    X(EAN13, CBarcode_EAN13, CCtrlBarcode_EAN13) \
    X(Addon2, CBarcode_EANUPC_2digit, CCtrlBarcode_EANUPC_2digit) \
    X(Addon5, CBarcode_EANUPC_5digit, CCtrlBarcode_EANUPC_5digit) \
    X(I2of5, CBarcode_I2of5, CCtrlBarcode_I2of5) \
    X(JP4SCC, CBarcode_JP4SCC, CCtrlBarcode_JP4SCC) \
    X(KIX4SCC, CBarcode_KIX4SCC, CCtrlBarcode_KIX4SCC) \
    X(MicroQr, CBarcode_MicroQrCode, CCtrlBarcode_MicroQr) \
    X(MSI, CBarcode_MSI, CCtrlBarcode_MSI) \
    X(Pdf417, CBarcode_Pdf417, CCtrlBarcode_CodePdf417) \
    X(QrCode, CBarcode_QrCode, CCtrlBarcode_QrCode) \
    X(RM4SCC, CBarcode_RM4SCC, CCtrlBarcode_RM4SCC) \
    X(Telepen, CBarcode_Telepen, CCtrlBarcode_Telepen) \
    X(UPCA, CBarcode_UPCA, CCtrlBarcode_UPCA) \
    X(UPCE, CBarcode_UPCE, CCtrlBarcode_UPCE) \
    X(PostNet, CBarcode_PostNet, CCtrlBarcode_PostNet) \
    X(MaxiCode, CBarcode_MaxiCode, CCtrlBarcode_Maxi)
// clang-format on

namespace zelmark::symbology {

enum Family : int { kLinear, kEanUpc, kPostal, kMatrix };

enum Index : int {
    kAP4SCC = 0,
    kCodabar = 1,
    kCode39Ascii = 2,
    kCode39 = 3,
    kCode93 = 4,
    kCode128 = 5,
    kDataMatrix = 6,
    kEAN8 = 7,
    kEAN13 = 8,
    kAddon2 = 9,
    kAddon5 = 10,
    kI2of5 = 11,
    kJP4SCC = 12,
    kKIX4SCC = 13,
    kMicroQr = 14,
    kMSI = 15,
    kPdf417 = 16,
    kQrCode = 17,
    kRM4SCC = 18,
    kTelepen = 19,
    kUPCA = 20,
    kUPCE = 21,
    kPostNet = 22,
    kMaxiCode = 23,
    kCount
};

// Glyphcast's names of a symbology: the printer's letters or names ("": none), its own number
// (-1: none), and the allocation codes of the object and of the controller it makes.
struct GlyphcastKeys {
    const char* key = "";
    const char* key2 = "";
    int id = -1;
    std::uint32_t object_code = 0;
    std::uint32_t controller_code = 0;
};

struct Row {
    Index index;
    const char* list_name; // in the symbology list; "": not listed
    Family family;
    GlyphcastKeys glyphcast;
    std::uint32_t factory_code; // the document factory's allocation code
    std::uint32_t list_code;    // the barcode list's allocation code
};

inline constexpr Row kRows[] = {
    {.index = kAP4SCC,
     .list_name = "Australia Post 4-State Customer Code",
     .family = kPostal,
     .glyphcast = {.key = "AP4SCC", .id = 0, .object_code = 0xE80005CFu, .controller_code = 0xE80005E5u},
     .factory_code = 0xE8000271u,
     .list_code = 0xE8000238u},
    {.index = kCodabar,
     .list_name = "Codabar",
     .family = kLinear,
     .glyphcast = {.key = "i", .id = 2, .object_code = 0xE80005D5u, .controller_code = 0xE80005ECu},
     .factory_code = 0xE8000263u,
     .list_code = 0xE800023Cu},
    {.index = kCode39Ascii,
     .list_name = "Code 39 - All ASCII",
     .family = kLinear,
     .glyphcast = {.key = "a", .id = 3, .object_code = 0xE80005D6u, .controller_code = 0xE80005EDu},
     .factory_code = 0xE800025Fu,
     .list_code = 0xE800022Cu},
    {.index = kCode39,
     .list_name = "Code 39 - Regular",
     .family = kLinear,
     .glyphcast = {.key = "CODE39", .id = 4, .object_code = 0xE80005F7u, .controller_code = 0xE80005F8u},
     .factory_code = 0xE800025Eu,
     .list_code = 0xE800022Bu},
    {.index = kCode93,
     .list_name = "Code 93",
     .family = kLinear,
     .glyphcast = {.key = "o", .id = 5, .object_code = 0xE80005D4u, .controller_code = 0xE80005EBu},
     .factory_code = 0xE8000260u,
     .list_code = 0xE800022Au},
    {.index = kCode128,
     .list_name = "Code 128",
     .family = kLinear,
     .glyphcast = {.key = "e", .id = 6, .object_code = 0xE80005D3u, .controller_code = 0xE80005EAu},
     .factory_code = 0xE8000261u,
     .list_code = 0xE800023Au},
    {.index = kDataMatrix,
     .list_name = "Data Matrix",
     .family = kMatrix,
     .glyphcast = {.key = "W1c", .id = 8, .object_code = 0xE80005CDu, .controller_code = 0xE80005E2u},
     .factory_code = 0xE8000266u,
     .list_code = 0xE800023Eu},
    {.index = kEAN8,
     .list_name = "EAN/JAN-8",
     .family = kEanUpc,
     .glyphcast = {.key = "g", .id = 9, .object_code = 0xE80005D7u, .controller_code = 0xE80005EEu},
     .factory_code = 0xE800026Au,
     .list_code = 0xE8000230u},
    {.index = kEAN13,
     .list_name = "EAN/JAN-13",
     .family = kEanUpc,
     .glyphcast = {.key = "f", .id = 10, .object_code = 0xE80005D8u, .controller_code = 0xE80005EFu},
     .factory_code = 0xE800026Bu,
     .list_code = 0xE800022Fu},
    {.index = kAddon2,
     .list_name = "EAN/JAN/UPC 2-digit Supplemental",
     .family = kEanUpc,
     .glyphcast = {.key = "m", .id = 11, .object_code = 0xE80005DCu, .controller_code = 0xE80005F3u},
     .factory_code = 0xE800026Cu,
     .list_code = 0xE8000231u},
    {.index = kAddon5,
     .list_name = "EAN/JAN/UPC 5-digit Supplemental",
     .family = kEanUpc,
     .glyphcast = {.key = "n", .id = 12, .object_code = 0xE80005DDu, .controller_code = 0xE80005F4u},
     .factory_code = 0xE800026Du,
     .list_code = 0xE8000232u},
    {.index = kI2of5,
     .list_name = "Interleaved 2-of-5",
     .family = kLinear,
     .glyphcast = {.key = "j", .key2 = "d", .id = 14, .object_code = 0xE80005DBu, .controller_code = 0xE80005F2u},
     .factory_code = 0xE8000264u,
     .list_code = 0xE800023Bu},
    {.index = kJP4SCC,
     .list_name = "Japanese Post 4-State Customer Code",
     .family = kPostal,
     .glyphcast = {.key = "JP4SCC", .id = 15, .object_code = 0xE80005D1u, .controller_code = 0xE80005E8u},
     .factory_code = 0xE8000275u,
     .list_code = 0xE8000237u},
    {.index = kKIX4SCC,
     .list_name = "KIX 4-State Customer Code",
     .family = kPostal,
     .glyphcast = {.key = "KIX4SCC", .id = 16, .object_code = 0xE80005D0u, .controller_code = 0xE80005E7u},
     .factory_code = 0xE8000273u,
     .list_code = 0xE8000236u},
    {.index = kMicroQr,
     .list_name = "Micro QR Code",
     .family = kMatrix,
     .glyphcast = {.key = "MicroQr", .id = 29, .object_code = 0xE80005CCu, .controller_code = 0xE80005E1u},
     .factory_code = 0xE8000270u,
     .list_code = 0xE8000240u},
    {.index = kMSI,
     .list_name = "MSI Plessey",
     .family = kLinear,
     .glyphcast = {.key = "MSIPLESSEY", .id = 20, .object_code = 0xE80005CEu, .controller_code = 0xE80005E3u},
     .factory_code = 0xE800026Eu,
     .list_code = 0xE8000233u},
    {.index = kPdf417,
     .list_name = "PDF417",
     .family = kMatrix,
     .glyphcast = {},
     .factory_code = 0xE8000262u,
     .list_code = 0xE8000241u},
    {.index = kQrCode,
     .list_name = "QR Code",
     .family = kMatrix,
     .glyphcast = {.key = "QrCode", .id = 22, .object_code = 0xE80005D2u, .controller_code = 0xE80005E9u},
     .factory_code = 0xE8000265u,
     .list_code = 0xE800023Du},
    {.index = kRM4SCC,
     .list_name = "Royal Mail 4-State Customer Code",
     .family = kPostal,
     .glyphcast = {.key = "RM4SCC", .id = 23, .object_code = 0xE80005A4u, .controller_code = 0xE80005E6u},
     .factory_code = 0xE8000272u,
     .list_code = 0xE8000235u},
    {.index = kTelepen,
     .list_name = "Telepen",
     .family = kLinear,
     .glyphcast = {.key = "t", .id = 25, .object_code = 0xE80005DEu, .controller_code = 0xE80005F5u},
     .factory_code = 0xE8000274u,
     .list_code = 0xE8000239u},
    {.index = kUPCA,
     .list_name = "UPC-A",
     .family = kEanUpc,
     .glyphcast = {.key = "b", .id = 26, .object_code = 0xE80005D9u, .controller_code = 0xE80005F0u},
     .factory_code = 0xE8000268u,
     .list_code = 0xE800022Du},
    {.index = kUPCE,
     .list_name = "UPC-E",
     .family = kEanUpc,
     .glyphcast = {.key = "c", .id = 27, .object_code = 0xE80005DAu, .controller_code = 0xE80005F1u},
     .factory_code = 0xE8000269u,
     .list_code = 0xE800022Eu},
    {.index = kPostNet,
     .list_name = "US POSTNET (Zip, Zip+4, &DPBC)",
     .family = kPostal,
     .glyphcast = {.key = "POSTNET", .id = 28, .object_code = 0xE80005A4u, .controller_code = 0xE80005E4u},
     .factory_code = 0xE800026Fu,
     .list_code = 0xE8000234u},
    {.index = kMaxiCode,
     .list_name = "",
     .family = kMatrix,
     .glyphcast = {.key = "u", .id = 17, .object_code = 0xE80005DFu, .controller_code = 0xE80005F6u},
     .factory_code = 0xE8000267u,
     .list_code = 0xE800023Fu},
};

namespace detail {
#define ZM_SYMBOLOGY_NAME_INDEX(Name, ...) k##Name,
inline constexpr Index kClassOrder[] = {ZM_SYMBOLOGY_CLASSES(ZM_SYMBOLOGY_NAME_INDEX)};
#undef ZM_SYMBOLOGY_NAME_INDEX
constexpr bool in_index_order() {
    for (int i = 0; i < kCount; ++i)
        if (kRows[i].index != i || kClassOrder[i] != i) return false;
    return true;
}
// The listed symbologies come first, so that a list entry is the type index.
constexpr bool listed_first() {
    bool unlisted = false;
    for (const Row& r : kRows) {
        if (r.list_name[0] == 0) unlisted = true;
        else if (unlisted) return false;
    }
    return true;
}
static_assert(sizeof kRows / sizeof kRows[0] == kCount && kCount == 24, "one row per symbology 0-23");
static_assert(sizeof kClassOrder / sizeof kClassOrder[0] == kCount, "classes for every symbology");
static_assert(in_index_order(), "the rows and the classes are in type index order");
static_assert(listed_first(), "the symbology list's entries are the first type indexes");
} // namespace detail

constexpr bool valid(int type) { return type >= 0 && type < kCount; }
constexpr const Row* row(int type) { return valid(type) ? &kRows[type] : nullptr; }
// The number of symbologies in the symbology list.
constexpr int listed_count() {
    int n = 0;
    for (const Row& r : kRows) n += r.list_name[0] != 0;
    return n;
}
// The symbology's name in messages: its name in the list, and MaxiCode's, which the list leaves out.
constexpr const char* name(int type) {
    return !valid(type) ? "" : type == kMaxiCode ? "MaxiCode" : kRows[type].list_name;
}
constexpr bool is_family(int type, Family f) { return valid(type) && kRows[type].family == f; }
// QR Code, Micro QR Code, Data Matrix, PDF417 and MaxiCode.
constexpr bool is_two_dimensional(int type) { return is_family(type, kMatrix); }
// POSTNET and the 4-state codes.
constexpr bool is_postal(int type) { return is_family(type, kPostal); }
// UPC-A, UPC-E, EAN-13, EAN-8 and the add-ons.
constexpr bool is_ean_upc(int type) { return is_family(type, kEanUpc); }

} // namespace zelmark::symbology
