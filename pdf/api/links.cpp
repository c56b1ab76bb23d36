// A page's link annotations (ISO 32000-1 12.5.6.5): the rectangle in display space and the
// target of /A (GoTo, GoToR, URI; others reported by name) or else /Dest.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "api/destination_resolver.h"
#include "api/document.h"
#include "api/document_impl.h"
#include "content/page_geometry.h"
#include "content/text_string.h"
#include "core/unicode.h"

namespace pdf {
namespace {

// Annotation flag bit 2 (ISO 32000-1 12.5.3): hidden annotations are neither shown nor active.
constexpr int64_t kHiddenFlag = 1 << 1;
// Rectangle coordinates farther than this from the page are damage, as for destinations.
constexpr double kMaxCoord = 1e6;
// Points a quadrilateral may reach past /Rect and still be taken: writers round the corners of
// both separately.
constexpr double kQuadSlack = 1.0;
// Numbers per quadrilateral of /QuadPoints: four corners, x then y.
constexpr std::size_t kQuadNumbers = 8;

// RFC 3986 3.1: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) followed by ":".
bool hasScheme(const std::string& uri) {
    if (uri.empty() || !std::isalpha(static_cast<unsigned char>(uri[0]))) return false;
    for (char c : uri) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

// A relative URI against the catalog's /URI /Base: a path from the root keeps the base's
// scheme and authority, any other replaces the base's last segment. Queries, fragments and
// dot segments of the base are not interpreted: bases in documents are plain folder URLs.
std::string withBase(const std::string& uri, const std::string& base) {
    if (hasScheme(uri) || !hasScheme(base)) return uri;
    if (uri.compare(0, 2, "//") == 0) return base.substr(0, base.find(':') + 1) + uri;
    const std::size_t authority = base.find("//");
    const std::size_t pathStart =
        authority == std::string::npos ? base.find(':') + 1 : base.find('/', authority + 2);
    if (!uri.empty() && uri[0] == '/')
        return (pathStart == std::string::npos ? base : base.substr(0, pathStart)) + uri;
    const std::size_t slash = base.rfind('/');
    if (pathStart == std::string::npos || slash == std::string::npos || slash < pathStart) {
        return (pathStart == std::string::npos ? base : base.substr(0, pathStart)) + "/" + uri;
    }
    return base.substr(0, slash + 1) + uri;
}

// Name tree nodes all the links of one page may visit: a page may name as many destinations as
// an outline does.
constexpr std::size_t kPageLinksNameTreeNodes = kMaxOutlineNameTreeNodes;

class LinkReader {
public:
    LinkReader(Document::Impl& doc, const std::vector<PageRecord>& pages, int index)
        : file_(*doc.file), pages_(pages), index_(index), resolver_(doc, kPageLinksNameTreeNodes) {}

    std::vector<Link> read() {
        std::vector<Link> links;
        const PageRecord& p = pages_[index_];
        Object annots = file_.get(p.dict.dict(), "Annots");
        if (annots.isNull()) return links;
        if (!annots.isArray()) {
            warn("/Annots is not an array");
            return links;
        }
        toDisplay_ = content::pageGeometry(file_, p.mediaBox, p.cropBox, p.rotate).toDisplay;
        const Array& a = annots.array();
        const std::size_t limit = file_.limits().maxAnnotationsPerPage;
        if (a.size() > limit) warn("more than " + std::to_string(limit) + " annotations: the rest are not read");
        for (std::size_t i = 0; i < a.size() && i < limit; ++i) {
            Object annot = file_.resolve(a[i]);
            if (!annot.isDict()) {
                if (!annot.isNull()) warn("annotation " + std::to_string(i + 1) + " is not a dictionary");
                continue;
            }
            const Dict& d = annot.dict();
            if (!file_.get(d, "Subtype").isName("Link")) continue;
            Object flags = file_.get(d, "F");
            if (flags.isInt() && (flags.integer() & kHiddenFlag)) continue;
            Link link;
            if (!rect(d, link)) {
                warn("link " + std::to_string(i + 1) + " has no usable /Rect");
                continue;
            }
            quads(d, link, i + 1);
            if (!target(d, link)) {
                warn("link " + std::to_string(i + 1) + " has no usable target");
                continue;
            }
            links.push_back(std::move(link));
        }
        return links;
    }

private:
    void warn(const std::string& what) { file_.warn("page " + std::to_string(index_ + 1) + ": " + what); }

    bool rect(const Dict& annot, Link& link) {
        Object r = file_.get(annot, "Rect");
        if (!r.isArray() || r.array().size() != 4) return false;
        double v[4];
        for (int k = 0; k < 4; ++k) {
            Object n = file_.resolve(r.array()[k]);
            if (!n.isNumber() || !std::isfinite(n.number()) || std::fabs(n.number()) > kMaxCoord) return false;
            v[k] = n.number();
        }
        const content::Point a = toDisplay_.apply(v[0], v[1]), b = toDisplay_.apply(v[2], v[3]);
        link.left = static_cast<float>(content::displayCoord(std::min(a.x, b.x)));
        link.right = static_cast<float>(content::displayCoord(std::max(a.x, b.x)));
        link.top = static_cast<float>(content::displayCoord(std::min(a.y, b.y)));
        link.bottom = static_cast<float>(content::displayCoord(std::max(a.y, b.y)));
        return link.right > link.left && link.bottom > link.top;
    }

    // /QuadPoints, kept only when every number is usable and every corner lies within /Rect
    // (give or take kQuadSlack): anything else leaves the whole rectangle active, as readers that
    // ignore the entry make it.
    void quads(const Dict& annot, Link& link, std::size_t number) {
        Object q = file_.get(annot, "QuadPoints");
        if (q.isNull()) return;
        const auto fallBack = [&](const std::string& why) {
            warn("link " + std::to_string(number) + ": /QuadPoints " + why + "; its /Rect is used");
        };
        if (!q.isArray()) return fallBack("is not an array");
        const Array& a = q.array();
        const std::size_t limit = file_.limits().maxLinkQuads;
        if (a.empty() || a.size() % kQuadNumbers != 0) return fallBack("does not hold whole quadrilaterals");
        if (a.size() / kQuadNumbers > limit) return fallBack("holds more than " + std::to_string(limit) + " quadrilaterals");
        std::vector<Link::Quad> out(a.size() / kQuadNumbers);
        for (std::size_t k = 0; k < a.size(); k += 2) {
            Object x = file_.resolve(a[k]), y = file_.resolve(a[k + 1]);
            if (!x.isNumber() || !y.isNumber() || !std::isfinite(x.number()) || !std::isfinite(y.number()) ||
                std::fabs(x.number()) > kMaxCoord || std::fabs(y.number()) > kMaxCoord)
                return fallBack("holds something other than coordinates");
            const content::Point d = toDisplay_.apply(x.number(), y.number());
            const double dx = content::displayCoord(d.x), dy = content::displayCoord(d.y);
            if (dx < link.left - kQuadSlack || dx > link.right + kQuadSlack || dy < link.top - kQuadSlack ||
                dy > link.bottom + kQuadSlack)
                return fallBack("reaches outside /Rect");
            Link::Quad& quad = out[k / kQuadNumbers];
            quad.x[(k % kQuadNumbers) / 2] = static_cast<float>(dx);
            quad.y[(k % kQuadNumbers) / 2] = static_cast<float>(dy);
        }
        const bool enclosesSomething = std::any_of(out.begin(), out.end(), [](const Link::Quad& quad) {
            const auto [x0, x1] = std::minmax_element(quad.x, quad.x + 4);
            const auto [y0, y1] = std::minmax_element(quad.y, quad.y + 4);
            return *x1 > *x0 && *y1 > *y0;
        });
        if (!enclosesSomething) return fallBack("encloses nothing");
        link.quads = std::move(out);
    }

    // /A first: a link with both is damaged, and the action is what readers follow.
    bool target(const Dict& annot, Link& link) {
        Object action = file_.get(annot, "A");
        if (action.isDict()) return fromAction(action.dict(), link);
        if (!action.isNull()) return false;
        Object dest = annot.get("Dest");
        if (dest.isNull()) return false;
        link.kind = Link::Kind::Internal;
        return destination(dest, link.destination);
    }

    bool fromAction(const Dict& action, Link& link) {
        Object type = file_.get(action, "S");
        if (!type.isName()) return false;
        const std::string& s = type.str();
        if (s == "GoTo") {
            link.kind = Link::Kind::Internal;
            return destination(action.get("D"), link.destination);
        }
        if (s == "GoToR") {
            link.kind = Link::Kind::Remote;
            link.file = fileName(file_.get(action, "F"));
            if (link.file.empty()) return false;
            // Named destinations of another file cannot be looked up here; the view follows a
            // remote link only when the file is this document, where they can.
            if (!destination(action.get("D"), link.destination)) link.destination = Destination{};
            return true;
        }
        if (s == "URI") {
            Object uri = file_.get(action, "URI");
            if (!uri.isString() || uri.str().empty()) return false;
            link.kind = Link::Kind::Uri;
            link.uri = withBase(uri.str(), baseUri());
            return true;
        }
        link.kind = Link::Kind::Unsupported;
        link.action = s;
        return true;
    }

    // A destination array, or a name or string naming one.
    bool destination(const Object& value, Destination& out) {
        return resolver_.resolve(value, out);
    }

    // The file of a GoToR (ISO 32000-1 7.11): a string, or a dictionary with /UF (text) or /F (bytes).
    std::string fileName(const Object& target) {
        if (target.isString()) return target.str();
        if (!target.isDict()) return std::string();
        Object uf = file_.get(target.dict(), "UF");
        if (uf.isString() && !uf.str().empty()) return toUtf8(content::decodeTextString(uf.str()));
        Object f = file_.get(target.dict(), "F");
        return f.isString() ? f.str() : std::string();
    }

    const std::string& baseUri() {
        if (!baseRead_) {
            baseRead_ = true;
            Object catalog = file_.get(file_.trailer(), "Root");
            Object uri = catalog.isDict() ? file_.get(catalog.dict(), "URI") : Object();
            Object base = uri.isDict() ? file_.get(uri.dict(), "Base") : Object();
            if (base.isString()) base_ = base.str();
        }
        return base_;
    }

    PdfFile& file_;
    const std::vector<PageRecord>& pages_;
    const int index_;
    content::Matrix toDisplay_;
    // One resolver for the page's links: page order found once, name tree work bounded over all.
    DestinationResolver resolver_;
    bool baseRead_ = false;
    std::string base_;
};

}  // namespace

std::vector<Link> Document::pageLinks(int index) {
    const auto& pages = impl_->pageList();
    if (index < 0 || index >= static_cast<int>(pages.size())) return {};
    return LinkReader(*impl_, pages, index).read();
}

}  // namespace pdf
