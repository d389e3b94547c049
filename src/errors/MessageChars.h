#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tce::errors {

// An error message as a sequence of characters (code points), so that positions and lengths
// count characters, not UTF-8 bytes. Positions are counted from 1; 0 means "not found".
class MessageChars {
public:
    explicit MessageChars(std::string_view utf8);

    std::size_t length() const { return chars_.size(); }

    // Position of the first `needle` at or after `from`; 0 when absent.
    std::size_t pos(std::string_view asciiNeedle, std::size_t from = 1) const;
    // The same search with the text and the needle in upper case (ASCII letters only).
    std::size_t posAnyCase(std::string_view asciiNeedle, std::size_t from = 1) const;
    bool contains(std::string_view asciiNeedle) const { return pos(asciiNeedle) != 0; }
    bool containsAnyCase(std::string_view asciiNeedle) const { return posAnyCase(asciiNeedle) != 0; }

    // Up to `count` characters from position `index`, kept within the text: an index below 1
    // counts as 1, a count that runs past the end stops there, a count of 0 or less is empty.
    std::string copy(long long index, long long count) const;
    // From position `index` up to (not including) the first `stop` after it, or the end, at most
    // `maxCount` characters.
    std::string copyUntil(long long index, char32_t stop, long long maxCount = -1) const;

private:
    std::u32string chars_;
    std::u32string upper_;
};

} // namespace tce::errors
