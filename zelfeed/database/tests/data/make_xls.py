#!/usr/bin/env python3
"""Writes stock.xls, a small Excel 97-2003 (BIFF8) workbook used by the Excel kind's tests.

Run from this folder: python3 make_xls.py. The file is an OLE2 compound document holding one
"Workbook" stream with two sheets: "Stock" (Code, Name, Qty; one empty Qty cell) and "Prices"
(Code, Price).
"""
import struct

SHEETS = [
    ("Stock", [["Code", "Name", "Qty"],
               ["A1", "Bolt", 120],
               ["A2", "螺丝", None],
               ["B7", "Nut 'M6'", 3.5]]),
    ("Prices", [["Code", "Price"],
                ["A1", 0.25],
                ["B7", 1.5]]),
]


def rec(rid, data=b""):
    return struct.pack("<HH", rid, len(data)) + data


def bof(dt):
    return rec(0x0809, struct.pack("<HHHHII", 0x0600, dt, 0x0DBB, 0x07CC, 0, 0x06))


def xl_string(s, count_bytes):
    try:
        body = s.encode("latin-1")
        flag = 0
    except UnicodeEncodeError:
        body = s.encode("utf-16-le")
        flag = 1
    return struct.pack("<H" if count_bytes == 2 else "<B", len(s)) + bytes([flag]) + body


strings = []
for _, rows in SHEETS:
    for row in rows:
        for v in row:
            if isinstance(v, str) and v not in strings:
                strings.append(v)


def sheet_stream(rows):
    out = bof(0x0010)
    ncols = max(len(r) for r in rows)
    out += rec(0x0200, struct.pack("<IIHHH", 0, len(rows), 0, ncols, 0))
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if v is None:
                continue
            if isinstance(v, str):
                out += rec(0x00FD, struct.pack("<HHHI", r, c, 15, strings.index(v)))
            else:
                out += rec(0x0203, struct.pack("<HHHd", r, c, 15, float(v)))
    out += rec(0x000A)
    return out


def globals_stream(offsets):
    out = bof(0x0005)
    out += rec(0x0042, struct.pack("<H", 1200))
    font = struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + xl_string("Arial", 1)
    for _ in range(5):
        out += rec(0x0031, font)
    for i in range(16):
        out += rec(0x00E0, struct.pack("<HHHBBBBIIH", 0, 0, 0xFFF5, 0x20, 0, 0, 0, 0, 0, 0x20C0))
    out += rec(0x00E0, struct.pack("<HHHBBBBIIH", 0, 0, 0x0001, 0x20, 0, 0, 0, 0, 0, 0x20C0))
    for (name, _), off in zip(SHEETS, offsets):
        out += rec(0x0085, struct.pack("<IBB", off, 0, 0) + xl_string(name, 1))
    sst = struct.pack("<II", len(strings), len(strings))
    for s in strings:
        sst += xl_string(s, 2)
    out += rec(0x00FC, sst)
    out += rec(0x000A)
    return out


sheets = [sheet_stream(rows) for _, rows in SHEETS]
g = globals_stream([0] * len(SHEETS))
offsets, pos = [], len(g)
for s in sheets:
    offsets.append(pos)
    pos += len(s)
workbook = globals_stream(offsets) + b"".join(sheets)
size = len(workbook)
workbook += b"\0" * (max(4096, (size + 511) // 512 * 512) - size)

SECT = 512
n_stream = len(workbook) // SECT
ENDOFCHAIN, FREE, FATSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
fat = [FATSECT, ENDOFCHAIN] + [3 + i if i < n_stream - 1 else ENDOFCHAIN for i in range(n_stream)]
fat += [FREE] * (128 - len(fat))
header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
header += struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + b"\0" * 6
header += struct.pack("<IIIIIIIII", 0, 1, 1, 0, 0x1000, ENDOFCHAIN, 0, ENDOFCHAIN, 0)
header += struct.pack("<I", 0) + struct.pack("<I", FREE) * 108


def dirent(name, typ, child, start, size):
    n = (name + "\0").encode("utf-16-le") if name else b""
    return (n.ljust(64, b"\0") + struct.pack("<HBB", len(n), typ, 1)
            + struct.pack("<III", NOSTREAM, NOSTREAM, child) + b"\0" * 16 + struct.pack("<I", 0)
            + b"\0" * 16 + struct.pack("<III", start, size, 0))


directory = dirent("Root Entry", 5, 1, ENDOFCHAIN, 0) + dirent("Workbook", 2, NOSTREAM, 2, len(workbook))
directory += dirent("", 0, NOSTREAM, 0, 0) * 2
with open("stock.xls", "wb") as f:
    f.write(header + struct.pack("<128I", *fat) + directory + workbook)
