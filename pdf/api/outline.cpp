// The document outline: the catalog's /Outlines, walked along /First and /Next with a guard
// against entries met twice, titles decoded as text strings, destinations resolved as links are.
#include <set>

#include "api/destination_resolver.h"
#include "api/document.h"
#include "api/document_impl.h"
#include "content/text_string.h"
#include "core/unicode.h"

namespace pdf {
namespace {

// Characters a one-line label cannot show: C0 and C1 controls, line and paragraph separators.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

std::u16string titleOf(const Object& title) {
    if (!title.isString()) return {};
    std::u32string text = content::decodeTextString(title.str());
    for (char32_t& c : text)
        if (isControl(c)) c = U' ';
    return toUtf16(text);
}

class OutlineReader {
public:
    explicit OutlineReader(Document::Impl& doc)
        : file_(*doc.file), limits_(file_.limits()), resolver_(doc, kMaxOutlineNameTreeNodes) {}

    std::vector<OutlineItem> read() {
        Object catalog = file_.get(file_.trailer(), "Root");
        if (!catalog.isDict()) return {};
        Object outlines = file_.get(catalog.dict(), "Outlines");
        if (!outlines.isDict()) return {};
        return siblings(outlines.dict().get("First"), 1);
    }

private:
    // The entries of one level: `first` and those its /Next chain leads to.
    std::vector<OutlineItem> siblings(const Object& first, int depth) {
        std::vector<OutlineItem> items;
        if (first.isNull()) return items;
        if (depth > limits_.maxOutlineDepth) {
            warnOnce(deepWarned_, "outline nested too deeply: the deeper entries are left out");
            return items;
        }
        for (Object at = first; !at.isNull();) {
            if (count_ >= limits_.maxOutlineItems) {
                warnOnce(manyWarned_, "outline has too many entries: the rest are left out");
                break;
            }
            // An entry met again closes a loop (or is shared by two levels): the chain ends there.
            if (at.isRef() && !seen_.insert(at.ref()).second) {
                file_.warn("outline visits an entry twice: the loop is cut");
                break;
            }
            Object node = file_.resolve(at);
            if (!node.isDict()) {
                file_.warn("outline entry is not a dictionary: the rest of its level is left out");
                break;
            }
            ++count_;
            const Dict& entry = node.dict();
            OutlineItem item;
            item.title = titleOf(file_.get(entry, "Title"));
            item.destination = destinationOf(entry);
            Object count = file_.get(entry, "Count");
            item.open = count.isInt() && count.integer() > 0;
            item.children = siblings(entry.get("First"), depth + 1);
            items.push_back(std::move(item));
            at = entry.get("Next");
        }
        return items;
    }

    // /Dest, else a GoTo action's /D; other actions (links out, scripts, named commands) lead
    // nowhere inside the document.
    Destination destinationOf(const Dict& entry) {
        Destination dest;
        Object value = entry.get("Dest");
        if (value.isNull()) {
            Object action = file_.get(entry, "A");
            if (!action.isDict() || !file_.get(action.dict(), "S").isName("GoTo")) return dest;
            value = action.dict().get("D");
        }
        if (!resolver_.resolve(value, dest)) {
            file_.warn("outline entry's destination cannot be resolved");
            dest = Destination();
        }
        return dest;
    }

    void warnOnce(bool& warned, const char* message) {
        if (!warned) file_.warn(message);
        warned = true;
    }

    PdfFile& file_;
    const Limits& limits_;
    DestinationResolver resolver_;
    std::set<Ref> seen_;
    std::size_t count_ = 0;
    bool deepWarned_ = false, manyWarned_ = false;
};

}  // namespace

std::vector<OutlineItem> Document::outline() { return OutlineReader(*impl_).read(); }

}  // namespace pdf
