#pragma once
// The 24 symbologies by type index, one row each. Every table that dispatches on the index (the
// symbology list, the controllers, the document's barcode classes, Glyphcast's keys) is expanded
// from these rows, so they cannot disagree.
//
// X(index, Name, object class, controller class, name in the symbology list (empty: not listed),
//   family, Glyphcast key, second Glyphcast key, Glyphcast id, Glyphcast's allocation codes of
//   the object and of the controller, the factory's and the barcode list's allocation codes)
//
// Glyphcast keys are the printer's letters or names ("": none); Glyphcast ids are its own
// numbering (-1: none).
// clang-format off
#define ZM_SYMBOLOGIES(X) \
    X(0,  AP4SCC,          CBarcode_AP4SCC,          CCtrlBarcode_AP4SCC,          "Australia Post 4-State Customer Code", kPostal, "AP4SCC",     "",  0,  0xE80005CFu, 0xE80005E5u, 0xE8000271u, 0xE8000238u) \
    X(1,  Codabar,         CBarcode_Codabar,         CCtrlBarcode_Codabar,         "Codabar",                              kLinear, "i",          "",  2,  0xE80005D5u, 0xE80005ECu, 0xE8000263u, 0xE800023Cu) \
    X(2,  Code39Ascii,     CBarcode_Code39_allASCII, CCtrlBarcode_Code39_allASCII, "Code 39 - All ASCII",                  kLinear, "a",          "",  3,  0xE80005D6u, 0xE80005EDu, 0xE800025Fu, 0xE800022Cu) \
    X(3,  Code39,          CBarcode_Code39,          CCtrlBarcode_Code39,          "Code 39 - Regular",                    kLinear, "",           "",  4,  0u,          0u,          0xE800025Eu, 0xE800022Bu) \
    X(4,  Code93,          CBarcode_Code93,          CCtrlBarcode_Code93,          "Code 93",                              kLinear, "o",          "",  5,  0xE80005D4u, 0xE80005EBu, 0xE8000260u, 0xE800022Au) \
    X(5,  Code128,         CBarcode_Code128,         CCtrlBarcode_Code128,         "Code 128",                             kLinear, "e",          "",  6,  0xE80005D3u, 0xE80005EAu, 0xE8000261u, 0xE800023Au) \
    X(6,  DataMatrix,      CBarcode_DataMatrix,      CCtrlBarcode_DataMatrix,      "Data Matrix",                          kMatrix, "W1c",        "",  8,  0xE80005CDu, 0xE80005E2u, 0xE8000266u, 0xE800023Eu) \
    X(7,  EAN8,            CBarcode_EAN8,            CCtrlBarcode_EAN8,            "EAN/JAN-8",                            kEanUpc, "g",          "",  9,  0xE80005D7u, 0xE80005EEu, 0xE800026Au, 0xE8000230u) \
    X(8,  EAN13,           CBarcode_EAN13,           CCtrlBarcode_EAN13,           "EAN/JAN-13",                           kEanUpc, "f",          "",  10, 0xE80005D8u, 0xE80005EFu, 0xE800026Bu, 0xE800022Fu) \
    X(9,  Addon2,          CBarcode_EANUPC_2digit,   CCtrlBarcode_EANUPC_2digit,   "EAN/JAN/UPC 2-digit Supplemental",     kEanUpc, "m",          "",  11, 0xE80005DCu, 0xE80005F3u, 0xE800026Cu, 0xE8000231u) \
    X(10, Addon5,          CBarcode_EANUPC_5digit,   CCtrlBarcode_EANUPC_5digit,   "EAN/JAN/UPC 5-digit Supplemental",     kEanUpc, "n",          "",  12, 0xE80005DDu, 0xE80005F4u, 0xE800026Du, 0xE8000232u) \
    X(11, I2of5,           CBarcode_I2of5,           CCtrlBarcode_I2of5,           "Interleaved 2-of-5",                   kLinear, "j",          "d", 14, 0xE80005DBu, 0xE80005F2u, 0xE8000264u, 0xE800023Bu) \
    X(12, JP4SCC,          CBarcode_JP4SCC,          CCtrlBarcode_JP4SCC,          "Japanese Post 4-State Customer Code",  kPostal, "JP4SCC",     "",  15, 0xE80005D1u, 0xE80005E8u, 0xE8000275u, 0xE8000237u) \
    X(13, KIX4SCC,         CBarcode_KIX4SCC,         CCtrlBarcode_KIX4SCC,         "KIX 4-State Customer Code",            kPostal, "KIX4SCC",    "",  16, 0xE80005D0u, 0xE80005E7u, 0xE8000273u, 0xE8000236u) \
    X(14, MicroQr,         CBarcode_MicroQrCode,     CCtrlBarcode_MicroQr,         "Micro QR Code",                        kMatrix, "MicroQr",    "",  29, 0xE80005CCu, 0xE80005E1u, 0xE8000270u, 0xE8000240u) \
    X(15, MSI,             CBarcode_MSI,             CCtrlBarcode_MSI,             "MSI Plessey",                          kLinear, "MSIPLESSEY", "",  20, 0xE80005CEu, 0xE80005E3u, 0xE800026Eu, 0xE8000233u) \
    X(16, Pdf417,          CBarcode_Pdf417,          CCtrlBarcode_CodePdf417,      "PDF417",                               kMatrix, "",           "",  -1, 0u,          0u,          0xE8000262u, 0xE8000241u) \
    X(17, QrCode,          CBarcode_QrCode,          CCtrlBarcode_QrCode,          "QR Code",                              kMatrix, "QrCode",     "",  22, 0xE80005D2u, 0xE80005E9u, 0xE8000265u, 0xE800023Du) \
    X(18, RM4SCC,          CBarcode_RM4SCC,          CCtrlBarcode_RM4SCC,          "Royal Mail 4-State Customer Code",     kPostal, "RM4SCC",     "",  23, 0xE80005A4u, 0xE80005E6u, 0xE8000272u, 0xE8000235u) \
    X(19, Telepen,         CBarcode_Telepen,         CCtrlBarcode_Telepen,         "Telepen",                              kLinear, "t",          "",  25, 0xE80005DEu, 0xE80005F5u, 0xE8000274u, 0xE8000239u) \
    X(20, UPCA,            CBarcode_UPCA,            CCtrlBarcode_UPCA,            "UPC-A",                                kEanUpc, "b",          "",  26, 0xE80005D9u, 0xE80005F0u, 0xE8000268u, 0xE800022Du) \
    X(21, UPCE,            CBarcode_UPCE,            CCtrlBarcode_UPCE,            "UPC-E",                                kEanUpc, "c",          "",  27, 0xE80005DAu, 0xE80005F1u, 0xE8000269u, 0xE800022Eu) \
    X(22, PostNet,         CBarcode_PostNet,         CCtrlBarcode_PostNet,         "US POSTNET (Zip, Zip+4, &DPBC)",       kPostal, "POSTNET",    "",  28, 0xE80005A4u, 0xE80005E4u, 0xE800026Fu, 0xE8000234u) \
    X(23, MaxiCode,        CBarcode_MaxiCode,        CCtrlBarcode_Maxi,            "",                                     kMatrix, "u",          "",  17, 0xE80005DFu, 0xE80005F6u, 0xE8000267u, 0xE800023Fu)
// clang-format on

namespace zelmark::symbology {

enum Family : int { kLinear, kEanUpc, kPostal, kMatrix };

#define ZM_SYMBOLOGY_INDEX(index, Name, ...) k##Name = index,
enum Index : int { ZM_SYMBOLOGIES(ZM_SYMBOLOGY_INDEX) kCount };
#undef ZM_SYMBOLOGY_INDEX

namespace detail {
#define ZM_SYMBOLOGY_ROW(index, Name, Object, Controller, list_name, family, ...) {index, family},
struct Row {
    int index;
    Family family;
};
inline constexpr Row kRows[] = {ZM_SYMBOLOGIES(ZM_SYMBOLOGY_ROW)};
#undef ZM_SYMBOLOGY_ROW
constexpr bool in_index_order() {
    for (int i = 0; i < kCount; ++i)
        if (kRows[i].index != i) return false;
    return true;
}
static_assert(sizeof kRows / sizeof kRows[0] == kCount && kCount == 24, "one row per symbology 0-23");
static_assert(in_index_order(), "the rows are in type index order");
} // namespace detail

constexpr bool valid(int type) { return type >= 0 && type < kCount; }
constexpr bool is_family(int type, Family f) { return valid(type) && detail::kRows[type].family == f; }
// QR Code, Micro QR Code, Data Matrix, PDF417 and MaxiCode.
constexpr bool is_two_dimensional(int type) { return is_family(type, kMatrix); }
// POSTNET and the 4-state codes.
constexpr bool is_postal(int type) { return is_family(type, kPostal); }
// UPC-A, UPC-E, EAN-13, EAN-8 and the add-ons.
constexpr bool is_ean_upc(int type) { return is_family(type, kEanUpc); }

} // namespace zelmark::symbology
