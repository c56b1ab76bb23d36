// The password prompt a person sees: a small modal dialog owned by the control's window with a
// line naming the file, a masked entry, OK and Cancel (Enter and Escape). Built from a template
// in memory, so the control needs no resource script.
#pragma once
#include <windows.h>

#include <string>

#include "document/password_prompt.h"

namespace reader {

// Child ids in the dialog, beside IDOK and IDCANCEL.
constexpr int kPasswordPromptId = 100;  // the static line naming the file
constexpr int kPasswordEntryId = 101;   // the masked edit
constexpr wchar_t kPasswordDialogTitle[] = L"Password";

class PasswordDialog final : public PasswordPrompt {
public:
    // `owner`: the control's window (its top-level window is disabled while the dialog is up).
    explicit PasswordDialog(HWND owner) : owner_(owner) {}

    bool ask(const std::wstring& path, int attempt, SecretText<wchar_t>& password) override;

    // The line shown above the entry.
    static std::wstring promptText(const std::wstring& path, int attempt);

private:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wp, LPARAM lp);
    INT_PTR handle(HWND dialog, UINT message, WPARAM wp);

    HWND owner_;
    std::wstring prompt_;
    SecretText<wchar_t>* answer_ = nullptr;
};

}  // namespace reader
