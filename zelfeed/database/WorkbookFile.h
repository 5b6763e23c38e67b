#pragma once
// A workbook file as a spreadsheet program saves it, read with libgsf (loaded when the first
// workbook is read) from the file's bytes as one read gave them: the workbook stream of an Excel
// 5.0 to 2003 compound file, or what kind of other spreadsheet file it is, so that one this program
// cannot read is refused with the reason.
#include <cstdint>
#include <string>
#include <string_view>

namespace zelfeed::workbook_file {

enum class Kind {
    compound,     // an OLE compound file (".xls")
    ooxml,        // an Office Open XML package (".xlsx", ".xlsm", ".xlsb")
    opendocument, // an OpenDocument spreadsheet (".ods")
    older_excel,  // a workbook stream of its own, as Excel 2.1 to 4.0 saved them
    other,
    unreadable, // a file that cannot be opened, or a compound file whose workbook cannot be had
};

struct Opened {
    Kind kind = Kind::other;
    // The "Workbook" (BIFF8) or "Book" (BIFF5) stream of a compound file; empty without one.
    std::string stream;
    // Why the file is unreadable, in English, to follow "cannot be read: ".
    std::string why;
};

// False with `error` set when libgsf cannot be loaded.
bool available(std::string* error);
// The largest workbook stream read (as the largest text file), and the largest workbook file; a
// larger one is refused.
constexpr std::uint64_t kMaxStreamBytes = std::uint64_t(1) << 30;

// What a file of these bytes is; a compound file's workbook stream read whole.
Opened read(std::string_view bytes);

} // namespace zelfeed::workbook_file
