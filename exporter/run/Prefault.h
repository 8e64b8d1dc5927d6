#pragma once

#include <cstddef>

namespace Quorvel_3dsmax_sbm_exporter {

// Maps in, in one call, the whole pages of a freshly sized block that is
// about to be written from start to end, instead of one page fault per page.
// Only a hint: contents are unchanged and a refusal is ignored.
void PrefaultForWriting(void* block, std::size_t bytes) noexcept;

} // namespace Quorvel_3dsmax_sbm_exporter
