// pdftext's exit statuses. With several inputs the run ends with the highest of theirs.
#pragma once

namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;     // not readable as a PDF, needs a password, page out of range
constexpr int kExitUsage = 2;
constexpr int kExitWriteFailed = 3;  // the output could not be written
constexpr int kExitInternal = 4;     // the engine threw: a fault, not damage

}  // namespace cli
