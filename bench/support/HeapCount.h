#pragma once

#include <cstddef>

// A benchmark that links HeapCount.cpp counts every byte it holds through
// operator new, over-aligned or not: the bytes live now, and the most that
// were live at once since the last ResetPeak. Safe from any thread.
namespace HeapCount {

std::size_t Live() noexcept;
std::size_t Peak() noexcept;

// Starts a new peak from what is live now.
void ResetPeak() noexcept;

} // namespace HeapCount
