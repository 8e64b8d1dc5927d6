#pragma once

#include "MaxTypes.h"

// A range of scene time [start, end]. The host's values never change over
// time, so every validity it reports is FOREVER.
class Interval {
public:
    constexpr Interval() = default;  // empty (NEVER)
    constexpr Interval(TimeValue start, TimeValue end) : start_(start), end_(end) {}
    constexpr TimeValue Start() const { return start_; }
    constexpr TimeValue End() const { return end_; }
    constexpr bool Empty() const { return start_ > end_; }
    constexpr bool InInterval(TimeValue t) const { return start_ <= t && t <= end_; }
    friend constexpr bool operator==(const Interval&, const Interval&) = default;

private:
    TimeValue start_ = 1;
    TimeValue end_ = 0;
};

constexpr TimeValue TIME_NegInfinity = -0x7FFFFFFF - 1;
constexpr TimeValue TIME_PosInfinity = 0x7FFFFFFF;
inline constexpr Interval FOREVER(TIME_NegInfinity, TIME_PosInfinity);
inline constexpr Interval NEVER(1, 0);
