/*
 * Converts Money to and from text: parsing hands the text to the shared decimal parser at four
 * decimals, and printing splits the scaled integer into units and a four-digit fraction.
 */
#include "common/Money.h"

#include "common/DecimalText.h"

namespace tce {

std::optional<Money> Money::parse(std::string_view text) {
    const ScaledDecimal number = parseScaledDecimal(text, 4);
    if (number.status != DecimalTextStatus::Ok) return std::nullopt;
    return fromScaled(number.scaled);
}

std::string Money::toString() const {
    const bool negative = scaled_ < 0;
    // The magnitude is taken in unsigned arithmetic so the most negative int64 negates without
    // overflow: scaled -12345 gives magnitude 12345 and "-1,2345".
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled_)
                                             : static_cast<std::uint64_t>(scaled_);
    std::string fraction = std::to_string(magnitude % Scale);
    // Left-pads the fraction to four digits: 50 becomes "0050", so 1,005 prints as "1,0050".
    fraction.insert(0, 4 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / Scale) + "," + fraction;
}

} // namespace tce
