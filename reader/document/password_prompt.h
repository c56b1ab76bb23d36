// Where the password of an encrypted document comes from while it is loaded. The control's is a
// modal dialog (control/password_dialog.h); tests give scripted answers without a window.
#pragma once
#include <windows.h>

#include <string>

#include "util/secret_text.h"

namespace reader {

// Passwords asked for before a load gives up, counting the first.
constexpr int kPasswordAttempts = 3;
// Longest password taken, in UTF-16 code units: ISO 32000-2 keeps at most 127 bytes
// of a revision 6 password's UTF-8, older revisions 32 bytes; one code unit is at least a byte.
constexpr std::size_t kMaxPasswordChars = 127;
// Its UTF-8 form: one code unit takes at most three bytes (a surrogate pair four for two units).
constexpr std::size_t kMaxPasswordUtf8 = 3 * kMaxPasswordChars;

class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    // Asks for the password of the file at `path`. `attempt` counts from 1; from the second on,
    // the previous answer was wrong. Writes the answer into `password` (which holds
    // kMaxPasswordChars) and returns true, or returns false when the user gives up.
    virtual bool ask(const std::wstring& path, int attempt, SecretText<wchar_t>& password) = 0;
};

}  // namespace reader
