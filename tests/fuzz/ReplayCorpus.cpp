// Runs a fuzz target's entry function once per file of its corpus, without libFuzzer: the seed
// corpus and every crash found so far become an ordinary test of the normal build.
//
//     replay_<target> <folder or file>...
//
// Fails when an input crashes (the entry function aborts) or when no input was found.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* dados, std::size_t tamanho);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Entradas(const fs::path& caminho) {
    std::vector<fs::path> arquivos;
    if (fs::is_directory(caminho)) {
        for (const auto& item : fs::recursive_directory_iterator(caminho))
            if (item.is_regular_file())
                arquivos.push_back(item.path());
        std::sort(arquivos.begin(), arquivos.end());
    } else if (fs::is_regular_file(caminho)) {
        arquivos.push_back(caminho);
    }
    return arquivos;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t executadas = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& arquivo : Entradas(argv[i])) {
            std::ifstream in(arquivo, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::fprintf(stderr, "%s\n", arquivo.c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            ++executadas;
        }
    }
    std::printf("%zu inputs replayed\n", executadas);
    return executadas > 0 ? 0 : 1;
}
