#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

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
// in one heap block. The last byte tells which (0..15: the size inside; 0x7F: on the heap).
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
    friend class Value;  // keeps the other kinds of value in the same 16 bytes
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
//
// 16 bytes: a Text, whose last byte also tells the other kinds apart (their payload lies in
// the first bytes). The rows a cached table holds in memory are mostly values, so their size
// is what a large import costs in memory.
class Value {
public:
    Value() noexcept { setTag(NullTag); }    // NULL
    Value(std::int64_t v) noexcept { setPayload(IntegerTag, v); }
    Value(int v) noexcept : Value(static_cast<std::int64_t>(v)) {}
    Value(Money v) noexcept { setPayload(MoneyTag, v.scaled()); }
    Value(Date v) noexcept { setPayload(DateTag, v); }
    Value(Timestamp v) noexcept { setPayload(TimestampTag, PackedTimestamp{v.date.firebirdDayNumber(), v.fractionsOfDay}); }
    Value(double v) noexcept { setPayload(DoubleTag, v); }
    Value(const std::string& v) : text_(v) {}
    Value(std::string_view v) : text_(v) {}
    Value(const char* v) : text_(std::string_view(v)) {}

    Value(const Value& other) {
        if (other.isText()) text_ = other.text_;
        else std::memcpy(text_.bytes_, other.text_.bytes_, sizeof text_.bytes_);
    }
    Value(Value&& other) noexcept {
        std::memcpy(text_.bytes_, other.text_.bytes_, sizeof text_.bytes_);
        other.setTag(NullTag);
    }
    Value& operator=(const Value& other) {
        if (this != &other) *this = Value(other);
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            text_.release();
            std::memcpy(text_.bytes_, other.text_.bytes_, sizeof text_.bytes_);
            other.setTag(NullTag);
        }
        return *this;
    }
    ~Value() = default;  // the Text frees a text on the heap; the other kinds own nothing

    static Value null() { return Value(); }

    bool isNull() const { return tag() == NullTag; }
    bool isInteger() const { return tag() == IntegerTag; }
    bool isMoney() const { return tag() == MoneyTag; }
    bool isDate() const { return tag() == DateTag; }
    bool isTimestamp() const { return tag() == TimestampTag; }
    bool isDouble() const { return tag() == DoubleTag; }
    bool isText() const { return tag() < NullTag; }
    // The text of a text value without a copy ("" for any other kind); valid while the value lives.
    std::string_view textView() const { return isText() ? text_.view() : std::string_view(); }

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

    // Equal when of the same kind and equal there (an integer never equals the same money).
    bool operator==(const Value& other) const;

private:
    static constexpr unsigned char NullTag = 0x80, IntegerTag = 0x81, MoneyTag = 0x82, DateTag = 0x83,
                                   TimestampTag = 0x84, DoubleTag = 0x85;
    struct PackedTimestamp {
        std::int32_t dayNumber;
        std::int32_t fractionsOfDay;
    };

    unsigned char tag() const { return static_cast<unsigned char>(text_.bytes_[Text::Tag]); }
    void setTag(unsigned char tag) { text_.bytes_[Text::Tag] = static_cast<char>(tag); }
    template <class T> void setPayload(unsigned char tag, const T& payload) {
        static_assert(sizeof(T) < sizeof text_.bytes_ && std::is_trivially_copyable_v<T>);
        std::memcpy(text_.bytes_, &payload, sizeof payload);
        setTag(tag);
    }
    template <class T> T payload() const {
        T value;
        std::memcpy(&value, text_.bytes_, sizeof value);
        return value;
    }
    // Calls `f` with the value as its own type: std::monostate for NULL, std::int64_t, Money,
    // Date, Timestamp, double or const Text&.
    template <class F> decltype(auto) visit(F&& f) const;

    Text text_;
};

// A number text as a whole number scaled by 10^decimals ("1,005" with 2 decimals gives 101),
// rounded once, half away from zero, at the last of those decimals; Brazilian conventions as
// Money::parse (decimal comma, a "." only when there is no comma, blanks around ignored). Blank
// text gives 0; text that is no number, or a number beyond 64 bits, throws ConversionError.
std::int64_t scaledIntegerFromText(std::string_view text, int decimals);

// The values of a statement's positional parameters, in order.
using Params = std::vector<Value>;

} // namespace tce::db
