#include "common/Money.h"

#include <cstdlib>

namespace tce {

std::optional<Money> Money::parse(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;

    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const char separator = text.find(',') != std::string_view::npos ? ',' : '.';

    std::int64_t units = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    bool seenSeparator = false;
    bool anyDigit = false;
    for (char c : text) {
        if (c == separator && !seenSeparator) {
            seenSeparator = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        anyDigit = true;
        const int digit = c - '0';
        if (!seenSeparator) {
            if (units > (INT64_MAX / Scale - 9) / 10) return std::nullopt;
            units = units * 10 + digit;
        } else if (fractionDigits < 4) {
            fraction = fraction * 10 + digit;
            ++fractionDigits;
        } else if (fractionDigits == 4) {
            roundUp = digit >= 5;
            ++fractionDigits;
        }
    }
    if (!anyDigit) return std::nullopt;
    for (int i = std::min(fractionDigits, 4); i < 4; ++i) fraction *= 10;
    std::int64_t scaled = units * Scale + fraction + (roundUp ? 1 : 0);
    return fromScaled(negative ? -scaled : scaled);
}

std::string Money::toString() const {
    const bool negative = scaled_ < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled_)
                                             : static_cast<std::uint64_t>(scaled_);
    std::string fraction = std::to_string(magnitude % Scale);
    fraction.insert(0, 4 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / Scale) + "," + fraction;
}

} // namespace tce
