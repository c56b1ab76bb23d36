#include "comstartup.h"

#include <objbase.h>

namespace {
bool g_comStarted = false;
}

void ComStartup() {
    // The result only decides whether COM is released at exit; a failure shows later,
    // when a control cannot be created.
    if (!g_comStarted) g_comStarted = SUCCEEDED(CoInitialize(nullptr));
}

void ComShutdown() {
    if (g_comStarted) {
        g_comStarted = false;
        CoUninitialize();
    }
}
