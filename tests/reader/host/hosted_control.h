// A form window hosting one reader control the way the program does: create by class id, hand
// it the stored data (or InitNew), set the site, activate in place, advise the event sink.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "reader_interface.h"
#include "host/event_sink.h"
#include "host/test_site.h"
#include "util/com_ptr.h"

namespace readertest {

// The stored control data the program's layout holds: version word, 9128 x 10398 HIMETRIC.
extern const std::vector<unsigned char> kStoredData;

class HostedControl {
public:
    enum class Persist { StoredData, InitNew };
    explicit HostedControl(Persist persist = Persist::StoredData, bool activate = true);
    ~HostedControl();
    HostedControl(const HostedControl&) = delete;
    HostedControl& operator=(const HostedControl&) = delete;

    HRESULT created() const { return created_; }
    const reader::ComPtr<IOleObject>& ole() const { return ole_; }
    IAcroAXDocShim* shim() const { return shim_.get(); }
    TestSite& site() const { return *site_; }
    EventSink& events() const { return *sink_; }
    HWND form() const { return form_; }
    HWND window() const;  // the control's window, from IOleInPlaceObject::GetWindow

    bool load(const std::wstring& path);  // LoadFile through the dual interface

private:
    HWND form_ = nullptr;
    TestSite* site_ = nullptr;
    EventSink* sink_ = nullptr;
    reader::ComPtr<IOleObject> ole_;
    reader::ComPtr<IAcroAXDocShim> shim_;
    DWORD cookie_ = 0;
    HRESULT created_ = E_FAIL;
};

// Reads messages for up to `ms` milliseconds or until done() holds. Key messages are offered to
// the site's active object first when `accelerators` is set, as the program's loop does.
template <class Done>
bool pumpUntil(DWORD ms, Done done, TestSite* accelerators = nullptr);
void pumpFor(DWORD ms, TestSite* accelerators = nullptr);

// Clipboard helpers.
void setClipboardSentinel(const wchar_t* text);
std::wstring clipboardUnicode();
std::string clipboardAnsi();

// Eight key events: Ctrl down, key down, key up, Ctrl up.
void pressCtrl(BYTE key);

// Fixture files (a Windows path under Z:) and their expected text.
std::wstring fixture(const char* name);
std::vector<std::wstring> expectedLines(const char* name);
// Non-empty lines with surrounding blanks removed, for comparing text whose spacing may differ.
std::vector<std::wstring> contentLines(const std::wstring& text);
std::wstring toWide(const std::string& utf8);

template <class Done>
bool pumpUntil(DWORD ms, Done done, TestSite* accelerators) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (accelerators && accelerators->active && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST &&
                accelerators->active->TranslateAccelerator(&msg) == S_OK)
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        if (GetTickCount() - start >= ms) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

}  // namespace readertest
