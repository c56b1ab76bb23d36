// COM on the GUI thread: a single-threaded apartment from Initialize until the application
// object goes.
#pragma once

void ComStartup();
// Releases COM only if ComStartup took it.
void ComShutdown();
