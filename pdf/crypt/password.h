// The byte strings a password typed as text is tried as. Revisions 2 to 4 hash the password's
// bytes in the document encoding, at most 32; revisions 5 and 6 hash its UTF-8 form, prepared
// with SASLprep (revision 6), at most 127 bytes. Writers that skipped the preparation or the
// re-encoding hashed the bytes as typed, so those are tried too.
#pragma once
#include <string_view>
#include <vector>

#include "crypt/secret.h"

namespace pdf {

// Candidates in the order to try them, without repeats; the empty password gives {""}. Every
// form, and every step on the way to it, lives in wiping buffers.
std::vector<Secret> passwordCandidates(std::string_view utf8, int revision);

}  // namespace pdf
