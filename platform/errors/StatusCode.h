#pragma once
// The status codes the system's steps return (not throw) when they refuse or fail; the values
// are the system's own.

namespace platform {

enum StatusCode : int {
    kLabelHeightNegative = 0x30007,   // the zoomed label height comes out negative
    kJoinsIncomplete = 0x30012,       // the joins leave a chosen table or database out
    kJoinInOneDatabase = 0x30013,     // a join between two tables of one database
    kConnectionTextUnknown = 0x30014, // a connection text a driver reported has no known shape
    kCacheFillFailed = 0x30015,       // the local cache could not be filled
    kRecordsetFailed = 0x30018,       // a select could not be opened (after its error dialog)
    kGridCellNotFetched = 0x30019,    // the row of a grid cell could not be fetched
    kLabelsTooHigh = 0x3001A,         // the labels do not fit the page's height
    kLabelsTooWide = 0x3001B,         // the labels do not fit the page's width
};

} // namespace platform
