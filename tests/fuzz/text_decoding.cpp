// Fuzz target: the text of a file's bytes (decodeTextBytes) and the Windows-1252 conversions.
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "common/TextDecoding.h"
#include "common/TextEncoding.h"

using namespace tce;

namespace {

// True when the text is well-formed UTF-8 (no surrogates, nothing above U+10FFFF, shortest form).
bool Utf8Valido(std::string_view texto) {
    for (std::size_t i = 0; i < texto.size();) {
        const auto c = static_cast<unsigned char>(texto[i]);
        std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > texto.size())
            return false;
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (std::size_t k = 1; k < n; ++k) {
            const auto seguinte = static_cast<unsigned char>(texto[i + k]);
            if ((seguinte & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (seguinte & 0x3F);
        }
        static constexpr char32_t Minimo[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < Minimo[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

} // namespace

FUZZ_ENTRY {
    const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);

    // Without a UTF-8 byte-order mark the result is always well-formed UTF-8 (a file that claims
    // UTF-8 keeps its bytes as they are).
    const std::string texto = decodeTextBytes(bytes);
    if (!bytes.starts_with("\xEF\xBB\xBF"))
        FUZZ_CHECK(Utf8Valido(texto));

    // Every Windows-1252 byte comes back from its UTF-8 form.
    const std::string utf8 = win1252ToUtf8(bytes);
    FUZZ_CHECK(Utf8Valido(utf8));
    FUZZ_CHECK(utf8ToWin1252(utf8) == bytes);

    // Any bytes read as UTF-8 give at most one Windows-1252 byte each.
    FUZZ_CHECK(utf8ToWin1252(bytes).size() <= bytes.size());
    FUZZ_CHECK(isAscii(bytes) == (win1252ToUtf8(bytes) == bytes));
    return 0;
}
