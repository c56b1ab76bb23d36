// Whether the control may put a question to a person: only a control shown in a window of its
// own, in a running container, on the interactive desktop. Elsewhere (windowless, hidden, in a
// designer, in a service) a modal dialog would wait for an answer no one can give.
#pragma once
#include <oleidl.h>

namespace reader {

// `controlWindow`: the control's window, null while it is not active in place. `site`: its client
// site, whose ambient properties (if it offers them) say whether it is running and its user
// interface alive; null when there is none.
bool canAskUser(HWND controlWindow, IOleClientSite* site);

}  // namespace reader
