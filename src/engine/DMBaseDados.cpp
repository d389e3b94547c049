/*
 * Prepares and holds the program's two Firebird connections. beforeConnect checks that the client
 * library loads and that the database file opens, shows a fatal message and throws otherwise, then
 * fills credentials, path and charset from TAVO.INI. ConexaoTAVO and ConexaoPCASP connect lazily
 * and reconnect whenever their Attachment is gone or disconnected. The year connection also
 * records its parameters and a generation count, which LeAoLado reuses to open a separate reading
 * connection.
 */
#include "engine/DMBaseDados.h"

#include <ctime>
#include <utility>

#include "config/BibliotecaCliente.h"
#include "config/CaminhoDB.h"
#include "config/CredenciaisBD.h"
#include "config/StatusConexao.h"
#include "config/TavoIni.h"
#include "db/ClientLibrary.h"
#include "engine/FatalStartupError.h"

namespace tce {

namespace {

// The chart database has a fixed name, unlike the year database whose name carries the Ano key.
constexpr const char* ArquivoPCASP = "TCE_PCASP.FDB";

// Default for the Ano key: tm_year counts from 1900, hence the addition.
std::string anoCorrente() {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    return std::to_string(local.tm_year + 1900);
}

} // namespace

// The message texts use \r as their line break.
std::string MensagemDllNaoEncontrada(const std::string& biblioteca) {
    return "A DLL necessária para o correto funcionamento do sistema não foi encontrado (" + biblioteca +
           ") !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
           "\"Biblioteca para Conexão (II)\" .\r\rO Sistema será finalizado.";
}

std::string MensagemBaseNaoEncontrada(const std::string& arquivo) {
    return "Base de Dados do sistema não encontrada " + arquivo + "!!! O Sistema será finalizado.";
}

std::string MensagemBaseNaoAberta(const std::string& arquivo, const std::string& motivo) {
    return "Não foi possível abrir a Base de Dados do sistema " + arquivo + "!!!\r\rO seguinte erro ocorreu: " +
           motivo + "\r\rO Sistema será finalizado.";
}

std::string MensagemBaseEmUso(const std::string& arquivo, const std::string& motivo) {
    return "A Base de Dados do sistema " + arquivo +
           " está aberta em outro programa ou em outra cópia deste sistema neste computador.\r\rSOLUÇÃO:\r"
           "Feche o outro programa (ou a outra cópia do sistema) e abra o sistema novamente, ou faça o acesso à "
           "Base de Dados pelo servidor informado na chave \"Servidor\" do arquivo TAVO.INI.\r\r"
           "O seguinte erro ocorreu: " +
           motivo + "\r\rO Sistema será finalizado.";
}

DMBaseDados::DMBaseDados(std::string pastaPrograma, UserInterface& ui)
    : pastaPrograma_(std::move(pastaPrograma)), ui_(ui) {}

DMBaseDados::~DMBaseDados() = default;

// Never returns: the message is shown first, then FatalStartupError carries the same text.
void DMBaseDados::fatal(const std::string& texto) {
    ui_.showMessage(texto, TipoIconeMsg::Error);
    throw FatalStartupError(texto);
}

DMBaseDados::Parametros DMBaseDados::beforeConnect(const std::string& arquivo, const char* tipoStatus,
                                                   const char* tipoCaminho, const std::string& dll) {
    Parametros parametros;
    parametros.bibliotecaCliente = bibliotecaCliente(pastaPrograma_, dll);
    // The library is checked before the file, so a missing library is reported even when the file
    // is also missing.
    if (!db::ClientLibrary::canLoad(parametros.bibliotecaCliente))
        fatal(MensagemDllNaoEncontrada(parametros.bibliotecaCliente));
    // Precedence of the message: a missing file, then a file in use, then any other reason
    // TestaAbertura gave.
    if (const auto falha = TestaAbertura(pastaPrograma_, arquivo, tipoStatus))
        fatal(falha->arquivoAusente ? MensagemBaseNaoEncontrada(arquivo)
              : falha->emUso        ? MensagemBaseEmUso(arquivo, falha->motivo)
                                    : MensagemBaseNaoAberta(arquivo, falha->motivo));

    const CredenciaisBD credenciais = lerCredenciaisBD(lerTavoIni(pastaPrograma_));
    // CaminhoDB's result for the given path code is joined directly to the file name.
    parametros.conexao.database = CaminhoDB(pastaPrograma_, tipoCaminho) + arquivo;
    parametros.conexao.user = credenciais.usuario;
    parametros.conexao.password = credenciais.senha;
    // Every connection uses the WIN1252 character set.
    parametros.conexao.charset = "WIN1252";
    return parametros;
}

DMBaseDados::Parametros DMBaseDados::ConexaoTAVOBeforeConnect() {
    const IniFile ini = lerTavoIni(pastaPrograma_);
    // With no Ano key the file is TAVO followed by the current year and .FDB.
    const std::string ano = ini.read(SecaoTavo, "Ano", anoCorrente());
    const std::string dll = ini.read(SecaoTavo, "DLL", "FBCLIENT.DLL");
    // The year database passes status code "D" and path code "B"; the chart database passes "TD"
    // and "TB".
    return beforeConnect("TAVO" + ano + ".FDB", "D", "B", dll);
}

DMBaseDados::Parametros DMBaseDados::ConexaoPCASPBeforeConnect() {
    const IniFile ini = lerTavoIni(pastaPrograma_);
    const std::string dll = ini.read(SecaoTavo, "DLL", "FBCLIENT.DLL");
    return beforeConnect(ArquivoPCASP, "TD", "TB", dll);
}

std::unique_ptr<db::Attachment> DMBaseDados::conectar(const Parametros& parametros) {
    // The client library is loaded anew for each connection made.
    return std::make_unique<db::Attachment>(db::ClientLibrary::load(parametros.bibliotecaCliente), parametros.conexao);
}

db::Attachment& DMBaseDados::ConexaoTAVO() {
    if (!conectadoTAVO()) {
        // The old Attachment goes before the connect logic runs, so a failing connect leaves tavo_
        // empty rather than stale.
        tavo_.reset();
        Parametros parametros = ConexaoTAVOBeforeConnect();
        tavo_ = conectar(parametros);
        // Stored only after conectar succeeded: a failed connect keeps the previous parameters and
        // leaves the generation unchanged.
        parametrosTAVO_ = std::move(parametros);
        ++geracaoTAVO_;
    }
    return *tavo_;
}

db::Attachment& DMBaseDados::reconnectTAVO() {
    // Dropping the Attachment makes conectadoTAVO false, so ConexaoTAVO reruns the whole connect
    // logic.
    tavo_.reset();
    return ConexaoTAVO();
}

bool DMBaseDados::conectadoTAVO() const { return tavo_ && tavo_->connected(); }

db::Attachment& DMBaseDados::ConexaoPCASP() {
    if (!conectadoPCASP()) {
        pcasp_.reset();
        // Unlike the year connection, no parameters or generation are kept for the chart
        // connection.
        pcasp_ = conectar(ConexaoPCASPBeforeConnect());
    }
    return *pcasp_;
}

bool DMBaseDados::conectadoPCASP() const { return pcasp_ && pcasp_->connected(); }

void DMBaseDados::desconectar() {
    // The read beside the window is waited for before the connections are closed.
    aoLado_.Aguardar();
    tavo_.reset();
    pcasp_.reset();
}

void DMBaseDados::LeAoLado(std::function<void(db::Attachment&)> leitura) {
    // LeAoLado uses the last successful year connection's parameters, so nothing runs before the
    // first one.
    if (!parametrosTAVO_)
        return;
    // A separate client library load and connection with the same parameters, so it does not share
    // tavo_.
    aoLado_.Iniciar(db::ClientLibrary::load(parametrosTAVO_->bibliotecaCliente), parametrosTAVO_->conexao,
                    std::move(leitura));
}

void DMBaseDados::InterrompeLeituraAoLado() { aoLado_.Interromper(); }

} // namespace tce
