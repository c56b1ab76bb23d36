#!/usr/bin/env python3
"""Writes form1.bin, the stored layout of TForm1, from the description below.

Run it after changing the description; the bytes are kept in the repository and a test
decodes them.
"""
import struct
import sys

FORM = ("TForm1", "Form1", [
    ("Left", 192), ("Top", 114), ("Width", 696), ("Height", 480),
    ("Caption", "Form1"),
    ("Color", ("ident", "clBtnFace")),
    ("Font.Charset", ("ident", "DEFAULT_CHARSET")),
    ("Font.Color", ("ident", "clWindowText")),
    ("Font.Height", -11),
    ("Font.Name", "MS Sans Serif"),
    ("Font.Style", ("set", [])),
    ("OldCreateOrder", False),
    ("PixelsPerInch", 96),
    ("TextHeight", 13),
], [
    ("TAcroPDF", "AcroPDF1", [
        ("Left", 312), ("Top", 16), ("Width", 345), ("Height", 393), ("TabOrder", 0),
        ("ControlData", ("binary", bytes.fromhex("00090000A82300009E280000"))),
    ], []),
    ("TButton", "Button1", [
        ("Left", 56), ("Top", 104), ("Width", 129), ("Height", 25),
        ("Caption", ("wide", " \u8b80\u53d6\u6a94\u6848")),
        ("TabOrder", 1), ("OnClick", ("ident", "Button1Click")),
    ], []),
    ("TButton", "Button3", [
        ("Left", 56), ("Top", 136), ("Width", 129), ("Height", 25),
        ("Caption", ("wide", "\u5168\u9078\u8cbc\u5230\u8a18\u61b6\u9ad4")),
        ("TabOrder", 2), ("OnClick", ("ident", "Button3Click")),
    ], []),
    ("TButton", "Button4", [
        ("Left", 56), ("Top", 168), ("Width", 129), ("Height", 25),
        ("Caption", ("wide", "\u5132\u5b58\u6210\u6587\u5b57\u6a94")),
        ("TabOrder", 3), ("OnClick", ("ident", "Button4Click")),
    ], []),
    ("TButton", "Button2", [
        ("Left", 56), ("Top", 208), ("Width", 129), ("Height", 25),
        ("Caption", ("wide", "\u8f49\u5b58\u6587\u5b57\u6a94")),
        ("TabOrder", 4), ("OnClick", ("ident", "Button2Click")),
    ], []),
])


def short(s):
    b = s.encode("ascii")
    assert len(b) < 256
    return bytes([len(b)]) + b


def value(v):
    if isinstance(v, bool):
        return b"\x09" if v else b"\x08"
    if isinstance(v, int):
        if -128 <= v <= 127:
            return b"\x02" + struct.pack("<b", v)
        return b"\x03" + struct.pack("<h", v)
    if isinstance(v, str):
        return b"\x06" + short(v)
    kind, data = v
    if kind == "ident":
        return b"\x07" + short(data)
    if kind == "set":
        return b"\x0b" + b"".join(short(m) for m in data) + b"\x00"
    if kind == "binary":
        return b"\x0a" + struct.pack("<I", len(data)) + data
    if kind == "wide":
        return b"\x12" + struct.pack("<I", len(data)) + data.encode("utf-16-le")
    raise ValueError(kind)


def record(obj):
    cls, name, props, children = obj
    out = short(cls) + short(name)
    for key, v in props:
        out += short(key) + value(v)
    out += b"\x00"
    for child in children:
        out += record(child)
    return out + b"\x00"


if __name__ == "__main__":
    data = b"TPF0" + record(FORM)
    out = sys.argv[1] if len(sys.argv) > 1 else "form1.bin"
    with open(out, "wb") as f:
        f.write(data)
    print(out, len(data), "bytes")
