#include "stdctrls.h"

#include <string>

#include "filestream.h"

namespace {
// Default sizes of a new button and memo, in pixels.
constexpr int kButtonWidth = 75, kButtonHeight = 25;
constexpr int kMemoWidth = 185, kMemoHeight = 89;
}  // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, kButtonWidth, kButtonHeight);
}

void TButton::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.WinClassName = "BUTTON";
    p.Style |= BS_PUSHBUTTON;
}

bool TButton::HandleCommand(WORD code) {
    if (code != BN_CLICKED) return false;
    Click();
    return true;
}

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner), lines_(this) {
    SetTabStop(true);
    SetBounds(0, 0, kMemoWidth, kMemoHeight);
}

void TMemo::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.WinClassName = "EDIT";
    // Word wrap (no ES_AUTOHSCROLL) and no scroll bars. ES_AUTOVSCROLL lets a paste take
    // more text than the visible lines hold.
    p.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_LEFT;
    p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TMemo::CreateHandleDone() {
    // For a multi-line edit 0 means the system's largest limit.
    SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

AnsiString TMemoLines::Text() const {
    HWND w = memo_->Handle();
    LRESULT len = SendMessageA(w, WM_GETTEXTLENGTH, 0, 0);
    if (len <= 0) return AnsiString();
    std::string buf(static_cast<std::size_t>(len) + 1, '\0');
    LRESULT got = SendMessageA(w, WM_GETTEXT, static_cast<WPARAM>(buf.size()), reinterpret_cast<LPARAM>(&buf[0]));
    buf.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return AnsiString(buf);
}

void TMemoLines::SaveToFile(const AnsiString& fileName) const {
    TFileStream file(fileName);
    AnsiString text = Text();
    file.WriteBuffer(text.c_str(), static_cast<std::size_t>(text.Length()));
}
