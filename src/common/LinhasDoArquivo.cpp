/*
 * Loads a whole file, decodes it to UTF-8 and cuts it into lines, calling an optional callback
 * between steps. LerBytes reads the raw bytes in 64 KiB blocks, decodeTextBytes chooses the
 * encoding and converts, and DividirLinhas splits on CR, LF or CR LF. The callback runs after each
 * block read, between decoded blocks and every 8192 lines, and anything it throws leaves the load
 * unfinished.
 */
#include "common/LinhasDoArquivo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "common/TextDecoding.h"

namespace tce {

namespace {

// Lines split between two callback calls, so a cancel check runs often without costing a call per
// line.
constexpr std::size_t LinhasPorPasso = 8192;

void DarPasso(const std::function<void()>& aCadaPasso) {
    if (aCadaPasso)
        aCadaPasso();
}

std::string LerBytes(const std::string& arquivo, const std::function<void()>& aCadaPasso) {
    // The FILE is closed on every way out, including an exception thrown by the callback.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(arquivo.c_str(), "rb"), std::fclose);
    if (!in)
        throw std::runtime_error(std::strerror(errno));
    std::string bytes;
    std::error_code erro;
    // The size is used only to size the buffer ahead; if it cannot be read, the loop still reads
    // to the end.
    if (const auto tamanho = std::filesystem::file_size(arquivo, erro); !erro)
        bytes.reserve(static_cast<std::size_t>(tamanho));
    // One 64 KiB block per read; the callback runs once per block.
    char bloco[1 << 16];
    std::size_t lidos = 0;
    while ((lidos = std::fread(bloco, 1, sizeof bloco, in.get())) > 0) {
        bytes.append(bloco, lidos);
        DarPasso(aCadaPasso);
    }
    // fread returns 0 both at end of file and on a read error, so ferror tells them apart.
    if (std::ferror(in.get()))
        throw std::runtime_error(std::strerror(errno));
    return bytes;
}

std::vector<std::string> DividirLinhas(const std::string& texto, const std::function<void()>& aCadaPasso) {
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\r' && texto[i] != '\n')
            continue;
        linhas.push_back(texto.substr(inicio, i - inicio));
        if (linhas.size() % LinhasPorPasso == 0)
            DarPasso(aCadaPasso);
        // A CR directly followed by LF is one break, so the LF is skipped: "a\r\nb" gives "a","b",
        // while "a\n\nb" gives "a","","b".
        if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    // Text that ends in a break adds no empty last line.
    if (inicio < texto.size())
        linhas.push_back(texto.substr(inicio));
    return linhas;
}

} // namespace

bool ArquivoExiste(const std::string& arquivo) {
    std::error_code erro;
    // The error_code overload keeps a missing or unreadable path from throwing; it just gives
    // false.
    return std::filesystem::is_regular_file(arquivo, erro);
}

// Without a callback the one-pass decoder is chosen; with one, the block decoder runs the callback
// between blocks.
std::vector<std::string> LinhasDoArquivo(const std::string& arquivo, const std::function<void()>& aCadaPasso) {
    // One copy of the text at a time: the bytes are gone before the lines are cut.
    std::string texto = aCadaPasso ? decodeTextBytes(LerBytes(arquivo, aCadaPasso), aCadaPasso)
                                   : decodeTextBytes(LerBytes(arquivo, aCadaPasso));
    return DividirLinhas(texto, aCadaPasso);
}

} // namespace tce
