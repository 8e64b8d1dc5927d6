#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The median of a benchmark's per-iteration figures (the mean of the middle
// two for an even count), so that one run slowed by the rest of the machine
// does not move the reported figure; 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}
