// The reader interface of the test control, one function per slot, laid out by hand from the
// slot table. Each logs "slot <n> <name> <arguments>" and returns the status the test set for
// that slot, so a host that calls a wrong slot, or passes an argument changed, is seen in the log.
#include <cstdio>
#include <string>

#include "config.h"
#include "control.h"

namespace testctl {
namespace {

// Gives a host the reader interface as a plain table of functions. The host's interface pointer is
// a ShimFace, whose first field is the table, so a function receives that same pointer as self and
// reaches the Control through owner. Slots 0 to 2 and Invoke_ go straight to the Control, while
// slots 3 to 5 answer here. From slot 7 on, Call builds one text from name and arguments and
// passes it with the slot number to SlotCall; beyond that, these functions at most fill an output
// value.
Control* Owner(ShimFace* self) { return self->owner; }

std::string Ptr(const void* p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

std::string Text(BSTR b) {
    if (!b) return "(null)";
    std::string s;
    for (const wchar_t* p = b; *p; ++p) s += (*p < 0x80) ? static_cast<char>(*p) : '?';
    return s;
}

// A BSTR argument: its pointer, so the test can see it was not copied, and its text.
std::string Str(BSTR b) { return Ptr(b) + ":" + Text(b); }

std::string Long(long v) { return std::to_string(v); }

// Nine significant digits are enough to tell any two float values apart, so a changed argument
// shows: 0.1f prints as 0.100000001 and 100.0f as 100.
std::string Float(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Prints the raw number because VARIANT_TRUE is -1: a host that passes 1 for true is logged as 1,
// not -1.
std::string Bool(VARIANT_BOOL v) { return std::to_string(static_cast<int>(v)); }

// A VARIANT argument: its type and the 8 value bytes as they arrived.
std::string Var(const VARIANT& v) {
    // The high half comes first, so a VT_I8 holding 0x100000002 gives vt=20:0000000100000002. For
    // a narrower type such as VT_I4, the rest of the eight bytes is whatever the caller left
    // there. The longest text is 25 characters, which fits the buffer.
    char buf[48];
    std::snprintf(buf, sizeof buf, "vt=%u:%08lx%08lx", static_cast<unsigned>(v.vt),
                  static_cast<unsigned long>(v.llVal >> 32),
                  static_cast<unsigned long>(v.llVal & 0xffffffffu));
    std::string s = buf;
    if (v.vt == VT_BSTR) s += ":" + Text(v.bstrVal);
    return s;
}

// The slot number is written by hand at each call and must equal the function's index in
// kShimVtbl. With no arguments the text is the bare name, without a trailing space.
HRESULT Call(ShimFace* self, int slot, const char* name, const std::string& args = std::string()) {
    std::string what = name;
    if (!args.empty()) what += " " + args;
    return Owner(self)->SlotCall(slot, what);
}

// Slots 0-6: IUnknown and IDispatch.
HRESULT __stdcall QueryInterface_(ShimFace* self, REFIID riid, void** ppv) {
    // Asking the Control keeps one identity and one reference count for this face and the
    // control's other interfaces.
    return Owner(self)->Query(riid, ppv);
}
ULONG __stdcall AddRef_(ShimFace* self) { return Owner(self)->AddRefObj(); }
ULONG __stdcall Release_(ShimFace* self) { return Owner(self)->ReleaseObj(); }
HRESULT __stdcall GetTypeInfoCount_(ShimFace*, UINT* n) {
    if (n) *n = 0;
    return S_OK;
}
HRESULT __stdcall GetTypeInfo_(ShimFace*, UINT, LCID, ITypeInfo** ti) {
    if (ti) *ti = nullptr;
    return E_NOTIMPL;
}
HRESULT __stdcall GetIDsOfNames_(ShimFace*, REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    HRESULT hr = S_OK;
    // Matching ignores case, and an unknown name fails the call while the others still get their
    // ids: {"SRC", "x"} yields {1, DISPID_UNKNOWN} and DISP_E_UNKNOWNNAME.
    for (UINT i = 0; i < count; ++i) {
        if (names[i] && lstrcmpiW(names[i], L"src") == 0) {
            ids[i] = 1;
        } else {
            ids[i] = DISPID_UNKNOWN;
            hr = DISP_E_UNKNOWNNAME;
        }
    }
    return hr;
}
HRESULT __stdcall Invoke_(ShimFace* self, DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                          VARIANT* result, EXCEPINFO*, UINT*) {
    return Owner(self)->InvokeSrc(id, flags, params, result);
}

// Slots 7-8: the src property.
HRESULT __stdcall get_src(ShimFace* self, BSTR* out) {
    HRESULT hr = Call(self, 7, "get_src");
    if (out) {
        // The value comes from TESTCTL_SRC, not from an earlier put_src, and is filled in whatever
        // status hr holds. Passing the length makes an empty value a zero-length BSTR rather than
        // a null one.
        std::wstring v = EnvW(L"TESTCTL_SRC");
        *out = SysAllocStringLen(v.data(), static_cast<UINT>(v.size()));
    }
    return hr;
}
HRESULT __stdcall put_src(ShimFace* self, BSTR v) { return Call(self, 8, "put_src", Str(v)); }

// Slots 9-39: the operations.
HRESULT __stdcall LoadFile(ShimFace* self, BSTR fileName, VARIANT_BOOL* ret) {
    HRESULT hr = Call(self, 9, "LoadFile", Str(fileName));
    if (ret) {
        // An empty setting answers -1, which is VARIANT_TRUE. Otherwise the number is passed
        // through, so "0" gives VARIANT_FALSE and "1" arrives as 1, independently of hr.
        std::string v = Env("TESTCTL_LOADFILE_OUT");
        *ret = static_cast<VARIANT_BOOL>(v.empty() ? -1 : std::stol(v));
    }
    return hr;
}
HRESULT __stdcall setShowToolbar(ShimFace* self, VARIANT_BOOL on) {
    return Call(self, 10, "setShowToolbar", Bool(on));
}
HRESULT __stdcall gotoFirstPage(ShimFace* self) { return Call(self, 11, "gotoFirstPage"); }
HRESULT __stdcall gotoLastPage(ShimFace* self) { return Call(self, 12, "gotoLastPage"); }
HRESULT __stdcall gotoNextPage(ShimFace* self) { return Call(self, 13, "gotoNextPage"); }
HRESULT __stdcall gotoPreviousPage(ShimFace* self) { return Call(self, 14, "gotoPreviousPage"); }
HRESULT __stdcall setCurrentPage(ShimFace* self, long n) {
    return Call(self, 15, "setCurrentPage", Long(n));
}
HRESULT __stdcall goForwardStack(ShimFace* self) { return Call(self, 16, "goForwardStack"); }
HRESULT __stdcall goBackwardStack(ShimFace* self) { return Call(self, 17, "goBackwardStack"); }
HRESULT __stdcall setPageMode(ShimFace* self, BSTR s) { return Call(self, 18, "setPageMode", Str(s)); }
HRESULT __stdcall setLayoutMode(ShimFace* self, BSTR s) {
    return Call(self, 19, "setLayoutMode", Str(s));
}
HRESULT __stdcall setNamedDest(ShimFace* self, BSTR s) { return Call(self, 20, "setNamedDest", Str(s)); }
HRESULT __stdcall Print(ShimFace* self) { return Call(self, 21, "Print"); }
HRESULT __stdcall printWithDialog(ShimFace* self) { return Call(self, 22, "printWithDialog"); }
HRESULT __stdcall setZoom(ShimFace* self, float p) { return Call(self, 23, "setZoom", Float(p)); }
// Arguments are joined in call order with single spaces: 150, 0 and 12.5 give "setZoomScroll 150 0
// 12.5", so swapped values show in the log.
HRESULT __stdcall setZoomScroll(ShimFace* self, float p, float l, float t) {
    return Call(self, 24, "setZoomScroll", Float(p) + " " + Float(l) + " " + Float(t));
}
HRESULT __stdcall setView(ShimFace* self, BSTR s) { return Call(self, 25, "setView", Str(s)); }
HRESULT __stdcall setViewScroll(ShimFace* self, BSTR s, float o) {
    return Call(self, 26, "setViewScroll", Str(s) + " " + Float(o));
}
HRESULT __stdcall setViewRect(ShimFace* self, float l, float t, float w, float h) {
    return Call(self, 27, "setViewRect", Float(l) + " " + Float(t) + " " + Float(w) + " " + Float(h));
}
HRESULT __stdcall printPages(ShimFace* self, long from, long to) {
    return Call(self, 28, "printPages", Long(from) + " " + Long(to));
}
HRESULT __stdcall printPagesFit(ShimFace* self, long from, long to, VARIANT_BOOL fit) {
    return Call(self, 29, "printPagesFit", Long(from) + " " + Long(to) + " " + Bool(fit));
}
HRESULT __stdcall printAll(ShimFace* self) { return Call(self, 30, "printAll"); }
HRESULT __stdcall printAllFit(ShimFace* self, VARIANT_BOOL fit) {
    return Call(self, 31, "printAllFit", Bool(fit));
}
HRESULT __stdcall setShowScrollbars(ShimFace* self, VARIANT_BOOL on) {
    return Call(self, 32, "setShowScrollbars", Bool(on));
}
// Writes a new string variant; the caller owns it afterwards.
void PutString(VARIANT* out, const wchar_t* fallbackVar, const wchar_t* fallback) {
    if (!out) return;
    std::wstring v = EnvW(fallbackVar);
    if (v.empty()) v = fallback;
    // The variant is pure output: VariantInit sets it up without reading or freeing what was
    // there.
    VariantInit(out);
    out->vt = VT_BSTR;
    out->bstrVal = SysAllocStringLen(v.data(), static_cast<UINT>(v.size()));
}
HRESULT __stdcall GetVersions(ShimFace* self, VARIANT* ret) {
    HRESULT hr = Call(self, 33, "GetVersions");
    PutString(ret, L"TESTCTL_VERSIONS", L"versions 1.0");
    return hr;
}
HRESULT __stdcall setCurrentHightlight(ShimFace* self, long a, long b, long c, long d) {
    return Call(self, 34, "setCurrentHightlight",
                Long(a) + " " + Long(b) + " " + Long(c) + " " + Long(d));
}
// Slots 34 and 35 take the same four longs, so only the slot number and the spelling of the name
// tell them apart in the log.
HRESULT __stdcall setCurrentHighlight(ShimFace* self, long a, long b, long c, long d) {
    return Call(self, 35, "setCurrentHighlight",
                Long(a) + " " + Long(b) + " " + Long(c) + " " + Long(d));
}
// The VARIANT arrives by value and is only read here; a string inside it still belongs to the
// caller.
HRESULT __stdcall postMessage(ShimFace* self, VARIANT v) { return Call(self, 36, "postMessage", Var(v)); }
HRESULT __stdcall get_messageHandler(ShimFace* self, VARIANT* out) {
    HRESULT hr = Call(self, 37, "get_messageHandler");
    PutString(out, L"TESTCTL_HANDLER", L"handler");
    return hr;
}
HRESULT __stdcall set_messageHandler(ShimFace* self, VARIANT v) {
    return Call(self, 38, "set_messageHandler", Var(v));
}
HRESULT __stdcall execCommand(ShimFace* self, VARIANT v) { return Call(self, 39, "execCommand", Var(v)); }

// The cast drops the signature so that functions of different types fit one array. The compiler
// therefore cannot check that an entry suits its slot.
template <class F>
const void* Slot(F f) {
    return reinterpret_cast<const void*>(f);
}

}  // namespace

// The position is the binary contract: a host calls by index, so entries must not be reordered.
// With three to a row, counting rows from 0, setZoom is third in row 7, which is 7 * 3 + 2 = 23,
// the number it passes to Call. An entry moved here needs its number changed as well. An entry
// left out would still compile, with a null in the last slot.
const void* const kShimVtbl[40] = {
    Slot(QueryInterface_),   Slot(AddRef_),          Slot(Release_),
    Slot(GetTypeInfoCount_), Slot(GetTypeInfo_),     Slot(GetIDsOfNames_),
    Slot(Invoke_),           Slot(get_src),          Slot(put_src),
    Slot(LoadFile),          Slot(setShowToolbar),   Slot(gotoFirstPage),
    Slot(gotoLastPage),      Slot(gotoNextPage),     Slot(gotoPreviousPage),
    Slot(setCurrentPage),    Slot(goForwardStack),   Slot(goBackwardStack),
    Slot(setPageMode),       Slot(setLayoutMode),    Slot(setNamedDest),
    Slot(Print),             Slot(printWithDialog),  Slot(setZoom),
    Slot(setZoomScroll),     Slot(setView),          Slot(setViewScroll),
    Slot(setViewRect),       Slot(printPages),       Slot(printPagesFit),
    Slot(printAll),          Slot(printAllFit),      Slot(setShowScrollbars),
    Slot(GetVersions),       Slot(setCurrentHightlight), Slot(setCurrentHighlight),
    Slot(postMessage),       Slot(get_messageHandler), Slot(set_messageHandler),
    Slot(execCommand),
};

}  // namespace testctl
