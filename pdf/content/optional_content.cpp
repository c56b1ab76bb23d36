#include "content/optional_content.h"

#include <algorithm>

namespace pdf {
namespace content {
namespace {

// Visibility expressions nest /And, /Or and /Not arrays; real ones are a few levels deep.
constexpr int kMaxExpressionDepth = 32;
// Terms looked at in one expression: shared sub-arrays would otherwise make a small file cost
// exponential time.
constexpr std::size_t kMaxExpressionTerms = 4096;
// Groups read from one /ON or /OFF array; a hostile file may list millions.
constexpr std::size_t kMaxListedGroups = 1u << 16;

std::vector<Ref> refsOf(PdfFile& file, const Dict& config, const char* key) {
    std::vector<Ref> out;
    Object list = file.get(config, key);
    if (!list.isArray()) return out;
    for (const Object& o : list.array()) {
        if (out.size() >= kMaxListedGroups) break;
        if (o.isRef()) out.push_back(o.ref());
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool contains(const std::vector<Ref>& sorted, const Ref& r) {
    return std::binary_search(sorted.begin(), sorted.end(), r);
}

}  // namespace

OptionalContent::OptionalContent(PdfFile& file) : file_(file) {
    Object catalog = file_.get(file_.trailer(), "Root");
    if (!catalog.isDict()) return;
    Object props = file_.get(catalog.dict(), "OCProperties");
    if (!props.isDict()) return;
    active_ = true;
    Object config = file_.get(props.dict(), "D");
    if (!config.isDict()) return;  // no default configuration: every group keeps its default, on
    baseOff_ = file_.get(config.dict(), "BaseState").isName("OFF");
    on_ = refsOf(file_, config.dict(), "ON");
    off_ = refsOf(file_, config.dict(), "OFF");
}

bool OptionalContent::hidden(const Object& oc) {
    if (!active_) return false;
    Object d = file_.resolve(oc);
    if (!d.isDict()) return false;
    if (file_.get(d.dict(), "Type").isName("OCMD")) return !membershipOn(d.dict());
    return !groupOn(oc);
}

bool OptionalContent::groupOn(const Object& group) {
    // Groups are told apart by their object: a direct dictionary is in no list.
    if (!group.isRef()) return !baseOff_;
    const Ref r = group.ref();
    return baseOff_ ? contains(on_, r) : !contains(off_, r);
}

bool OptionalContent::membershipOn(const Dict& md) {
    Object ve = file_.get(md, "VE");
    if (ve.isArray()) {
        std::size_t budget = kMaxExpressionTerms;
        return expressionOn(md.get("VE"), 0, budget);
    }
    const Object& raw = md.get("OCGs");
    Object groups = file_.resolve(raw);
    std::vector<Object> members;
    if (groups.isDict()) {
        members.push_back(raw);
    } else if (groups.isArray()) {
        for (const Object& g : groups.array())
            if (file_.resolve(g).isDict()) members.push_back(g);
    }
    if (members.empty()) return true;  // no groups: the dictionary has no effect
    std::size_t on = 0;
    for (const Object& g : members) on += groupOn(g) ? 1 : 0;
    Object policy = file_.get(md, "P");
    if (policy.isName("AllOn")) return on == members.size();
    if (policy.isName("AnyOff")) return on < members.size();
    if (policy.isName("AllOff")) return on == 0;
    return on > 0;  // AnyOn, the default
}

bool OptionalContent::expressionOn(const Object& raw, int depth, std::size_t& budget) {
    if (budget == 0) return true;
    --budget;
    Object ve = file_.resolve(raw);
    if (ve.isDict()) return groupOn(raw);
    if (!ve.isArray() || ve.array().empty() || depth >= kMaxExpressionDepth) return true;
    const Array& a = ve.array();
    Object op = file_.resolve(a[0]);
    if (op.isName("Not")) return a.size() < 2 || !expressionOn(a[1], depth + 1, budget);
    const bool isAnd = op.isName("And");
    if (!isAnd && !op.isName("Or")) return true;
    bool any = false;
    for (std::size_t i = 1; i < a.size(); ++i) {
        const bool v = expressionOn(a[i], depth + 1, budget);
        if (isAnd && !v) return false;
        any = any || v;
    }
    return isAnd || any;
}

}  // namespace content
}  // namespace pdf
