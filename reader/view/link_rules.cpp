/*
 * Decides what a link may do and where it is hit, from plain values and without keeping state.
 * linkFollowable sends each kind of link to its own test: URIs go through uriScheme to uriMayOpen,
 * and remote files through namesDocument, which reduces both paths to comparable parts. linkAt
 * works from the rectangle inwards, trying the quadrilaterals only when the rectangle holds the
 * point.
 */
#include "view/link_rules.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>

#include "util/wide.h"

namespace reader {
namespace {

bool isAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool isAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The path split into its parts, '.' dropped and '..' taken back; separators are '\'.
std::vector<std::wstring> pathParts(const std::wstring& path) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    // C:\Docs\x\..\.\F.pdf gives c:, docs and f.pdf; doubled or trailing separators only make
    // empty parts, which are dropped.
    while (start <= path.size()) {
        std::size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) end = path.size();
        const std::wstring part = path.substr(start, end - start);
        if (part == L"..") {
            // With nothing left to take back, a '..' is ignored.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            std::wstring lower;
            for (wchar_t c : part) lower += wchar_t(std::towlower(c));
            parts.push_back(lower);
        }
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::wstring uriScheme(const std::wstring& uri) {
    if (uri.empty() || !isAsciiLetter(uri[0])) return std::wstring();
    std::wstring scheme;
    for (wchar_t c : uri) {
        if (c == L':') return scheme;
        // A '/' before any colon ends the search, so dir/a:b has no scheme.
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != L'+' && c != L'-' && c != L'.') return std::wstring();
        scheme += wchar_t(std::towlower(c));
    }
    return std::wstring();  // no colon: a relative reference
}

bool uriMayOpen(const std::wstring& uri) {
    const std::wstring scheme = uriScheme(uri);
    if (scheme != L"http" && scheme != L"https" && scheme != L"mailto") return false;
    // The one added is the colon: http: has 5 characters and is refused, while mailto:a has 8
    // against 7 and passes.
    if (uri.size() <= scheme.size() + 1) return false;
    for (wchar_t c : uri)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

bool namesDocument(const std::wstring& fileName, const std::wstring& documentPath) {
    if (fileName.empty() || documentPath.empty()) return false;
    std::wstring name = fileName;
    for (wchar_t& c : name)
        if (c == L'/') c = L'\\';
    std::wstring full;
    if (name.size() >= 2 && isAsciiLetter(name[0]) && name[1] == L':') {
        full = name;  // C:\dir\f.pdf
    } else if (name.size() >= 3 && name[0] == L'\\' && isAsciiLetter(name[1]) && name[2] == L'\\') {
        full = name.substr(1, 1) + L":" + name.substr(2);  // /C/dir/f.pdf
    } else if (name.size() >= 2 && name[0] == L'\\' && name[1] == L'\\') {
        full = name;  // \\server\share\f.pdf
    } else {
        const std::size_t slash = documentPath.find_last_of(L"\\/");
        // With C:\docs\a.pdf open, ../b.pdf becomes C:\docs\..\b.pdf here, and pathParts later
        // makes it c: and b.pdf.
        full = (slash == std::wstring::npos ? std::wstring() : documentPath.substr(0, slash + 1)) + name;
    }
    std::wstring doc = documentPath;
    for (wchar_t& c : doc)
        if (c == L'/') c = L'\\';
    // pathParts loses the leading separators, so without this test \\server\share\f.pdf would
    // equal server\share\f.pdf.
    const bool fullUnc = full.compare(0, 2, L"\\\\") == 0, docUnc = doc.compare(0, 2, L"\\\\") == 0;
    return fullUnc == docUnc && pathParts(full) == pathParts(doc);
}

bool linkFollowable(const pdf::Link& link, const std::wstring& documentPath) {
    switch (link.kind) {
    case pdf::Link::Kind::Internal: return link.destination.page >= 0;
    case pdf::Link::Kind::Remote:
        return link.destination.page >= 0 && namesDocument(toWide(pdf::api::fromUtf8(link.file)), documentPath);
    case pdf::Link::Kind::Uri: return uriMayOpen(toWide(pdf::api::fromUtf8(link.uri)));
    case pdf::Link::Kind::Unsupported: return false;
    }
    return false;
}

namespace {

// Whether (x, y) lies in the triangle a b c, edges included, whichever way round it is given.
bool inTriangle(float ax, float ay, float bx, float by, float cx, float cy, float x, float y) {
    const auto side = [](float px, float py, float qx, float qy, float rx, float ry) {
        // Twice the triangle's signed area: its sign tells on which side of the line from p to q
        // the point r lies.
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    const float d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y), d3 = side(cx, cy, ax, ay, x, y);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    // Zero counts as neither sign, which keeps points on an edge inside.
    return !(negative && positive);
}

// Whether the point lies in the quadrilateral's convex hull: the union of the four triangles its
// corners make. Writers give the corners round the edge or in the order of two lines' ends (a
// bow-tie if taken as a path); the hull is the intended area either way.
bool inQuad(const pdf::Link::Quad& q, float x, float y) {
    for (int skip = 0; skip < 4; ++skip) {
        // The corners other than skip: skipping 1 tests the triangle of 0, 2 and 3.
        int k[3], n = 0;
        for (int i = 0; i < 4; ++i)
            if (i != skip) k[n++] = i;
        if (inTriangle(q.x[k[0]], q.y[k[0]], q.x[k[1]], q.y[k[1]], q.x[k[2]], q.y[k[2]], x, y)) return true;
    }
    return false;
}

}  // namespace

int linkAt(const std::vector<pdf::Link>& links, float x, float y) {
    // The test comes before the decrement, so the unsigned index stops after 0 and an empty list
    // is not entered.
    for (std::size_t i = links.size(); i-- > 0;) {
        const pdf::Link& l = links[i];
        // Negated as a whole so that a NaN coordinate, for which these comparisons are false,
        // misses the link.
        if (!(x >= l.left && x <= l.right && y >= l.top && y <= l.bottom)) continue;
        if (l.quads.empty() || std::any_of(l.quads.begin(), l.quads.end(),
                                           [&](const pdf::Link::Quad& q) { return inQuad(q, x, y); }))
            return int(i);
    }
    return -1;
}

bool movedBeyond(POINT from, POINT to, SIZE threshold) {
    // With a threshold of 4, a shift of 4 is still a click and 5 a drag.
    return std::labs(to.x - from.x) > threshold.cx || std::labs(to.y - from.y) > threshold.cy;
}

}  // namespace reader
