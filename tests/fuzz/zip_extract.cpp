// Fuzz target: extraction of a ZIP's bytes (DescompactarZip) into a folder two levels below a
// temporary root, with a limit of 1 MiB.
//
// Properties: nothing is ever written outside the target folder; a refused ZIP leaves the root
// exactly as before (the folders the extraction made are gone); an extracted one never holds
// more than the limit, nor a link.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "engine/zip/ExtracaoZip.h"

using namespace tce;
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t Limite = std::uint64_t{1} << 20;

// A temporary root of this process, removed when it ends.
struct Raiz {
    fs::path caminho;
    Raiz() {
        std::string modelo = (fs::temp_directory_path() / "tce-fuzz-zip-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(modelo.data()) != nullptr);
        caminho = modelo;
    }
    ~Raiz() {
        std::error_code ignorado;
        fs::remove_all(caminho, ignorado);
    }
};

} // namespace

FUZZ_ENTRY {
    static const Raiz raiz;
    const fs::path zip = raiz.caminho / "remessa.zip";
    const fs::path acima = raiz.caminho / "INCORPORACAO";
    const fs::path destino = acima / "REMESSA";
    std::ofstream(zip, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(dados),
                                                                  static_cast<std::streamsize>(tamanho));

    bool extraido = false;
    try {
        DescompactarZip(zip.string(), destino, {}, Limite);
        extraido = true;
    } catch (const ErroExtracaoZip&) {
    }

    for (const auto& item : fs::directory_iterator(raiz.caminho))
        FUZZ_CHECK(item.path() == zip || (extraido && item.path() == acima));
    if (extraido) {
        for (const auto& item : fs::directory_iterator(acima))
            FUZZ_CHECK(item.path() == destino);
        std::uintmax_t total = 0;
        for (const auto& item : fs::recursive_directory_iterator(destino)) {
            FUZZ_CHECK(!item.is_symlink());
            if (item.is_regular_file())
                total += item.file_size();
        }
        FUZZ_CHECK(total <= Limite);
    }
    fs::remove_all(acima);
    return 0;
}
