// Which optional content (layers) the view leaves out: the default configuration in the
// catalog's /OCProperties /D says which groups are off, and membership dictionaries combine
// groups. Only drawing asks: text is extracted from every layer, shown or not.
#pragma once
#include <cstddef>
#include <vector>

#include "core/file.h"

namespace pdf {
namespace content {

class OptionalContent {
public:
    // Reads the document's default configuration; without /OCProperties everything is shown.
    explicit OptionalContent(PdfFile& file);

    // Whether content marked with `oc` (a group or a membership dictionary, usually a
    // reference to one) is hidden. Anything unreadable counts as shown.
    bool hidden(const Object& oc);

private:
    bool groupOn(const Object& group);
    bool membershipOn(const Dict& md);
    bool expressionOn(const Object& ve, int depth, std::size_t& budget);

    PdfFile& file_;
    bool active_ = false;    // the document has a configuration to follow
    bool baseOff_ = false;   // /BaseState /OFF: groups are off unless listed in /ON
    std::vector<Ref> on_, off_;  // sorted
};

}  // namespace content
}  // namespace pdf
