/*
 * Implements Value's conversions and the heap side of Text. Each asX method goes through visit,
 * which reads the tag byte, rebuilds the stored kind from the payload bytes and calls the matching
 * lambda of an Overloaded set, so each conversion needs one overload per kind. Text is parsed with
 * a decimal comma and DD/MM/YYYY dates. Blank text and NULL give zero or the zero date, while a
 * kind that cannot convert, such as a date read as a number, throws ConversionError naming the
 * value's text.
 */
#include "db/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "common/DecimalText.h"
#include "common/TrimText.h"
#include "db/DbError.h"

namespace tce::db {

namespace {

// The message quotes the text as the caller passed it, blanks included.
[[noreturn]] void notConvertible(std::string_view text, const char* what) {
    throw ConversionError("'" + std::string(text) + "' is not a valid " + what);
}

// The zero date (30 December 1899), which a NULL date field reads as.
const Date ZeroDate = *Date::make(1899, 12, 30);

// Guards the cast: NaN, infinity or a magnitude at or beyond 9.2e18 would fall outside int64.
// llround rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3.
std::int64_t roundHalfAway(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) {
        throw ConversionError("numeric value out of range");
    }
    return static_cast<std::int64_t>(std::llround(value));
}

std::int64_t integerFromText(std::string_view text) {
    std::string_view digits = trimBlanksView(text);
    // Blank text reads as 0, like an empty field.
    if (digits.empty()) return 0;
    // from_chars accepts a leading '-' but not '+', so a plus is dropped first.
    if (digits.front() == '+') digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing characters such as "12a" and values beyond int64 both fail.
    if (error != std::errc() || end != digits.data() + digits.size()) notConvertible(text, "integer value");
    return value;
}

double doubleFromText(std::string_view text) {
    std::string number(trimBlanksView(text));
    if (number.empty()) return 0.0;
    for (char& c : number) {
        // The decimal comma becomes a point for from_chars, so "1,5" gives 1.5; with a thousands
        // point "1.234,5" becomes "1.234.5" and fails.
        if (c == ',') c = '.';
    }
    const char* begin = number.data() + (number.front() == '+' ? 1 : 0);
    double value = 0.0;
    const auto [end, error] = std::from_chars(begin, number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) {
        notConvertible(text, "floating point value");
    }
    return value;
}

std::string textOfMoney(Money money) {
    std::string text = money.toString();  // "1234,5600"
    while (text.back() == '0') text.pop_back();
    if (text.back() == ',') text.pop_back();
    return text;
}

std::string textOfDouble(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // If to_chars fails the text is empty.
    std::string text(buffer, error == std::errc() ? end : buffer);
    for (char& c : text) {
        if (c == '.') c = ',';
    }
    return text;
}

std::string textOfTimestamp(const Timestamp& ts) {
    // fractionsOfDay counts 1/10000 s; whole seconds are kept and the rest dropped, so 452000000
    // gives 45200 s, " 12:33:20".
    const int seconds = ts.fractionsOfDay / 10000;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return ts.date.toDMY() + buffer;
}

// Merges one lambda per kind into a single callable for visit.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

std::int64_t scaledIntegerFromText(std::string_view text, int decimals) {
    const ScaledDecimal number = parseScaledDecimal(text, decimals);
    switch (number.status) {
    case DecimalTextStatus::Ok: return number.scaled;
    // Blank text gives 0, as in the other number parses.
    case DecimalTextStatus::Blank: return 0;
    case DecimalTextStatus::OutOfRange: throw ConversionError("numeric value out of range");
    case DecimalTextStatus::NotANumber: break;
    }
    // Reached only for NotANumber.
    notConvertible(text, "floating point value");
}

// Value reuses the last byte of Text as its tag, so both must stay 16 bytes.
static_assert(sizeof(Text) == 16);
static_assert(sizeof(Value) == 16);

template <class F> decltype(auto) Value::visit(F&& f) const {
    switch (tag()) {
    case NullTag: return f(std::monostate());
    case IntegerTag: return f(payload<std::int64_t>());
    // Money is stored as its scaled integer and rebuilt here.
    case MoneyTag: return f(Money::fromScaled(payload<std::int64_t>()));
    case DateTag: return f(payload<Date>());
    case TimestampTag: return f(asTimestamp());
    case DoubleTag: return f(payload<double>());
    // Any tag below NullTag is a text: its last byte holds either the inline size (0..15) or
    // HeapTag.
    default: return f(text_);
    }
}

bool Value::operator==(const Value& other) const {
    // Texts compare by content; a text never equals a value of another kind, so "5" differs from
    // 5.
    if (isText() || other.isText()) return isText() && other.isText() && text_.view() == other.text_.view();
    if (tag() != other.tag()) return false;
    switch (tag()) {
    case NullTag: return true;
    case DoubleTag: return payload<double>() == other.payload<double>();
    case DateTag: return payload<Date>() == other.payload<Date>();
    case TimestampTag: return asTimestamp() == other.asTimestamp();
    // Integer and money share the int64 payload; the tag check above keeps them apart.
    default: return payload<std::int64_t>() == other.payload<std::int64_t>();  // integer, money
    }
}

void Text::assign(std::string_view text) {
    // Up to 15 bytes are stored inline with the size in the tag byte; "abc" leaves 3 there.
    if (text.size() <= InlineCapacity) {
        std::memcpy(bytes_, text.data(), text.size());
        bytes_[Tag] = static_cast<char>(text.size());
        return;
    }
    // The heap size is kept in 32 bits, so a longer text is refused before allocating.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("text too long for a value");
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    const auto size = static_cast<std::uint32_t>(text.size());
    // Heap layout: the pointer in the first bytes, the 32-bit size right after it, the tag byte
    // last.
    std::memcpy(bytes_, &data, sizeof data);
    std::memcpy(bytes_ + sizeof data, &size, sizeof size);
    bytes_[Tag] = HeapTag;
}

std::int64_t Value::asInteger() const {
    return visit(Overloaded{
        [](std::monostate) -> std::int64_t { return 0; },
        [](std::int64_t v) { return v; },
        [](Money v) {
            // Half a unit is added or subtracted before the truncating division, so 2.5 gives 3
            // and -2.5 gives -3.
            const std::int64_t half = Money::Scale / 2;
            const std::int64_t s = v.scaled();
            return (s >= 0 ? s + half : s - half) / Money::Scale;
        },
        [](Date v) -> std::int64_t { notConvertible(v.toDMY(), "integer value"); },
        [](const Timestamp& v) -> std::int64_t { notConvertible(textOfTimestamp(v), "integer value"); },
        [](double v) { return roundHalfAway(v); },
        [](const Text& v) { return integerFromText(v.view()); },
    });
}

Money Value::asMoney() const {
    return visit(Overloaded{
        [](std::monostate) { return Money(); },
        [](std::int64_t v) {
            // Checks that multiplying by Scale stays within int64 by dividing the limits instead.
            if (v > std::numeric_limits<std::int64_t>::max() / Money::Scale ||
                v < std::numeric_limits<std::int64_t>::min() / Money::Scale) {
                throw ConversionError("numeric value out of range");
            }
            return Money::fromUnits(v);
        },
        [](Money v) { return v; },
        [](Date v) -> Money { notConvertible(v.toDMY(), "floating point value"); },
        [](const Timestamp& v) -> Money { notConvertible(textOfTimestamp(v), "floating point value"); },
        [](double v) { return Money::fromScaled(roundHalfAway(v * Money::Scale)); },
        [](const Text& text) {
            const std::string_view v = text.view();
            // Blank text is zero money; any other text must pass Money::parse.
            if (trimBlanksView(v).empty()) return Money();
            const auto money = Money::parse(v);
            if (!money) notConvertible(v, "floating point value");
            return *money;
        },
    });
}

Date Value::asDate() const {
    return visit(Overloaded{
        [](std::monostate) { return ZeroDate; },
        [](std::int64_t v) -> Date { notConvertible(std::to_string(v), "date"); },
        [](Money v) -> Date { notConvertible(textOfMoney(v), "date"); },
        [](Date v) { return v; },
        [](const Timestamp& v) { return v.date; },
        [](double v) -> Date { notConvertible(textOfDouble(v), "date"); },
        [](const Text& text) {
            const std::string_view v = text.view();
            if (trimBlanksView(v).empty()) return ZeroDate;
            const auto date = Date::parseDMY(trimBlanksView(v));
            if (!date) notConvertible(v, "date");
            return *date;
        },
    });
}

Timestamp Value::asTimestamp() const {
    if (isTimestamp()) {
        const auto packed = payload<PackedTimestamp>();
        return Timestamp{Date::fromFirebirdDayNumber(packed.dayNumber), packed.fractionsOfDay};
    }
    // Other kinds go through asDate: a date reads as its midnight, and a number throws as a date
    // would.
    if (!isText()) return Timestamp{asDate(), 0};
    const std::string_view original = text_.view();
    const std::string_view text = trimBlanksView(original);
    if (text.empty()) return Timestamp{ZeroDate, 0};
    // The date ends at the first blank; what follows is the time.
    const auto blank = text.find(' ');
    const auto date = Date::parseDMY(text.substr(0, blank));
    if (!date) notConvertible(original, "date and time");
    if (blank == std::string_view::npos) return Timestamp{*date, 0};
    const std::string time(trimBlanksView(text.substr(blank + 1)));
    int h = 0, m = 0, s = 0;
    // Seconds may be missing: "14:30" gives 2 parts and leaves s at 0. Fewer than two parts, or a
    // field out of range, throws.
    const int parts = std::sscanf(time.c_str(), "%d:%d:%d", &h, &m, &s);
    if (parts < 2 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) notConvertible(original, "date and time");
    // Example: 14:30 is 52200 s, stored as 522000000 ten-thousandths.
    return Timestamp{*date, ((h * 60 + m) * 60 + s) * 10000};
}

std::string Value::asText() const {
    return visit(Overloaded{
        [](std::monostate) { return std::string(); },
        [](std::int64_t v) { return std::to_string(v); },
        [](Money v) { return textOfMoney(v); },
        [](Date v) { return v.toDMY(); },
        [](const Timestamp& v) { return textOfTimestamp(v); },
        [](double v) { return textOfDouble(v); },
        [](const Text& v) { return v.str(); },
    });
}

double Value::asDouble() const {
    return visit(Overloaded{
        [](std::monostate) { return 0.0; },
        [](std::int64_t v) { return static_cast<double>(v); },
        [](Money v) { return static_cast<double>(v.scaled()) / Money::Scale; },
        [](Date v) -> double { notConvertible(v.toDMY(), "floating point value"); },
        [](const Timestamp& v) -> double { notConvertible(textOfTimestamp(v), "floating point value"); },
        [](double v) { return v; },
        [](const Text& v) { return doubleFromText(v.view()); },
    });
}

} // namespace tce::db
