#include "crypt/secret.h"

#include <cstring>

namespace pdf {

void wipeBytes(void* p, std::size_t n) noexcept {
    if (!p || n == 0) return;
#if defined(__GNUC__) || defined(__clang__)
    // memset at full speed (the revision-6 hash wipes some hundred kilobytes per open); the empty
    // assembly that may read the memory keeps the compiler from dropping it as a dead store.
    std::memset(p, 0, n);
    __asm__ __volatile__("" : : "r"(p) : "memory");
#else
    volatile unsigned char* q = static_cast<volatile unsigned char*>(p);
    while (n--) *q++ = 0;
#endif
}

}  // namespace pdf
