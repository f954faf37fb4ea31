// Sums of numbers from outside, worked out in 64 bits and kept only when they fit an int.
#include "kelm_script_helper.h"

#include <climits>

namespace {

std::optional<int> fitting(long long exact) {
    if (exact < INT_MIN || exact > INT_MAX) return std::nullopt;
    return static_cast<int>(exact);
}

}  // namespace

std::optional<int> boundedSum(int a, int b) { return fitting(static_cast<long long>(a) + b); }

std::optional<int> boundedDifference(int a, int b) { return fitting(static_cast<long long>(a) - b); }
