#include "core/byte_source.h"

namespace pdf {

namespace {
// Bytes read per call, through a buffer on the stack (appended, as a stage cannot write
// into a string's spare room).
constexpr std::size_t kPiece = 64 * 1024;
}  // namespace

bool readAll(ByteSource& source, std::size_t limit, std::string& out) {
    const std::size_t start = out.size();
    char piece[kPiece];
    for (;;) {
        const std::size_t have = out.size() - start;
        if (have >= limit) return source.read(piece, 1) != 0;
        const std::size_t got = source.read(piece, std::min(sizeof piece, limit - have));
        if (got == 0) return false;
        out.append(piece, got);
    }
}

}  // namespace pdf
