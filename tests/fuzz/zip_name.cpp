// Fuzz target: the remittance ZIP's name rule (NomeDoZIP, MesDoZIP, AnoDoZIP) and the folder it
// gives (NomeDePastaSeguro, PastaDaIncorporacao), on the path the user types.
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/janela/ControladorIncorporacao.h"
#include "engine/zip/ExtracaoZip.h"

using namespace tce;

namespace {

bool SoDigitos(std::string_view texto) {
    return texto.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

FUZZ_ENTRY {
    const std::string_view caminho(reinterpret_cast<const char*>(dados), tamanho);
    const std::string nome = ControladorIncorporacao::NomeDoZIP(caminho);
    FUZZ_CHECK(nome.find_first_of("/\\") == std::string::npos);
    FUZZ_CHECK(nome.size() <= caminho.size());

    const std::string mes = ControladorIncorporacao::MesDoZIP(nome);
    const std::string ano = ControladorIncorporacao::AnoDoZIP(nome);
    FUZZ_CHECK(mes.size() <= 2 && SoDigitos(mes));
    FUZZ_CHECK(ano.size() <= 4 && SoDigitos(ano));
    FUZZ_CHECK(ano.empty() || mes.size() == 2);

    // A name that passes as a folder name gives a folder directly below INCORPORACAO.
    if (NomeDePastaSeguro(nome)) {
        const std::filesystem::path pasta =
            std::filesystem::path(ControladorIncorporacao::PastaDaIncorporacao("/dados/ARQ2019/", nome))
                .lexically_normal();
        FUZZ_CHECK(pasta.parent_path().parent_path() == "/dados/ARQ2019/INCORPORACAO");
        FUZZ_CHECK(pasta.parent_path().filename() == nome);
    }
    return 0;
}
