// Several inputs in one call: the text of each IN.pdf into DIR/IN.txt, files converted on
// several threads at once. A file that fails is reported and the others go on.
#pragma once
#include "options.h"

namespace cli {

// Returns the run's exit status: the highest of the files' (exit_status.h).
int convertAll(const Options& opt);

}  // namespace cli
