// Named destinations: the catalog's /Dests dictionary (older files) and the /Names /Dests name
// tree, resolved to a page index and a point in the page's display space.
#include <cmath>
#include <set>
#include <vector>

#include "api/destination_resolver.h"
#include "api/document_impl.h"
#include "content/page_geometry.h"
#include "content/text_string.h"
#include "core/unicode.h"

namespace pdf {
namespace {

// Name tree levels followed below the root: real trees have three or four, and a deeper one
// is damage (or built to exhaust the stack of a recursive reader).
constexpr int kMaxTreeDepth = 32;
// Coordinates farther than this from the page are damage; they are dropped, not clamped.
constexpr double kMaxCoord = 1e6;

// A key of the tree or of /Dests names `wanted` if its bytes are the same, or if it is a text
// string whose characters are the same.
bool sameName(const std::string& key, const std::string& wanted) {
    if (key == wanted) return true;
    bool plain = true;
    for (char c : key) plain = plain && uint8_t(c) < 0x80;
    return !plain && toUtf8(content::decodeTextString(key)) == wanted;
}

class NameTreeSearch {
public:
    // budget: nodes left to visit, counted down by each find().
    NameTreeSearch(PdfFile& file, const std::string& name, std::size_t& budget)
        : file_(file), name_(name), budget_(budget) {}

    // `useLimits`: skip kids whose /Limits exclude the name (a damaged tree may lie there).
    Object find(const Object& root, bool useLimits) {
        seen_.clear();
        nodes_ = 0;
        useLimits_ = useLimits;
        return visit(root, 0);
    }

private:
    Object visit(const Object& ref, int depth) {
        if (depth > kMaxTreeDepth || ++nodes_ > kMaxNameTreeNodes || budget_ == 0) return Object();
        --budget_;
        if (ref.isRef() && !seen_.insert(ref.ref()).second) {
            if (!warnedLoop_) file_.warn("name tree visits a node twice: skipped");
            warnedLoop_ = true;
            return Object();
        }
        Object node = file_.resolve(ref);
        if (!node.isDict()) return Object();
        if (useLimits_ && depth > 0 && !withinLimits(node.dict())) return Object();
        Object names = file_.get(node.dict(), "Names");
        if (names.isArray()) {
            const Array& a = names.array();
            for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
                Object key = file_.resolve(a[i]);
                if (key.isString() && sameName(key.str(), name_)) return a[i + 1];
            }
        }
        Object kids = file_.get(node.dict(), "Kids");
        if (kids.isArray()) {
            for (const Object& kid : kids.array()) {
                Object found = visit(kid, depth + 1);
                if (!found.isNull()) return found;
            }
        }
        return Object();
    }

    // Keys are ordered by their bytes; a node without readable /Limits may hold anything.
    bool withinLimits(const Dict& node) {
        Object limits = file_.get(node, "Limits");
        if (!limits.isArray() || limits.array().size() != 2) return true;
        Object lo = file_.resolve(limits.array()[0]), hi = file_.resolve(limits.array()[1]);
        if (!lo.isString() || !hi.isString()) return true;
        return lo.str() <= name_ && name_ <= hi.str();
    }

    PdfFile& file_;
    const std::string& name_;
    std::size_t& budget_;
    std::set<Ref> seen_;
    std::size_t nodes_ = 0;
    bool useLimits_ = true;
    bool warnedLoop_ = false;
};

// The page objects in the order of the document's pages. Walks the tree as collectPages does;
// when that finds no pages the document's pages were found by scanning, in object order.
std::vector<Ref> pageRefs(PdfFile& file, std::size_t expected) {
    std::vector<Ref> refs;
    Object root = file.get(file.trailer(), "Root");
    if (root.isDict()) {
        std::vector<Object> todo{root.dict().get("Pages")};
        std::set<Ref> seen;
        while (!todo.empty() && refs.size() < expected) {
            Object at = std::move(todo.back());
            todo.pop_back();
            if (at.isRef() && !seen.insert(at.ref()).second) continue;
            Object node = file.resolve(at);
            if (!node.isDict()) continue;
            if (file.get(node.dict(), "Type").isName("Pages") || node.dict().has("Kids")) {
                Object kids = file.get(node.dict(), "Kids");
                if (!kids.isArray()) continue;
                for (auto it = kids.array().rbegin(); it != kids.array().rend(); ++it) todo.push_back(*it);
                continue;
            }
            Object type = file.get(node.dict(), "Type");
            if (type.isName() && !type.isName("Page")) continue;
            refs.push_back(at.isRef() ? at.ref() : Ref{});
        }
    }
    if (!refs.empty()) return refs;
    for (std::size_t num = 1; num < file.objectCount() && refs.size() < expected; ++num) {
        const Ref r{static_cast<int>(num), 0};
        Object obj = file.object(r);
        if (obj.isDict() && file.get(obj.dict(), "Type").isName("Page")) refs.push_back(r);
    }
    return refs;
}

// A destination value: an array, or a dictionary whose /D is the array.
Object destinationArray(PdfFile& file, const Object& value) {
    Object v = file.resolve(value);
    if (v.isDict()) v = file.get(v.dict(), "D");
    return v.isArray() ? v : Object();
}

// An optional coordinate: null (or damage) means "keep the current one".
bool coordinate(PdfFile& file, const Array& a, std::size_t i, double& out) {
    if (i >= a.size()) return false;
    Object v = file.resolve(a[i]);
    if (!v.isNumber() || !std::isfinite(v.number()) || std::fabs(v.number()) > kMaxCoord) return false;
    out = v.number();
    return true;
}

}  // namespace

bool Document::namedDestination(const std::string& name, Destination& out) {
    // Two passes over the tree at most, as for one name.
    return DestinationResolver(*impl_, 2 * kMaxNameTreeNodes).named(name, out);
}

DestinationResolver::DestinationResolver(Document::Impl& doc, std::size_t treeBudget)
    : doc_(doc), treeBudget_(treeBudget) {}

Object DestinationResolver::lookUp(const std::string& name) {
    auto known = looked_.find(name);
    if (known != looked_.end()) return known->second;
    PdfFile& file = *doc_.file;
    Object value;
    Object catalog = file.get(file.trailer(), "Root");
    if (catalog.isDict()) {
        Object names = file.get(catalog.dict(), "Names");
        if (names.isDict()) {
            Object tree = names.dict().get("Dests");
            NameTreeSearch search(file, name, treeBudget_);
            value = search.find(tree, true);
            if (value.isNull()) value = search.find(tree, false);
        }
        if (value.isNull()) {
            Object dests = file.get(catalog.dict(), "Dests");
            if (dests.isDict()) {
                for (const auto& entry : dests.dict().entries())
                    if (sameName(entry.first, name)) {
                        value = entry.second;
                        break;
                    }
            }
        }
    }
    looked_.emplace(name, value);
    return value;
}

bool DestinationResolver::named(const std::string& name, Destination& out) {
    Object dest = destinationArray(*doc_.file, lookUp(name));
    return !dest.isNull() && explicitDestination(dest.array(), out);
}

bool DestinationResolver::resolve(const Object& value, Destination& out) {
    Object v = doc_.file->resolve(value);
    // A name object names an entry of /Dests, a string one of the name tree; both are looked up
    // in both places, as named() does. What a name leads to is not followed further.
    if (v.isName() || v.isString()) return named(v.str(), out);
    Object dest = destinationArray(*doc_.file, v);
    return !dest.isNull() && explicitDestination(dest.array(), out);
}

bool DestinationResolver::explicitDestination(const Array& a, Destination& out) {
    if (a.empty()) return false;
    PdfFile& file = *doc_.file;

    // The first element is the page object; remote forms give a 0-based page number instead.
    const auto& pages = doc_.pageList();
    int index = -1;
    const Object& target = a[0];
    if (target.isRef()) {
        if (!refsMade_) {
            // The first page made of an object counts, should the tree name one twice.
            const std::vector<Ref> refs = pageRefs(file, pages.size());
            for (std::size_t i = 0; i < refs.size(); ++i) pageIndex_.emplace(refs[i], static_cast<int>(i));
        }
        refsMade_ = true;
        auto found = pageIndex_.find(target.ref());
        if (found != pageIndex_.end()) index = found->second;
    } else if (target.isInt() && target.integer() >= 0 && target.integer() < int64_t(pages.size())) {
        index = static_cast<int>(target.integer());
    }
    if (index < 0) return false;

    Destination d;
    d.page = index;
    Object kind = a.size() > 1 ? file.resolve(a[1]) : Object();
    const std::string k = kind.isName() ? kind.str() : "XYZ";
    double x = 0, y = 0, x2 = 0, y2 = 0, zoom = 0;
    bool hasX = false, hasY = false;
    if (k == "XYZ") {
        hasX = coordinate(file, a, 2, x);
        hasY = coordinate(file, a, 3, y);
        if (coordinate(file, a, 4, zoom) && zoom > 0) d.zoom = static_cast<float>(zoom);
    } else if (k == "Fit" || k == "FitB") {
        d.fit = Destination::Fit::Page;
    } else if (k == "FitH" || k == "FitBH") {
        d.fit = Destination::Fit::Width;
        hasY = coordinate(file, a, 2, y);
    } else if (k == "FitV" || k == "FitBV") {
        d.fit = Destination::Fit::Height;
        hasX = coordinate(file, a, 2, x);
    } else if (k == "FitR") {
        // left bottom right top: the rectangle's corners, in either order.
        double l = 0, b = 0, r = 0, t = 0;
        if (coordinate(file, a, 2, l) && coordinate(file, a, 3, b) && coordinate(file, a, 4, r) &&
            coordinate(file, a, 5, t)) {
            d.fit = Destination::Fit::Rect;
            x = std::min(l, r), x2 = std::max(l, r);
            y = std::max(b, t), y2 = std::min(b, t);
            hasX = hasY = true;
        }
    }

    // Into display space. On a page turned by 90 or 270 degrees the user x axis runs down the
    // display, so a given left becomes a display top and a given top a display left.
    const PageRecord& p = pages[index];
    const content::Matrix m = content::pageGeometry(file, p.mediaBox, p.cropBox, p.rotate).toDisplay;
    const bool turned = std::fabs(m.a) < 0.5 && std::fabs(m.d) < 0.5;
    const content::Point at = m.apply(x, y);
    d.hasLeft = turned ? hasY : hasX;
    d.hasTop = turned ? hasX : hasY;
    d.left = d.hasLeft ? static_cast<float>(content::displayCoord(at.x)) : 0;
    d.top = d.hasTop ? static_cast<float>(content::displayCoord(at.y)) : 0;
    if (d.fit == Destination::Fit::Rect) {
        const content::Point corner = m.apply(x2, y2);
        d.left = static_cast<float>(content::displayCoord(std::min(at.x, corner.x)));
        d.top = static_cast<float>(content::displayCoord(std::min(at.y, corner.y)));
        d.width = static_cast<float>(std::fabs(corner.x - at.x));
        d.height = static_cast<float>(std::fabs(corner.y - at.y));
    }
    out = d;
    return true;
}

}  // namespace pdf
