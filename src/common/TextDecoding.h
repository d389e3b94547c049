#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace tce {

// The UTF-8 text of a file's bytes: a byte-order mark (UTF-8, UTF-16 LE or BE) is honoured and
// removed; without one the bytes are Windows-1252. An unpaired UTF-16 surrogate or an odd last
// byte becomes U+FFFD.
std::string decodeTextBytes(std::string_view bytes);

// The same text, decoded a block (about 1 MiB) at a time with `aCadaBloco` run after each block, so
// a large file's decoding can let other work through; what it throws stops the decoding.
std::string decodeTextBytes(std::string_view bytes, const std::function<void()>& aCadaBloco);

} // namespace tce
