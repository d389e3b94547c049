/*
 * Decodes UTF-8 text into code points once and keeps an ASCII-uppercased copy beside it, so that
 * searches and slices count characters from 1. decode turns each bad lead byte, truncated sequence
 * or bad continuation into one U+FFFD and then moves on a single byte, so the scan always
 * advances. pos searches the decoded text and posAnyCase searches the uppercase copy with an
 * uppercased needle. copy and copyUntil write the chosen code points back to UTF-8 through
 * appendUtf8.
 */
#include "errors/MessageChars.h"

#include <algorithm>

#include "common/TextEncoding.h"

namespace tce::errors {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the UTF-8 sequence that `lead` starts; 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead) {
    // The masks match the UTF-8 lead forms: 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives
    // 4. A continuation byte (10xxxxxx) or a byte of 0xF8 and above gives 0.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = sequenceLength(lead);
        // A byte that starts no sequence, or a sequence that runs past the end, becomes one
        // U+FFFD, and the scan resumes at the next byte.
        if (n == 0 || i + n > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // 0x7F >> n keeps the lead's payload bits: 0x1F for n=2, 0x0F for n=3 and 0x07 for n=4.
        // For example, "é" is C3 A9: 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t c = n == 1 ? lead : (lead & (0x7F >> n));
        bool valid = true;
        for (std::size_t k = 1; k < n; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        // Only the lead byte is replaced here; the bytes after it are read again as leads, and
        // each bad one gives its own U+FFFD.
        if (!valid) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += n;
    }
    return out;
}

// Only a-z change, so accented letters keep their case and posAnyCase does not match "é" with "É".
char32_t asciiUpper(char32_t c) { return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c; }

std::u32string widen(std::string_view ascii, bool upper) {
    std::u32string out;
    out.reserve(ascii.size());
    for (char c : ascii) {
        // Each needle byte becomes one code point. A non-ASCII byte becomes U+0080..U+00FF, which
        // does not equal the decoded form of a multi-byte character.
        const auto wide = static_cast<char32_t>(static_cast<unsigned char>(c));
        out.push_back(upper ? asciiUpper(wide) : wide);
    }
    return out;
}

std::size_t find(const std::u32string& text, const std::u32string& needle, std::size_t from) {
    // A `from` of 0 counts as 1. The 1-based start becomes a 0-based offset, and a hit at offset 4
    // is returned as position 5.
    if (from < 1) from = 1;
    const auto at = text.find(needle, from - 1);
    return at == std::u32string::npos ? 0 : at + 1;
}

} // namespace

// upper_ is built from chars_, so chars_ must stay declared before upper_.
MessageChars::MessageChars(std::string_view utf8) : chars_(decode(utf8)), upper_(chars_) {
    std::transform(upper_.begin(), upper_.end(), upper_.begin(), asciiUpper);
}

std::size_t MessageChars::pos(std::string_view asciiNeedle, std::size_t from) const {
    return find(chars_, widen(asciiNeedle, false), from);
}

std::size_t MessageChars::posAnyCase(std::string_view asciiNeedle, std::size_t from) const {
    return find(upper_, widen(asciiNeedle, true), from);
}

std::string MessageChars::copy(long long index, long long count) const {
    if (index < 1) index = 1;
    const auto size = static_cast<long long>(chars_.size());
    if (count <= 0 || index > size) return {};
    // For size 10, index 8 and count 5: end = min(10, 12) = 10, so characters 8 to 10 are copied.
    const long long end = std::min(size, index - 1 + count);
    std::string out;
    for (long long i = index - 1; i < end; ++i)
        appendUtf8(out, chars_[static_cast<std::size_t>(i)]);
    return out;
}

std::string MessageChars::copyUntil(long long index, char32_t stop, long long maxCount) const {
    if (index < 1) index = 1;
    const auto size = static_cast<long long>(chars_.size());
    // The scan starts at `index` itself, so a stop there gives an empty string, and a missing stop
    // runs to the end. For "ab:cd" with index 1 and ':', end is 2 and the result is "ab". A
    // negative maxCount means no limit.
    long long end = index - 1;
    while (end < size && chars_[static_cast<std::size_t>(end)] != stop)
        ++end;
    const long long count = end - (index - 1);
    return copy(index, maxCount < 0 ? count : std::min(count, maxCount));
}

} // namespace tce::errors
