/*
 * Joins words that a soft hyphen splits across two lines, in one forward pass that edits the lines
 * in place. Each line is trimmed and stripped first, and only then takes the first word of its
 * successor, whose own turn comes after it has given that word away. Emptied lines stay in the
 * vector until the pass ends, so that i + 1 keeps meaning the next line.
 */
#include "text/hyphen.h"

#include <algorithm>

#include "text/normalize.h"

namespace pdf::text {

void resolveSoftHyphens(std::vector<TextLine>& lines, bool withSources) {
    for (size_t i = 0; i < lines.size(); ++i) {
        std::u32string& s = lines[i].text;
        std::vector<int32_t>& src = lines[i].sources;
        size_t kept = s.find_last_not_of(U' ');
        kept = kept == std::u32string::npos ? 0 : kept + 1;
        s.resize(kept);
        // Must be read after the trailing blanks are cut, which would hide the hyphen, and before
        // the hyphens are erased below.
        bool joins = !s.empty() && s.back() == kSoftHyphen;
        if (withSources) {
            src.resize(kept);
            size_t w = 0;
            for (size_t k = 0; k < s.size(); ++k)
                if (s[k] != kSoftHyphen) {
                    s[w] = s[k];
                    src[w++] = src[k];
                }
            s.resize(w);
            src.resize(w);
        } else {
            s.erase(std::remove(s.begin(), s.end(), kSoftHyphen), s.end());
        }
        if (!joins || i + 1 >= lines.size() || lines[i + 1].block != lines[i].block) continue;
        std::u32string& next = lines[i + 1].text;
        size_t start = next.find_first_not_of(U' ');
        if (start == std::u32string::npos) continue;
        size_t end = next.find(U' ', start);
        if (end == std::u32string::npos) end = next.size();
        // With "exam" and a next line "ple of", start is 0, end 3 and rest 4: the lines become
        // "example" and "of".
        s.append(next, start, end - start);
        size_t rest = next.find_first_not_of(U' ', end);
        if (withSources) {
            std::vector<int32_t>& nextSrc = lines[i + 1].sources;
            src.insert(src.end(), nextSrc.begin() + static_cast<std::ptrdiff_t>(start),
                       nextSrc.begin() + static_cast<std::ptrdiff_t>(end));
            if (rest == std::u32string::npos)
                nextSrc.clear();
            else
                nextSrc.erase(nextSrc.begin(), nextSrc.begin() + static_cast<std::ptrdiff_t>(rest));
        }
        next = rest == std::u32string::npos ? std::u32string() : next.substr(rest);
    }
    // Lines that were blank from the start go too.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const TextLine& l) { return l.text.empty(); }),
                lines.end());
}

}  // namespace pdf::text
