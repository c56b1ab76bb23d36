/*
 * Rejoins broken words in one forward pass that edits the lines in place, and removes the empty
 * ones only afterwards, so that i + 1 stays the next line throughout.
 */
#include "text/hyphen.h"

#include <algorithm>

#include "text/normalize.h"

namespace pdf::text {
namespace {

void trimRight(std::u32string& s) {
    while (!s.empty() && s.back() == U' ') s.pop_back();
}

}  // namespace

void resolveSoftHyphens(std::vector<TextLine>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        std::u32string& s = lines[i].text;
        trimRight(s);
        // Must be read before the erase below, which removes the mark itself.
        bool joins = !s.empty() && s.back() == kSoftHyphen;
        s.erase(std::remove(s.begin(), s.end(), kSoftHyphen), s.end());
        if (!joins || i + 1 >= lines.size() || lines[i + 1].block != lines[i].block) continue;
        std::u32string& next = lines[i + 1].text;
        size_t start = next.find_first_not_of(U' ');
        if (start == std::u32string::npos) continue;
        size_t end = next.find(U' ', start);
        if (end == std::u32string::npos) end = next.size();
        // Only one word moves: "exam" plus a soft hyphen, followed by "ple of use", becomes
        // "example" and "of use".
        s.append(next, start, end - start);
        size_t rest = next.find_first_not_of(U' ', end);
        next = rest == std::u32string::npos ? std::u32string() : next.substr(rest);
    }
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const TextLine& l) { return l.text.empty(); }),
                lines.end());
}

}  // namespace pdf::text
