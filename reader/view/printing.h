// Prints pages of the loaded document through the system's print dialog and printer.
#pragma once
#include <windows.h>

namespace reader {

class LoadedDocument;

struct PrintRequest {
    int from = 0, to = -1;     // 0-based, inclusive; to < 0 means the last page
    bool dialog = true;        // show the print dialog; otherwise the default printer
    bool shrinkToFit = false;  // pages larger than the printable area are scaled down
};

// Returns S_OK when printed, S_FALSE when the user cancelled or no printer is available,
// a failure status when printing broke off.
HRESULT printDocument(HWND owner, LoadedDocument& doc, const PrintRequest& request);

}  // namespace reader
