/*
 * Test-opens a database file and classifies the failure. TestaAbertura reads the configuration,
 * builds the full path from CaminhoDB, opens and closes a connection, and on any exception turns
 * the library's message into a FalhaAbertura. The helpers decide from the path and that message
 * whether the file is missing or held by another process.
 */
#include "config/StatusConexao.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "config/BibliotecaCliente.h"
#include "config/CaminhoDB.h"
#include "config/CredenciaisBD.h"
#include "config/TavoIni.h"
#include "db/Attachment.h"
#include "db/ClientLibrary.h"

namespace tce {

namespace {

// "host:path" or "host/port:path": the file lies on a server (a local path begins with "/"; "C:"
// is a drive letter).
bool NoServidor(std::string_view banco) {
    // Example: "srv:/dados/a.fdb" and "srv/3050:/x" are on a server; "C:\dados\a.fdb" is not,
    // because its colon sits at position 1, and "/x" is a local path.
    if (banco.empty() || banco.front() == '/')
        return false;
    const auto doisPontos = banco.find(':');
    return doisPontos != std::string_view::npos && doisPontos > 1 &&
           banco.substr(0, doisPontos).find('\\') == std::string_view::npos;
}

// The server's words for a file it does not have (Linux, Windows).
bool ServidorSemArquivo(std::string_view motivo) {
    return motivo.find("No such file or directory") != std::string_view::npos ||
           motivo.find("cannot find the file") != std::string_view::npos;
}

// The engine's words when another process holds the file it would open itself: its lock on the
// file failed.
bool EmUso(std::string_view motivo) {
    return motivo.find("\"lock\" operation") != std::string_view::npos ||
           motivo.find("Database already opened with engine instance") != std::string_view::npos;
}

bool ArquivoAusente(const std::string& banco, std::string_view motivo) {
    if (NoServidor(banco))
        return ServidorSemArquivo(motivo);
    // With an error code, exists reports false when it cannot tell, so an unreadable local path
    // counts as missing.
    std::error_code erro;
    return !std::filesystem::exists(banco, erro);
}

} // namespace

std::optional<FalhaAbertura> TestaAbertura(const std::string& pastaPrograma, std::string_view Caminho,
                                           std::string_view Tipo) noexcept {
    std::string banco;
    try {
        const IniFile ini = lerTavoIni(pastaPrograma);
        const std::string dll = ini.read(SecaoTavo, "DLL", "");
        // Example: "D" becomes "B" and "TD" becomes "TB"; a code without "D" is used as given.
        std::string codigo(Tipo);
        if (const auto d = codigo.find('D'); d != std::string::npos)
            codigo[d] = 'B';
        const CredenciaisBD credenciais = lerCredenciaisBD(ini);
        db::ConnectionParams params;
        params.database = CaminhoDB(pastaPrograma, codigo) + std::string(Caminho);
        // Set before the connection is attempted, so the catch can tell a failure before the path
        // was known (banco empty, never counted as missing) from one while opening.
        banco = params.database;
        params.user = credenciais.usuario;
        params.password = credenciais.senha;
        db::Attachment teste(db::ClientLibrary::load(bibliotecaCliente(pastaPrograma, dll)), params);
        // Closes the test connection at once instead of leaving it to the destructor.
        teste.detach();
        return std::nullopt;
    } catch (const std::exception& erro) {
        // Classifying can itself throw (allocation, path checks), and the function is noexcept, so
        // that case gives an empty FalhaAbertura.
        try {
            return FalhaAbertura{!banco.empty() && ArquivoAusente(banco, erro.what()), EmUso(erro.what()), erro.what()};
        } catch (...) {
            return FalhaAbertura{};
        }
    } catch (...) {
        // A non-standard exception also gives an empty FalhaAbertura with no reason.
        return FalhaAbertura{};
    }
}

bool StatusConexao(const std::string& pastaPrograma, std::string_view Caminho, std::string_view Tipo) noexcept {
    return !TestaAbertura(pastaPrograma, Caminho, Tipo).has_value();
}

} // namespace tce
