#pragma once
#include <cstdint>
#include <cstring>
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

// An immutable UTF-8 text in 16 bytes: up to 15 bytes live inside the object, a longer text
// in one heap block. Keeps a Value at 24 bytes (a std::string would make it 40), which matters
// for the tens of thousands of rows a cached table holds.
class alignas(8) Text {
public:
    Text() noexcept { bytes_[Tag] = 0; }
    explicit Text(std::string_view text) { assign(text); }
    Text(const Text& other) { assign(other.view()); }
    Text(Text&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.bytes_[Tag] = 0;
    }
    Text& operator=(const Text& other) {
        if (this != &other) {
            Text copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Text& operator=(Text&& other) noexcept {
        if (this != &other) {
            release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.bytes_[Tag] = 0;
        }
        return *this;
    }
    ~Text() { release(); }

    std::string_view view() const noexcept {
        if (!onHeap()) return {bytes_, static_cast<std::size_t>(bytes_[Tag])};
        return {heapData(), heapSize()};
    }
    std::string str() const { return std::string(view()); }
    bool operator==(const Text& other) const noexcept { return view() == other.view(); }

private:
    static constexpr std::size_t Tag = 15;          // inline: the size (0..15); 0x7F: on the heap
    static constexpr char HeapTag = 0x7F;
    static constexpr std::size_t InlineCapacity = 15;

    bool onHeap() const noexcept { return bytes_[Tag] == HeapTag; }
    char* heapData() const noexcept {
        char* data;
        std::memcpy(&data, bytes_, sizeof data);
        return data;
    }
    std::size_t heapSize() const noexcept {
        std::uint32_t size;
        std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
        return size;
    }
    void assign(std::string_view text);
    void release() noexcept {
        if (onHeap()) delete[] heapData();
        bytes_[Tag] = 0;
    }

    char bytes_[16];
};

// One value of a parameter or a column. Integers of every width are held as int64;
// NUMERIC/DECIMAL columns with a scale of up to four as Money; larger scales and
// floating columns as double; CHAR/VARCHAR/BLOB text as UTF-8 text.
class Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, Money, Date, Timestamp, double, Text>;

    Value() = default;                       // NULL
    Value(std::int64_t v) : v_(v) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(Money v) : v_(v) {}
    Value(Date v) : v_(v) {}
    Value(Timestamp v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(const std::string& v) : v_(Text(v)) {}
    Value(std::string_view v) : v_(Text(v)) {}
    Value(const char* v) : v_(Text(v)) {}

    static Value null() { return Value(); }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isMoney() const { return std::holds_alternative<Money>(v_); }
    bool isDate() const { return std::holds_alternative<Date>(v_); }
    bool isTimestamp() const { return std::holds_alternative<Timestamp>(v_); }
    bool isDouble() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<Text>(v_); }
    // The text of a text value without a copy ("" for any other kind); valid while the value lives.
    std::string_view textView() const {
        const Text* text = std::get_if<Text>(&v_);
        return text ? text->view() : std::string_view();
    }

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
