/*
 * Reads a decimal number text into a 64-bit integer scaled to a fixed count of decimals. Every
 * digit goes through appendDigit, so a value that would not fit gives OutOfRange instead of
 * wrapping.
 */
#include "common/DecimalText.h"

#include <limits>

#include "common/TrimText.h"

namespace tce {

namespace {

// value * 10 + digit, or false when it would not fit in 64 bits.
bool appendDigit(std::int64_t& value, int digit) {
    // The bound is tested before the multiplication, so the test itself cannot overflow.
    if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return false;
    value = value * 10 + digit;
    return true;
}

} // namespace

ScaledDecimal parseScaledDecimal(std::string_view text, int decimals) {
    std::string_view number = trimBlanksView(text);
    if (number.empty()) return {0, DecimalTextStatus::Blank};
    const bool negative = number.front() == '-';
    if (number.front() == '-' || number.front() == '+') number.remove_prefix(1);
    // "1.234,56" is refused: once a comma is present, the point is neither the separator nor a
    // digit.
    const char separator = number.find(',') != std::string_view::npos ? ',' : '.';

    std::int64_t scaled = 0;
    int taken = 0;          // decimals taken into `scaled`
    int firstDropped = -1;  // the first decimal beyond them, which rounds
    bool droppedNonZero = false;
    bool seenSeparator = false;
    bool anyDigit = false;
    for (char c : number) {
        if (c == separator && !seenSeparator) {
            seenSeparator = true;
            continue;
        }
        if (c < '0' || c > '9') return {0, DecimalTextStatus::NotANumber};
        anyDigit = true;
        if (!seenSeparator || taken < decimals) {
            if (!appendDigit(scaled, c - '0')) return {0, DecimalTextStatus::OutOfRange};
            taken += seenSeparator ? 1 : 0;
        } else {
            // Only the first dropped decimal decides the rounding: "1,005" with 2 decimals takes
            // 100, drops 5 and gives 101; "1,0049" gives 100 with rounded set.
            if (firstDropped < 0) firstDropped = c - '0';
            droppedNonZero = droppedNonZero || c != '0';
        }
    }
    if (!anyDigit) return {0, DecimalTextStatus::NotANumber};
    for (; taken < decimals; ++taken)
        if (!appendDigit(scaled, 0)) return {0, DecimalTextStatus::OutOfRange};
    if (firstDropped >= 5) {
        if (scaled == std::numeric_limits<std::int64_t>::max()) return {0, DecimalTextStatus::OutOfRange};
        ++scaled;
    }
    // The sign is applied after rounding, which makes the rounding half away from zero: "-1,005"
    // gives -101.
    return {negative ? -scaled : scaled, DecimalTextStatus::Ok, droppedNonZero};
}

} // namespace tce
