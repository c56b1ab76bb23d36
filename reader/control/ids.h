// Identifiers the control is known by: its class, its dual interface, its event interface and
// the dispatch ids of every member.
#pragma once
#include <windows.h>

namespace reader {

// {CA8A9780-280D-11CF-A24D-444553540000}
constexpr GUID kClsidReader = {0xCA8A9780, 0x280D, 0x11CF, {0xA2, 0x4D, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {3B813CE7-7C10-4F84-AD06-9DF76D97A9AA}
constexpr GUID kIidDocShim = {0x3B813CE7, 0x7C10, 0x4F84, {0xAD, 0x06, 0x9D, 0xF7, 0x6D, 0x97, 0xA9, 0xAA}};
// {E790E1D1-9DE8-4853-8AC6-933D4FD9C927}
constexpr GUID kDiidEvents = {0xE790E1D1, 0x9DE8, 0x4853, {0x8A, 0xC6, 0x93, 0x3D, 0x4F, 0xD9, 0xC9, 0x27}};

constexpr wchar_t kClsidText[] = L"{CA8A9780-280D-11CF-A24D-444553540000}";
constexpr wchar_t kProgId[] = L"PdfReader.Control.1";
constexpr wchar_t kVersionIndependentProgId[] = L"PdfReader.Control";
constexpr wchar_t kUserTypeName[] = L"PDF Reader Control";
constexpr wchar_t kVersionText[] = L"PdfReader 1.0";

// Event dispatch ids.
constexpr DISPID kDispidOnError = 1;
constexpr DISPID kDispidOnMessage = 2;

// Member dispatch ids: the property src is 1; every method's id is its vtable slot (9..39),
// so the table in dispatch.cpp reads in slot order.
constexpr DISPID kDispidSrc = 1;

}  // namespace reader
