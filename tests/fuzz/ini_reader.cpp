// Fuzz target: the configuration file reader (IniFile) on the bytes of a file.
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "common/CaixaAlta.h"
#include "common/TextDecoding.h"
#include "config/IniFile.h"

using namespace tce;

FUZZ_ENTRY {
    const std::string texto = decodeTextBytes(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
    const IniFile ini = IniFile::parse(texto);
    for (const char* chave : {"Servidor", "Caminho", "UsuarioBD", "SenhaBD", ""})
        FUZZ_CHECK(ini.has("TAVO", chave) || ini.read("TAVO", chave, "padrão") == "padrão");

    // A section added after the text is read whole, whatever came before it.
    if (EmCaixaAlta(texto).find("FUZZ_SECAO") == std::string::npos) {
        const IniFile comSecao = IniFile::parse(texto + "\n[Fuzz_Secao]\n Chave = \"valor = 1\" \n");
        FUZZ_CHECK(comSecao.read("FUZZ_SECAO", "chave") == "valor = 1");
    }
    return 0;
}
