#include "config/StatusConexao.h"

#include "config/BibliotecaCliente.h"
#include "config/CaminhoDB.h"
#include "config/CredenciaisBD.h"
#include "config/TavoIni.h"
#include "db/Attachment.h"
#include "db/ClientLibrary.h"

namespace tce {

bool StatusConexao(const std::string& pastaPrograma, std::string_view Caminho, std::string_view Tipo) noexcept {
    try {
        const IniFile ini = lerTavoIni(pastaPrograma);
        const std::string dll = ini.read(SecaoTavo, "DLL", "");
        std::string codigo(Tipo);
        if (const auto d = codigo.find('D'); d != std::string::npos)
            codigo[d] = 'B';
        const CredenciaisBD credenciais = lerCredenciaisBD(ini);
        db::ConnectionParams params;
        params.database = CaminhoDB(pastaPrograma, codigo) + std::string(Caminho);
        params.user = credenciais.usuario;
        params.password = credenciais.senha;
        db::Attachment teste(db::ClientLibrary::load(bibliotecaCliente(pastaPrograma, dll)), params);
        teste.detach();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace tce
