/*
 * Turns an OpenError into a string literal that the caller must not free; a value outside the
 * enumerators falls past the switch to the last return.
 */
#include "core/status.h"

namespace pdf {

const char* describe(OpenError e) {
    switch (e) {
        case OpenError::None: return "no error";
        case OpenError::Io: return "the file could not be read";
        case OpenError::NotPdf: return "not a PDF";
        case OpenError::NeedsPassword: return "needs a password";
        case OpenError::Unsupported: return "unsupported encryption";
        case OpenError::Damaged: return "damaged beyond repair";
    }
    return "unknown error";
}

}  // namespace pdf
