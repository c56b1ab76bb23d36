// A page's links (annotations of /Subtype /Link): where each one is on the shown page and what
// following it would do, so that a view can hit-test and follow them without reading objects.
#pragma once
#include <string>
#include <vector>

#include "destinations.h"

namespace pdf {

struct Link {
    enum class Kind {
        Internal,     // a place in this document: destination
        Remote,       // a place in another file (GoToR): file, and destination as found here
        Uri,          // a URI action: uri
        Unsupported,  // an action a reader does not run (Launch, JavaScript, ...): action names it
    };
    // The annotation's rectangle in the page's display space: points from the top-left of the
    // shown page (after crop box and /Rotate), left < right, top < bottom.
    float left = 0, top = 0, right = 0, bottom = 0;
    // The parts of the rectangle that are active when /QuadPoints names them (a link over text
    // that wraps across lines): each quadrilateral's four corners in display space, in the order
    // given. Empty when the whole rectangle is active.
    struct Quad {
        float x[4], y[4];
    };
    std::vector<Quad> quads;
    Kind kind = Kind::Unsupported;
    // Internal and Remote: the page and point. For Remote the file's destination resolved
    // against this document (page -1 when it cannot be), meaningful only if file is this one.
    Destination destination;
    // Remote: the target file as the action names it (UTF-8, '/' separated).
    std::string file;
    // Uri: the URI, made absolute with the catalog's /URI /Base when it has no scheme of its own.
    std::string uri;
    // Unsupported: the action's /S (e.g. "Launch", "JavaScript").
    std::string action;
};

}  // namespace pdf
