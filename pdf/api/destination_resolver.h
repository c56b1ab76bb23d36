// Destination values (explicit arrays, dictionaries with /D, names and strings that name one) to
// pages and points in display space. One resolver serves many look-ups, as an outline asks: the
// page objects' order is found once, and name tree work is bounded over all of them.
#pragma once
#include <cstddef>
#include <map>
#include <string>

#include "api/document.h"
#include "core/object.h"

namespace pdf {

// Tree nodes looked at for one name in one pass, whatever the shape of the tree: bounds the work
// a hostile tree (wide, with lying /Limits) can ask for.
constexpr std::size_t kMaxNameTreeNodes = 100000;
// Tree nodes looked at for all the names of one outline: a few whole walks of the largest tree
// allowed. A tree searched once per item (thousands of names missing from a wide tree whose
// /Limits lie) would otherwise cost minutes; past it, names are not found.
constexpr std::size_t kMaxOutlineNameTreeNodes = 4 * kMaxNameTreeNodes;

class DestinationResolver {
public:
    // treeBudget: name tree nodes all the look-ups of this resolver may visit together.
    DestinationResolver(Document::Impl& doc, std::size_t treeBudget);

    // A destination value as an outline item's /Dest or a GoTo action's /D holds it.
    bool resolve(const Object& value, Destination& out);
    // A name looked up in the /Names /Dests tree, then in the catalog's /Dests dictionary.
    bool named(const std::string& name, Destination& out);

private:
    Object lookUp(const std::string& name);
    bool explicitDestination(const Array& a, Destination& out);

    Document::Impl& doc_;
    std::size_t treeBudget_;
    bool refsMade_ = false;
    std::map<Ref, int> pageIndex_;  // page objects to page indices, made on first need
    std::map<std::string, Object> looked_;  // names already looked up, found or not
};

}  // namespace pdf
