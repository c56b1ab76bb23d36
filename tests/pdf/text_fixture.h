// Synthetic glyph rows for the text stage tests: lays strings out as glyphs the way the content
// interpreter reports them (display space, y down, origin on the baseline).
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "api/document.h"
#include "core/unicode.h"

namespace pdf::text::testing {

struct Style {
    float size = 10;           // font size in points
    float adv = 0.5f;          // advance of each glyph, in em
    float dirX = 1, dirY = 0;  // baseline direction
    bool vertical = false;     // writing mode 1: glyphs advance down the column
    int32_t actualText = -1;
    uint8_t renderMode = 0;
    uint16_t font = 0;
};

class PageBuilder {
public:
    // Lays s out from (x, y), one glyph per code point; ' ' becomes an explicit space glyph.
    // Returns the pen position along the advance direction after the last glyph.
    float text(const std::u32string& s, float x, float y, const Style& st = {}) {
        float fx = st.dirX, fy = st.dirY;
        if (st.vertical) {
            fx = 0;
            fy = 1;
        }
        const float step = st.adv * st.size;
        for (char32_t c : s) {
            Glyph g;
            g.text = std::u32string(1, c);
            g.x = x;
            g.y = y;
            g.adv = step;
            g.dirX = st.dirX;
            g.dirY = st.dirY;
            g.size = st.size;
            g.vertical = st.vertical;
            g.explicitSpace = c == U' ';
            g.actualText = st.actualText;
            g.renderMode = st.renderMode;
            g.font = st.font;
            g.seq = seq_++;
            page.glyphs.push_back(g);
            x += step * fx;
            y += step * fy;
        }
        return st.vertical ? y : x * fx + y * fy;
    }
    float text(const std::string& utf8, float x, float y, const Style& st = {}) {
        return text(fromUtf8(utf8), x, y, st);
    }
    float text(const char* utf8, float x, float y, const Style& st = {}) {
        return text(std::string(utf8), x, y, st);
    }
    // Content order reversed: the stages must not depend on it.
    void reverseContentOrder() {
        uint32_t n = static_cast<uint32_t>(page.glyphs.size());
        for (Glyph& g : page.glyphs) g.seq = n - 1 - g.seq;
        std::reverse(page.glyphs.begin(), page.glyphs.end());
    }

    PageContent page;

private:
    uint32_t seq_ = 0;
};

// The assembled text as UTF-8 with CR LF shown as '|' so that expectations read on one line.
inline std::string shown(const std::u32string& text) {
    std::string s = toUtf8(text), out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            out += '|';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace pdf::text::testing
