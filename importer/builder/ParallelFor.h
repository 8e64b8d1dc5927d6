#pragma once

#include <cstdint>

namespace MaxSbmImport {

// Below this many elements a loop runs on the calling thread alone: waking
// the team would cost more than the copy (a file of many small meshes).
inline constexpr std::int64_t kParallelMinimum = 16384;

// Runs body(k) for k = 0 .. count - 1 as one OpenMP loop with the static
// schedule: each thread of the default team takes one contiguous block. A
// count below 1 runs nothing. The body must only write elements of its own
// index.
template <class Body>
void ParallelFor(std::int64_t count, const Body& body) {
#pragma omp parallel for schedule(static) if (count >= kParallelMinimum)
    for (std::int64_t k = 0; k < count; ++k) body(k);
}

} // namespace MaxSbmImport
