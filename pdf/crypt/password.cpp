/*
 * Builds the list of byte strings to try by decoding the text once and cutting each form to the
 * revision's limit before a linear duplicate check, so forms that differ only past the limit count
 * as one.
 */
#include "crypt/password.h"

#include <algorithm>

#include "core/doc_encoding.h"
#include "core/unicode.h"
#include "crypt/saslprep.h"

namespace pdf {
namespace {

// Bytes of a password the older revisions hash: the rest is ignored.
constexpr std::size_t kLegacyPasswordBytes = 32;
// Bytes of a UTF-8 password revisions 5 and 6 hash.
constexpr std::size_t kUnicodePasswordBytes = 127;

void add(std::vector<std::string>& out, std::string pw) {
    if (std::find(out.begin(), out.end(), pw) == out.end()) out.push_back(std::move(pw));
}

}  // namespace

std::vector<std::string> passwordCandidates(const std::string& utf8, int revision) {
    std::vector<std::string> out;
    const std::u32string text = fromUtf8(utf8);
    if (revision >= 5) {
        // When saslprep refuses the text nothing is added here, which leaves the typed UTF-8 bytes
        // as the only candidate.
        if (revision >= 6)
            if (auto prepared = saslprep(text)) add(out, toUtf8(*prepared).substr(0, kUnicodePasswordBytes));
        add(out, utf8.substr(0, kUnicodePasswordBytes));
        return out;
    }
    std::string legacy;
    // One character without a byte in the document encoding drops the whole re-encoded form, never
    // just that character.
    bool encodable = true;
    for (char32_t c : text) {
        const int b = docEncodingByte(c);
        if (b < 0) {
            encodable = false;
            break;
        }
        legacy.push_back(static_cast<char>(b));
    }
    if (encodable) add(out, legacy.substr(0, kLegacyPasswordBytes));
    add(out, utf8.substr(0, kLegacyPasswordBytes));
    return out;
}

}  // namespace pdf
