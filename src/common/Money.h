#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tce {

// Fixed-point amount with four decimals (the currency type of the product database).
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromScaled(std::int64_t scaled) { Money m; m.scaled_ = scaled; return m; }
    static constexpr Money fromUnits(std::int64_t units) { return fromScaled(units * Scale); }

    // Parses Brazilian number text: optional sign, digits, optional decimal comma with up to
    // four decimals (more are rounded half away from zero). A "." is accepted as the decimal
    // separator only when the text has no comma. Blanks around the text are ignored.
    // Returns nothing for text that is not a number (empty text included).
    static std::optional<Money> parse(std::string_view text);

    constexpr std::int64_t scaled() const { return scaled_; }
    constexpr bool isZero() const { return scaled_ == 0; }

    // "1234,5600"-style text with four decimals and a decimal comma.
    std::string toString() const;

    constexpr Money operator-() const { return fromScaled(-scaled_); }
    constexpr Money operator+(Money o) const { return fromScaled(scaled_ + o.scaled_); }
    constexpr Money operator-(Money o) const { return fromScaled(scaled_ - o.scaled_); }
    constexpr Money& operator+=(Money o) { scaled_ += o.scaled_; return *this; }
    constexpr Money& operator-=(Money o) { scaled_ -= o.scaled_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    std::int64_t scaled_ = 0;
};

} // namespace tce
