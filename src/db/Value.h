#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "common/Date.h"
#include "common/Money.h"

namespace tce::db {

// A date and a time of day (a Firebird TIMESTAMP), to the ten-thousandth of a second.
struct Timestamp {
    Date date;
    int fractionsOfDay = 0; // 1/10000 s since midnight
    auto operator<=>(const Timestamp&) const = default;
};

// One value of a parameter or a column. Integers of every width are held as int64;
// NUMERIC/DECIMAL columns with a scale of up to four as Money; larger scales and
// floating columns as double; CHAR/VARCHAR/BLOB text as UTF-8 text.
class Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, Money, Date, Timestamp, double, std::string>;

    Value() = default;                       // NULL
    Value(std::int64_t v) : v_(v) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(Money v) : v_(v) {}
    Value(Date v) : v_(v) {}
    Value(Timestamp v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v)) {}

    static Value null() { return Value(); }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isMoney() const { return std::holds_alternative<Money>(v_); }
    bool isDate() const { return std::holds_alternative<Date>(v_); }
    bool isTimestamp() const { return std::holds_alternative<Timestamp>(v_); }
    bool isDouble() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }

    // Conversions in the manner of a database field: NULL gives 0, an empty text or the zero
    // date 30/12/1899 (so does a blank text for a number or a date); text is parsed with
    // Brazilian conventions (decimal comma, "DD/MM/YYYY"); a text that does not convert throws
    // ConversionError. asInteger rounds money and doubles half away from zero. asText of NULL
    // is "", of an integer its decimal text, of money the shortest decimal-comma text ("12,5",
    // "3"), of a date "DD/MM/YYYY".
    std::int64_t asInteger() const;
    Money asMoney() const;
    Date asDate() const;
    // A date reads as its midnight; text as "DD/MM/YYYY" with an optional " HH:MM[:SS]".
    Timestamp asTimestamp() const;
    std::string asText() const;
    double asDouble() const;

    const Storage& storage() const { return v_; }
    bool operator==(const Value& other) const = default;

private:
    Storage v_;
};

} // namespace tce::db
