// Errors that end the work are typed results; everything else is a warning and work goes on.
#pragma once
#include <memory>
#include <string>

namespace pdf {

enum class OpenError {
    None,
    Io,            // the file could not be read
    NotPdf,        // no PDF header and no objects found
    NeedsPassword, // encrypted and the empty user password does not open it
    Unsupported,   // an encryption handler we do not implement
    Damaged,       // nothing readable is left
};

// Short human text for an error: "not a PDF", "needs a password", "damaged beyond repair"...
const char* describe(OpenError e);

template <class T>
struct OpenResult {
    std::unique_ptr<T> value;
    OpenError error = OpenError::None;
    std::string detail;  // extra context for the message; may be empty
    explicit operator bool() const { return value != nullptr; }
};

}  // namespace pdf
