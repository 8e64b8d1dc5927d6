/*
 * Formats floats as their shortest exact text and derives doubles by parsing that text.
 */
#include "common/NumberText.h"

#include <charconv>
#include <cmath>

namespace sbm_tool {

std::string NumberText(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

double JsonNumber(float value) {
    const std::string text = NumberText(value);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    // NaN and infinities are widened directly, not taken from the text.
    return std::isfinite(value) ? result : static_cast<double>(value);
}

} // namespace sbm_tool
