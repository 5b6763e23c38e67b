#!/bin/sh
# Writes each <name>.csv from <name>.txt (UTF-8) in its code page, as a spreadsheet program of that
# desktop saves a CSV. Run from this folder: sh make.sh. A CSV without its ".txt" is kept as a
# program of its desktop saved it.
set -e
page() {
    case "$1" in
    windows-1252*) echo WINDOWS-1252 ;;
    iso-8859-1) echo ISO-8859-1 ;;
    iso-8859-15*) echo ISO-8859-15 ;;
    shift-jis) echo SHIFT_JIS ;;
    euc-kr) echo EUC-KR ;;
    windows-125?) echo "$1" | tr a-z A-Z ;;
    cp874) echo CP874 ;;
    big5) echo BIG5 ;;
    gb18030) echo GB18030 ;;
    esac
}
for text in *.txt; do
    name=${text%.txt}
    iconv -f UTF-8 -t "$(page "$name")" "$text" >"$name.csv"
done
