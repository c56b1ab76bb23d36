#include "control/password_dialog.h"

#include <vector>

namespace reader {
namespace {

// Layout in dialog units (a quarter of the font's average width, an eighth of its height).
constexpr short kWidth = 220, kHeight = 74, kMargin = 7;
constexpr short kPromptHeight = 20;
constexpr short kEntryTop = 30, kEntryHeight = 12;
constexpr short kButtonTop = 52, kButtonWidth = 50, kButtonHeight = 14, kButtonGap = 4;
// The dialog font: the system's shell dialog face at 8 points.
constexpr WORD kFontPoints = 8;
constexpr wchar_t kFontFace[] = L"MS Shell Dlg";
// Predefined window classes as template atoms.
constexpr WORD kButtonAtom = 0x0080, kEditAtom = 0x0081, kStaticAtom = 0x0082;

// A DLGTEMPLATE with its items, written as the WORD stream DialogBoxIndirectParam reads.
class DialogTemplate {
public:
    DialogTemplate(DWORD style, short cx, short cy, const wchar_t* title, WORD items) {
        dword(style);
        dword(0);  // extended style
        words_.push_back(items);
        rect(0, 0, cx, cy);
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the standard dialog class
        text(title);
        words_.push_back(kFontPoints);
        text(kFontFace);
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const wchar_t* title) {
        if (words_.size() % 2) words_.push_back(0);  // each item starts on a DWORD boundary
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        rect(x, y, cx, cy);
        words_.push_back(id);
        words_.push_back(0xFFFF);
        words_.push_back(classAtom);
        text(title);
        words_.push_back(0);  // no creation data
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void dword(DWORD d) {
        words_.push_back(LOWORD(d));
        words_.push_back(HIWORD(d));
    }
    void rect(short x, short y, short cx, short cy) {
        for (short v : {x, y, cx, cy}) words_.push_back(WORD(v));
    }
    void text(const wchar_t* s) {
        while (*s) words_.push_back(WORD(*s++));
        words_.push_back(0);
    }
    std::vector<WORD> words_;  // std::allocator memory is aligned for DWORD access
};

HINSTANCE thisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

std::wstring fileName(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Overwrites what the edit control holds with as many fillers, in its own buffer, before it is
// emptied: the control frees its text without clearing it.
void scrub(HWND entry) {
    const int n = GetWindowTextLengthW(entry);
    if (n > 0) SetWindowTextW(entry, std::wstring(std::size_t(n), L'*').c_str());
    SetWindowTextW(entry, L"");
    SendMessageW(entry, EM_EMPTYUNDOBUFFER, 0, 0);
}

}  // namespace

std::wstring PasswordDialog::promptText(const std::wstring& path, int attempt) {
    std::wstring line = L"Enter the password to open \"" + fileName(path) + L"\"";
    if (attempt <= 1) return line + L".";
    return L"Wrong password. " + line + L" (try " + std::to_wstring(attempt) + L" of " +
           std::to_wstring(kPasswordAttempts) + L").";
}

bool PasswordDialog::ask(const std::wstring& path, int attempt, SecretText<wchar_t>& password) {
    prompt_ = promptText(path, attempt);
    answer_ = &password;
    password.setLength(0);
    const short inner = kWidth - 2 * kMargin;
    const short okLeft = kWidth - kMargin - 2 * kButtonWidth - kButtonGap;
    DialogTemplate t(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, kWidth, kHeight,
                     kPasswordDialogTitle, 4);
    t.item(SS_LEFT, kMargin, kMargin, inner, kPromptHeight, kPasswordPromptId, kStaticAtom, L"");
    t.item(ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kMargin, kEntryTop, inner, kEntryHeight,
           kPasswordEntryId, kEditAtom, L"");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, okLeft, kButtonTop, kButtonWidth, kButtonHeight, IDOK, kButtonAtom, L"OK");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, okLeft + kButtonWidth + kButtonGap, kButtonTop, kButtonWidth, kButtonHeight,
           IDCANCEL, kButtonAtom, L"Cancel");
    const INT_PTR result =
        DialogBoxIndirectParamW(thisModule(), t.get(), owner_, procedure, reinterpret_cast<LPARAM>(this));
    answer_ = nullptr;
    if (result == IDOK) return true;
    password.wipe();
    return false;
}

INT_PTR CALLBACK PasswordDialog::procedure(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    // Nothing may unwind into the dialog manager's frames.
    try {
        if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lp);
        auto* self = reinterpret_cast<PasswordDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        return self ? self->handle(dialog, message, wp) : FALSE;
    } catch (...) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
}

INT_PTR PasswordDialog::handle(HWND dialog, UINT message, WPARAM wp) {
    HWND entry = GetDlgItem(dialog, kPasswordEntryId);
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextW(dialog, kPasswordPromptId, prompt_.c_str());
        SendMessageW(entry, EM_SETLIMITTEXT, kMaxPasswordChars, 0);
        SetFocus(entry);
        return FALSE;  // the focus is set
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            const int n = GetWindowTextW(entry, answer_->buffer(), int(answer_->capacity() + 1));
            answer_->setLength(n > 0 ? std::size_t(n) : 0);
        } else if (LOWORD(wp) != IDCANCEL) {
            return FALSE;
        }
        scrub(entry);
        EndDialog(dialog, LOWORD(wp));
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace reader
