/*
 * Builds the flat list of pages, each with the attributes it inherits. The page tree is walked
 * from the catalog first, carrying inherited values downwards; only if that yields no page are all
 * objects scanned, and each page found climbs its parent links instead. Both ways finish a page
 * through makeRecord, so its own entries override inherited ones, and both stop at the file's page
 * limit.
 */
#include "api/page_tree.h"

#include <algorithm>
#include <set>

namespace pdf {
namespace {

// /Parent links followed to find inherited attributes of a page found by scanning.
constexpr int kMaxParentChain = 64;

struct Inherited {
    Object resources, mediaBox, cropBox, rotate;

    // Overwrites only what d has, so callers must go from the farthest ancestor to the nearest for
    // the nearest value to win.
    void takeFrom(const Dict& d) {
        if (d.has("Resources")) resources = d.get("Resources");
        if (d.has("MediaBox")) mediaBox = d.get("MediaBox");
        if (d.has("CropBox")) cropBox = d.get("CropBox");
        if (d.has("Rotate")) rotate = d.get("Rotate");
    }
};

// Works on a copy of inh, which leaves the caller's inherited values as they were.
PageRecord makeRecord(const Object& page, const Inherited& inh) {
    Inherited own = inh;
    own.takeFrom(page.dict());
    return PageRecord{page, own.resources, own.mediaBox, own.cropBox, own.rotate};
}

// /Kids alone is enough, so a node whose /Type is missing or wrong is still descended into.
bool isPageTreeNode(PdfFile& file, const Object& node) {
    return file.get(node.dict(), "Type").isName("Pages") || node.dict().has("Kids");
}

std::vector<PageRecord> walkTree(PdfFile& file) {
    std::vector<PageRecord> pages;
    Object root = file.get(file.trailer(), "Root");
    if (!root.isDict()) return pages;
    const Object& top = root.dict().get("Pages");

    struct Work {
        Object node;  // unresolved kid
        Inherited inh;
    };
    // A stack of its own instead of recursion: the depth of the tree cannot exhaust the call
    // stack.
    std::vector<Work> todo{{top, {}}};
    std::set<Ref> seen;
    bool warnedLoop = false;
    while (!todo.empty()) {
        Work w = std::move(todo.back());
        todo.pop_back();
        // Only references can be recorded as seen; this is what ends a loop in the tree.
        if (w.node.isRef() && !seen.insert(w.node.ref()).second) {
            if (!warnedLoop) file.warn("page tree visits a node twice: skipped");
            warnedLoop = true;
            continue;
        }
        Object node = file.resolve(w.node);
        if (!node.isDict()) continue;
        if (isPageTreeNode(file, node)) {
            Inherited inh = w.inh;
            inh.takeFrom(node.dict());
            Object kids = file.get(node.dict(), "Kids");
            if (!kids.isArray()) continue;
            const Array& a = kids.array();
            // Pushed in reverse because the last one in is taken first: for kids A, B, C, A and
            // all below it come before B, which keeps page order.
            for (auto it = a.rbegin(); it != a.rend(); ++it) todo.push_back({*it, inh});
            continue;
        }
        Object type = file.get(node.dict(), "Type");
        // A dictionary without /Type still counts as a page.
        if (type.isName() && !type.isName("Page")) continue;  // not a page: some other object
        if (static_cast<int>(pages.size()) >= file.limits().maxPages) {
            file.warn("more than " + std::to_string(file.limits().maxPages) + " pages: the rest is ignored");
            break;
        }
        pages.push_back(makeRecord(node, w.inh));
    }
    return pages;
}

// Pages come in order of object number, as there is no tree to give their order.
std::vector<PageRecord> scanForPages(PdfFile& file) {
    std::vector<PageRecord> pages;
    const std::size_t count = file.objectCount();
    for (std::size_t num = 1; num < count; ++num) {
        Object obj = file.object(Ref{static_cast<int>(num), 0});
        if (!obj.isDict() || !file.get(obj.dict(), "Type").isName("Page")) continue;
        // Attributes inherited from the parents, nearest first.
        Inherited inh;
        std::vector<Object> chain;
        // Starts with the page itself, so a parent link leading back to it ends the climb.
        std::set<Ref> seen{Ref{static_cast<int>(num), 0}};
        Object parentRef = obj.dict().get("Parent");
        for (int i = 0; i < kMaxParentChain && parentRef.isRef() && seen.insert(parentRef.ref()).second; ++i) {
            Object parent = file.resolve(parentRef);
            if (!parent.isDict()) break;
            chain.push_back(parent);
            parentRef = parent.dict().get("Parent");
        }
        // The chain runs from nearest to farthest, so it is applied backwards: with parent P and
        // grandparent G, G is taken first and P overrides it.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) inh.takeFrom(it->dict());
        pages.push_back(makeRecord(obj, inh));
        if (static_cast<int>(pages.size()) >= file.limits().maxPages) break;
    }
    return pages;
}

}  // namespace

std::vector<PageRecord> collectPages(PdfFile& file) {
    std::vector<PageRecord> pages = walkTree(file);
    if (pages.empty()) {
        pages = scanForPages(file);
        if (!pages.empty()) file.warn("page tree damaged: pages found by scanning the objects");
    }
    return pages;
}

}  // namespace pdf
