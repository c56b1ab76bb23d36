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
// UTF-8 bytes one character takes at most.
constexpr std::size_t kMaxUtf8Bytes = 4;
// Candidates there can be: prepared (or re-encoded), and as typed; the third keeps the vector
// from ever moving its elements.
constexpr std::size_t kMaxCandidates = 3;

void add(std::vector<Secret>& out, std::string_view pw) {
    if (std::none_of(out.begin(), out.end(), [&](const Secret& s) { return s == pw; })) out.emplace_back(pw);
}

}  // namespace

std::vector<Secret> passwordCandidates(std::string_view utf8, int revision) {
    std::vector<Secret> out;
    out.reserve(kMaxCandidates);
    SecretText32 text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) text.push_back(nextUtf8(utf8, i));
    if (revision >= 5) {
        if (revision >= 6) {
            if (auto prepared = saslprep(std::u32string_view(text.data(), text.size()))) {
                Secret bytes;
                bytes.reserve(prepared->size() * kMaxUtf8Bytes);
                char one[kMaxUtf8Bytes];
                for (char32_t c : *prepared) bytes.append(std::string_view(one, std::size_t(utf8Bytes(c, one))));
                wipeBytes(one, sizeof one);
                add(out, bytes.view().substr(0, kUnicodePasswordBytes));
            }
        }
        add(out, utf8.substr(0, kUnicodePasswordBytes));
        return out;
    }
    Secret legacy;
    legacy.reserve(text.size());
    bool encodable = true;
    for (char32_t c : text) {
        const int b = docEncodingByte(c);
        if (b < 0) {
            encodable = false;
            break;
        }
        legacy.push_back(static_cast<char>(b));
    }
    if (encodable) add(out, legacy.view().substr(0, kLegacyPasswordBytes));
    add(out, utf8.substr(0, kLegacyPasswordBytes));
    return out;
}

}  // namespace pdf
