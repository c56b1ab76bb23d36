// What the control is registered and shown as, beside the binary identifiers it shares with its
// hosts (com/reader_interface.h).
#pragma once
#include <windows.h>

#include "reader_interface.h"

namespace reader {

// A GUID in registry form, {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
struct GuidText {
    wchar_t text[39];
};

constexpr GuidText registryForm(const GUID& g) {
    GuidText out{};
    int at = 0;
    auto hex = [&](unsigned long value, int digits) {
        for (int d = digits - 1; d >= 0; --d) out.text[at++] = L"0123456789ABCDEF"[(value >> (4 * d)) & 0xF];
    };
    out.text[at++] = L'{';
    hex(g.Data1, 8);
    out.text[at++] = L'-';
    hex(g.Data2, 4);
    out.text[at++] = L'-';
    hex(g.Data3, 4);
    out.text[at++] = L'-';
    for (int i = 0; i < 8; ++i) {
        if (i == 2) out.text[at++] = L'-';
        hex(g.Data4[i], 2);
    }
    out.text[at++] = L'}';
    return out;
}

// The class id as registry keys spell it, made from the GUID so that the two cannot differ.
constexpr GuidText kClsidRegistryForm = registryForm(CLSID_AcroPDF);
constexpr const wchar_t* kClsidText = kClsidRegistryForm.text;

constexpr wchar_t kProgId[] = L"PdfReader.Control.1";
constexpr wchar_t kVersionIndependentProgId[] = L"PdfReader.Control";
constexpr wchar_t kUserTypeName[] = L"PDF Reader Control";
constexpr wchar_t kVersionText[] = L"PdfReader 1.0";

}  // namespace reader
