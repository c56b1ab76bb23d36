/*
 * Creates the control, gives it its state, a site and an event sink, and activates it on a visible
 * form; the destructor takes this apart again. The constructor stops at the first failure and
 * leaves the code in created_, so site_, sink_ and shim_ may still be null and created() has to be
 * checked before they are used. The free functions pump messages, reach the clipboard, inject keys
 * and prepare expected text.
 */
#include "host/hosted_control.h"

#include "control/ids.h"
#include "text_lines.h"

namespace readertest {

// Three little-endian 32-bit values. A8 23 is 0x23A8 = 9128 and 9E 28 is 0x289E = 10398, which at
// 96 dpi match kControlRect: 345 * 2540 / 96 = 9128 and 393 * 2540 / 96 = 10398.
const std::vector<unsigned char> kStoredData = {0x00, 0x09, 0x00, 0x00, 0xA8, 0x23, 0x00, 0x00, 0x9E, 0x28, 0x00, 0x00};

namespace {

constexpr wchar_t kFormClass[] = L"ReaderTestForm";
// Where the control sits on the form: the program's layout size, 345 x 393 pixels.
constexpr RECT kControlRect = {8, 8, 8 + 345, 8 + 393};

HWND makeForm() {
    // A window class can be registered only once per process, while each test makes a new form.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFormClass;
        RegisterClassW(&wc);
        registered = true;
    }
    HWND form = CreateWindowExW(0, kFormClass, L"Reader test form", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                0, 0, 600, 480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Injected keys go to the foreground window's thread, so pressCtrl() depends on this.
    SetForegroundWindow(form);
    return form;
}

}  // namespace

HostedControl::HostedControl(Persist persist, bool activate) {
    form_ = makeForm();
    created_ = CoCreateInstance(CLSID_AcroPDF, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                IID_IOleObject, ole_.putVoid());
    if (FAILED(created_)) return;
    auto persistInit = ole_.query<IPersistStreamInit>(IID_IPersistStreamInit);
    if (!persistInit) { created_ = E_NOINTERFACE; return; }
    if (persist == Persist::StoredData) {
        reader::ComPtr<IStream> stream;
        // TRUE makes the stream free its memory when the last reference goes.
        CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
        ULONG written = 0;
        stream->Write(kStoredData.data(), ULONG(kStoredData.size()), &written);
        LARGE_INTEGER zero = {};
        // Writing leaves the position after the 12 bytes, and Load reads from the current
        // position.
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        created_ = persistInit->Load(stream.get());
    } else {
        created_ = persistInit->InitNew();
    }
    if (FAILED(created_)) return;
    site_ = new TestSite(form_, kControlRect);
    ole_->SetClientSite(site_);
    sink_ = new EventSink();
    // The sink is connected before activation, so events raised while activating are counted. If
    // this fails, cookie_ stays 0 and the destructor skips Unadvise.
    if (auto cpc = ole_.query<IConnectionPointContainer>(IID_IConnectionPointContainer)) {
        reader::ComPtr<IConnectionPoint> cp;
        if (SUCCEEDED(cpc->FindConnectionPoint(DIID__IAcroAXDocShimEvents, cp.put()))) cp->Advise(sink_, &cookie_);
    }
    shim_ = ole_.query<IAcroAXDocShim>(IID_IAcroAXDocShim);
    if (activate) {
        RECT r = kControlRect;
        // The verb's result replaces created_, so created() covers activation as well as creation.
        created_ = ole_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, form_, &r);
    }
}

HostedControl::~HostedControl() {
    if (ole_) {
        if (cookie_) {
            if (auto cpc = ole_.query<IConnectionPointContainer>(IID_IConnectionPointContainer)) {
                reader::ComPtr<IConnectionPoint> cp;
                if (SUCCEEDED(cpc->FindConnectionPoint(DIID__IAcroAXDocShimEvents, cp.put()))) cp->Unadvise(cookie_);
            }
        }
        // The site is still set during Close, so the control can report its deactivation to it.
        ole_->Close(OLECLOSE_NOSAVE);
        ole_->SetClientSite(nullptr);
    }
    shim_.reset();
    ole_.reset();
    // The objects are released, not deleted, because another holder may still have a reference.
    if (site_) site_->Release();
    if (sink_) sink_->Release();
    if (form_) DestroyWindow(form_);
    // Handles messages still queued from the teardown, so they don't run into the next test.
    pumpFor(20);
}

HWND HostedControl::window() const {
    auto ipo = ole_.query<IOleInPlaceObject>(IID_IOleInPlaceObject);
    HWND h = nullptr;
    if (ipo) ipo->GetWindow(&h);
    return h;
}

bool HostedControl::load(const std::wstring& path) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    // The program passes a plain NUL-terminated buffer, not an allocated BSTR; so does this.
    std::vector<wchar_t> buffer(path.begin(), path.end());
    buffer.push_back(0);
    // The call can succeed and still report through ok that the file was not loaded, so both are
    // checked.
    HRESULT hr = shim_->LoadFile(buffer.data(), &ok);
    return SUCCEEDED(hr) && ok == VARIANT_TRUE;
}

void pumpFor(DWORD ms, TestSite* accelerators) {
    // The condition never holds, so the pump runs for the whole time.
    pumpUntil(ms, [] { return false; }, accelerators);
}

void setClipboardSentinel(const wchar_t* text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    // The terminating NUL is included: "abc" takes (3 + 1) * 2 = 8 bytes.
    const std::size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(h), text, bytes);
    GlobalUnlock(h);
    // Once this succeeds the system owns the memory, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, h);
    CloseClipboard();
}

// The text is copied while locked, because the handle belongs to the clipboard. An empty result
// can mean no text or a clipboard that could not be opened.
std::wstring clipboardUnicode() {
    std::wstring out;
    if (!OpenClipboard(nullptr)) return out;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            out = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return out;
}

std::string clipboardAnsi() {
    std::string out;
    if (!OpenClipboard(nullptr)) return out;
    // Windows converts between its text formats, so this can return text that was stored only as
    // Unicode.
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (auto* p = static_cast<const char*>(GlobalLock(h))) {
            out = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return out;
}

// The events only enter the input queue; the caller has to pump messages before the control sees
// them.
void pressCtrl(BYTE key) {
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
}

std::wstring fixture(const char* name) { return toWide(std::string(READER_FIXTURES "/") + name); }

std::wstring toWide(const std::string& utf8) { return readertext::widen(utf8, CP_UTF8); }

std::vector<std::wstring> contentLines(const std::wstring& text) { return readertext::lines(text); }

// Uses the same line splitting as contentLines(), so expected and actual text are normalised
// alike.
std::vector<std::wstring> expectedLines(const char* name) {
    return contentLines(toWide(readertext::slurp(std::string(READER_FIXTURES "/") + name)));
}

}  // namespace readertest
