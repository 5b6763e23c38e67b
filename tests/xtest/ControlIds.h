#pragma once

// The control ids that several tests look for.
namespace xtest {

enum ControlId : int {
    kSourceKind = 1428,    // data page: the kind of the one source
    kScreenData = 1360,    // data page: screen data text
    kFieldName = 1218,     // data page, database field: the field
    kSampleData = 1219,    // data page, database field: the field's first value
    kDatabaseSetup = 1220, // data page, database field: "Database setup"
    kTotal = 1243,         // data page, advanced view: the whole text
    kSubstrings = 1202,    // data page, advanced view: the substrings
    kKinds = 1443,         // database wizard: the kinds of database
    kTextFile = 1256,      // database wizard: the text file's path
    kPrinterList = 1112,   // new-label wizard: the printers
    kPaperList = 1440,     // new-label wizard: the printer's papers
    kPaperWidth = 1068,    // new-label wizard: the paper's width and height
    kPaperHeight = 1070,
    kLabelWidth = 1720, // new-label wizard: the label's width and height
    kLabelHeight = 1721,
    kPrintPrinter = 1018, // Print dialog: the printer
};

} // namespace xtest
