// A small pool of threads for independent pieces of work.
#pragma once
#include <cstddef>
#include <functional>

namespace cli {

// Calls work(i) for every i below count, on at most `threads` threads at once (at least one);
// returns when all calls have. work must not throw.
void forEachParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

// The processors this process may use, at least one.
unsigned processorCount();

}  // namespace cli
