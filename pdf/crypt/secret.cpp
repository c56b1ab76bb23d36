#include "crypt/secret.h"

#include <atomic>

namespace pdf {

void wipeBytes(void* p, std::size_t n) noexcept {
    volatile unsigned char* q = static_cast<volatile unsigned char*>(p);
    while (n--) *q++ = 0;
    // Keeps the writes ordered before the free that usually follows.
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace pdf
