#pragma once
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace tce {

// A calendar date (proleptic Gregorian), without time of day.
class Date {
public:
    constexpr Date() = default;

    // Nothing when the triple is not a real date.
    static std::optional<Date> make(int year, int month, int day);
    // "DD/MM/YYYY" (the text form the product uses); also accepts "." as separator. Each part
    // is a run of digits; a part above 9999 is refused, never read modulo some width.
    static std::optional<Date> parseDMY(std::string_view text);
    // Eight digits DDMMYYYY, as in the remittance files.
    static std::optional<Date> parseDDMMYYYY(std::string_view digits);

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }

    // Days since 1858-11-17, the day number Firebird stores in a DATE.
    int firebirdDayNumber() const;
    static Date fromFirebirdDayNumber(int dayNumber);

    std::string toDMY() const;         // "DD/MM/YYYY"
    std::string toDottedDMY() const;   // "DD.MM.YYYY"
    std::string toIso() const;         // "YYYY-MM-DD"

    constexpr auto operator<=>(const Date&) const = default;

private:
    constexpr Date(int y, int m, int d) : year_(y), month_(m), day_(d) {}
    int year_ = 1900;
    int month_ = 1;
    int day_ = 1;
};

} // namespace tce
