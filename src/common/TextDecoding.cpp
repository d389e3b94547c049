/*
 * Turns file bytes into UTF-8, choosing the encoding from a byte-order mark. With a UTF-8 mark the
 * rest is copied; with UTF-16 in either byte order the units are converted one by one, pairing
 * surrogates; any other input goes through the Windows-1252 table. The callback overload cuts the
 * input into blocks of about 1 MiB with decodeInBlocks and runs the callback after each. Its
 * block-end rule for UTF-16 keeps each code unit and surrogate pair inside one block, so the
 * result matches the one-pass decode.
 */
#include "common/TextDecoding.h"

#include <algorithm>

#include "common/TextEncoding.h"

namespace tce {

namespace {

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    constexpr char32_t Replacement = 0xFFFD;
    // Reads the two bytes at i as one 16-bit unit in the chosen byte order.
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    // The condition stops before a lone last byte, which gets one replacement character after the
    // loop.
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate is joined with the next unit only when that unit is a low
            // surrogate: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
                // Consumes the low surrogate as well; the loop step then moves past both units.
                i += 2;
            } else {
                cp = Replacement;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            // A low surrogate with no high surrogate before it becomes U+FFFD.
            cp = Replacement;
        }
        appendUtf8(out, cp);
    }
    if (i < bytes.size())
        appendUtf8(out, Replacement);
    return out;
}

// Block size for the callback decoding; the UTF-16 path relies on it being even.
constexpr std::size_t Bloco = 1 << 20;

// Looks only at the high byte of the unit at i, which sits first in big-endian and second in
// little-endian; 0xD8 to 0xDB covers exactly the high surrogates.
bool isHighSurrogate(std::string_view bytes, std::size_t i, bool bigEndian) {
    const auto unitHigh = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
    return unitHigh >= 0xD8 && unitHigh <= 0xDB;
}

// Decodes `bytes` block by block; `decode` turns one block into UTF-8, `fim` gives where a block
// starting at `inicio` may end (never inside a character).
template <class Decode, class Fim>
std::string decodeInBlocks(std::string_view bytes, Decode decode, Fim fim, const std::function<void()>& aCadaBloco) {
    std::string out;
    out.reserve(bytes.size());
    // fim must return a point past inicio or the loop never ends; each pass decodes one block,
    // appends it and then runs the callback.
    for (std::size_t inicio = 0; inicio < bytes.size();) {
        const std::size_t ate = fim(inicio);
        out += decode(bytes.substr(inicio, ate - inicio));
        inicio = ate;
        aCadaBloco();
    }
    return out;
}

} // namespace

std::string decodeTextBytes(std::string_view bytes, const std::function<void()>& aCadaBloco) {
    // With a UTF-8 mark the text is only copied, so no blocks are made and the callback never
    // runs; without a callback the one-pass path is used as well.
    if (!aCadaBloco || bytes.starts_with("\xEF\xBB\xBF"))
        return decodeTextBytes(bytes);
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!utf16)
        return decodeInBlocks(
            bytes, [](std::string_view bloco) { return win1252ToUtf8(bloco); },
            [&](std::size_t inicio) { return std::min(bytes.size(), inicio + Bloco); }, aCadaBloco);
    const bool bigEndian = bytes.starts_with("\xFE\xFF");
    // The mark is dropped before blocking so that block ends fall on even offsets from the first
    // unit.
    const std::string_view unidades = bytes.substr(2);
    return decodeInBlocks(
        unidades, [&](std::string_view bloco) { return utf16ToUtf8(bloco, bigEndian); },
        [&](std::size_t inicio) {
            std::size_t ate = inicio + Bloco; // even: a block never splits a code unit
            if (ate >= unidades.size())
                return unidades.size();
            // When the last unit of a block is a high surrogate, the block ends two bytes earlier
            // and the pair goes whole into the next block.
            if (isHighSurrogate(unidades, ate - 2, bigEndian))
                ate -= 2; // nor a surrogate pair
            return ate;
        },
        aCadaBloco);
}

std::string decodeTextBytes(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE"))
        return utf16ToUtf8(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return utf16ToUtf8(bytes.substr(2), true);
    return win1252ToUtf8(bytes);
}

} // namespace tce
