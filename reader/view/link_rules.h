// The decisions about links that need no window: which URIs may be opened, which link is under
// a point, whether a remote link names the open document, and when a press became a drag.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "api/links.h"

namespace reader {

// The URI's scheme (RFC 3986 3.1: a letter, then letters, digits, '+', '-' or '.', up to the
// first ':'), lower-cased; empty when the URI does not start with one.
std::wstring uriScheme(const std::wstring& uri);

// Only web pages and mail are handed to the shell: http, https and mailto, with something after
// the colon and no control characters. Anything else (file:, javascript:, a bare path, a
// program's own protocol) could start local programs or scripts.
bool uriMayOpen(const std::wstring& uri);

// Whether a remote link's file name (ISO 32000-1 7.11.2: '/' separated, relative to
// the document's folder, "/C/dir/f.pdf" for a drive) names the document opened from
// documentPath. Compared without regard to case, as Windows file names are.
bool namesDocument(const std::wstring& fileName, const std::wstring& documentPath);

// Whether the view can follow the link: an internal destination, a remote one in this same
// document, or a URI that may be opened.
bool linkFollowable(const pdf::Link& link, const std::wstring& documentPath);

// The index of the topmost link (the last in /Annots order) whose rectangle holds the point, in
// page points; -1 when none does. Edges count as inside. A link with quadrilaterals is hit only
// inside one of them.
int linkAt(const std::vector<pdf::Link>& links, float x, float y);

// A press and a release are a click unless the pointer moved more than the system's drag
// threshold (SM_CXDRAG, SM_CYDRAG) along either axis in between.
bool movedBeyond(POINT from, POINT to, SIZE threshold);

}  // namespace reader
