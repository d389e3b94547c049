/*
 * Converts calendar dates between day-month-year triples, text and Firebird day numbers. The
 * parsers funnel into make, which checks the year range and the month's length. Day numbers pass
 * through a count of days from 1970-01-01, shifted by the Firebird epoch offset. The text forms
 * are fixed-width with zero padding.
 */
#include "common/Date.h"

#include <cstdio>

namespace tce {

namespace {

// Days from 1970-01-01 for a civil date (H. Hinnant's algorithm).
long daysFromCivil(int y, int m, int d) {
    // Counting years from March puts 29 February at the end of a year: January and February belong
    // to the year before, so 2020-02-29 is reckoned in year 2019.
    y -= m <= 2;
    // An era is 400 Gregorian years, 146097 days; subtracting 399 makes the division round down
    // for negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: (153 * month index + 2) / 5 is the count of days before that
    // month, e.g. April (index 1) gives 155 / 5 = 31, the length of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void civilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe) + static_cast<int>(era) * 400 + (m <= 2);
}

constexpr long FirebirdEpochFromUnix = 40587; // 1858-11-17 .. 1970-01-01

// No day, month or year of a date is larger; a larger digit run is refused before it can grow.
constexpr int LargestDatePart = 9999;

// The value of a run of decimal digits (leading zeros allowed); nothing for an empty run, a
// character that is not a digit, or a value above LargestDatePart.
std::optional<int> parseDigits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long run of leading zeros such as "0000012" still passes,
        // while "10000" stops at its fifth digit before int could overflow.
        if (value > LargestDatePart) return std::nullopt;
    }
    return value;
}

} // namespace

bool Date::isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Date::daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

std::optional<Date> Date::make(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return Date(year, month, day);
}

std::optional<Date> Date::parseDMY(std::string_view text) {
    const auto first = text.find_first_of("/.");
    if (first == std::string_view::npos) return std::nullopt;
    // The second separator must be the same character as the first: "01/02.2019" gives nothing.
    const auto second = text.find(text[first], first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto day = parseDigits(text.substr(0, first));
    const auto month = parseDigits(text.substr(first + 1, second - first - 1));
    const auto year = parseDigits(text.substr(second + 1));
    if (!day || !month || !year) return std::nullopt;
    return make(*year, *month, *day);
}

std::optional<Date> Date::parseDDMMYYYY(std::string_view digits) {
    if (digits.size() != 8) return std::nullopt;
    const auto day = parseDigits(digits.substr(0, 2));
    const auto month = parseDigits(digits.substr(2, 2));
    const auto year = parseDigits(digits.substr(4, 4));
    if (!day || !month || !year) return std::nullopt;
    return make(*year, *month, *day);
}

int Date::firebirdDayNumber() const {
    // 1970-01-01 gives 0 + 40587 = 40587; 1858-11-17 gives 0.
    return static_cast<int>(daysFromCivil(year_, month_, day_) + FirebirdEpochFromUnix);
}

Date Date::fromFirebirdDayNumber(int dayNumber) {
    int y = 0, m = 0, d = 0;
    // There is no range check here: a day number whose year falls outside 1..9999 still gives a
    // Date, unlike make.
    civilFromDays(static_cast<long>(dayNumber) - FirebirdEpochFromUnix, y, m, d);
    return Date(y, m, d);
}

std::string Date::toDMY() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", day_, month_, year_);
    return buffer;
}

std::string Date::toDottedDMY() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", day_, month_, year_);
    return buffer;
}

std::string Date::toIso() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year_, month_, day_);
    return buffer;
}

} // namespace tce
