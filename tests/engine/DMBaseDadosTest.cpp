/*
 * Exercises DMBaseDados, which reads TAVO.INI from the EngineConfigFixture folder and connects on
 * first use. It connects to the year database TAVO<year>.FDB and the chart database TCE_PCASP.FDB,
 * and the free checks StatusConexao and TestaAbertura are tested too. Each test installs files or
 * rewrites the configuration, then builds a DMBaseDados on a ScriptedUserInterface. The expected
 * message is declared on that interface before the call that fails, and each failure shown raises
 * FatalStartupError. OutroProgramaComOBanco runs a helper process that keeps a database open, and
 * the last test goes through a real server and skips without one.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "config/StatusConexao.h"
#include "db/Attachment.h"
#include "db/ClientLibrary.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/DMBaseDados.h"
#include "engine/FatalStartupError.h"
#include "engine/preparacao/TravaEntidade.h"
#include "EngineConfigFixture.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestServer.h"

namespace tce {
namespace {

// Gives the current local year as text, for the file name looked for when Ano is absent; tm_year
// counts from 1900.
std::string anoCorrente() {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    return std::to_string(local.tm_year + 1900);
}

// Another program that holds a database file with the embedded engine while it lives (the
// segura_banco tool in a process of its own).
class OutroProgramaComOBanco {
public:
    // The child's standard input reads from entrada and its standard output writes to saida. The
    // constructor returns only after the child has written "pronto", so the file is already held
    // when the test goes on.
    explicit OutroProgramaComOBanco(const std::string& arquivo) {
        int entrada[2], saida[2];
        if (::pipe(entrada) != 0 || ::pipe(saida) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_adddup2(&acoes, entrada[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&acoes, saida[1], STDOUT_FILENO);
        // The child drops the parent's ends; otherwise its own copy of entrada's write end would
        // keep its input from ever ending.
        posix_spawn_file_actions_addclose(&acoes, entrada[1]);
        posix_spawn_file_actions_addclose(&acoes, saida[0]);
        const std::string programa = TCE_SEGURA_BANCO;
        char* argv[] = {const_cast<char*>(programa.c_str()), const_cast<char*>(arquivo.c_str()), nullptr};
        // environ passes this process's environment to the child, and argv names the file it
        // should hold.
        const int erro = posix_spawn(&pid_, programa.c_str(), &acoes, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&acoes);
        ::close(entrada[0]);
        ::close(saida[1]);
        paraOFilho_ = entrada[1];
        if (erro != 0)
            throw std::runtime_error("posix_spawn " + programa);
        // Seven zeroed bytes hold the six of "pronto" plus a final NUL, so the buffer always reads
        // as a C string.
        char pronto[7] = {};
        std::size_t lidos = 0;
        // A read may return fewer bytes than asked. End of file or an error stops the loop with a
        // partial word, which then fails the check.
        while (lidos < 6) {
            const auto n = ::read(saida[0], pronto + lidos, 6 - lidos);
            if (n <= 0)
                break;
            lidos += static_cast<std::size_t>(n);
        }
        ::close(saida[0]);
        if (std::string(pronto) != "pronto")
            throw std::runtime_error("the other program could not open " + arquivo);
    }
    // Closing the child's input is its signal to exit. waitpid then waits for it and reaps it, so
    // the file is released once this object is gone.
    ~OutroProgramaComOBanco() {
        ::close(paraOFilho_); // its standard input ends: it detaches and exits
        int estado = 0;
        ::waitpid(pid_, &estado, 0);
    }
    OutroProgramaComOBanco(const OutroProgramaComOBanco&) = delete;
    OutroProgramaComOBanco& operator=(const OutroProgramaComOBanco&) = delete;

private:
    pid_t pid_ = 0;
    int paraOFilho_ = -1;
};

class DMBaseDadosTest : public test::EngineConfigFixture {
protected:
    test::ScriptedUserInterface ui;
};

// ---- StatusConexao ----

TEST_F(DMBaseDadosTest, StatusConexaoOpensAnExistingDatabase) {
    instalarBaseAno();
    instalarBasePCASP();
    // Once installed, both files open by name and folder code.
    EXPECT_TRUE(StatusConexao(programa, "TAVO2019.FDB", "D"));
    EXPECT_TRUE(StatusConexao(programa, "TCE_PCASP.FDB", "TD"));
}

TEST_F(DMBaseDadosTest, StatusConexaoIsFalseAndNeverThrows) {
    instalarBaseAno();
    EXPECT_FALSE(StatusConexao(programa, "TAVO2018.FDB", "D"));       // missing file
    EXPECT_FALSE(StatusConexao(programa, "TAVO2019.FDB", "TD"));      // wrong folder
    // Each case rewrites TAVO.INI. Every failure shown, whether from the library loader, the
    // configuration or the engine, comes back as false.
    writeTavoIni("Ano=2019\r\nCaminho_Base_Dados=" + dados + "\r\nDLL=/nonexistent/libnothing.so\r\n");
    EXPECT_FALSE(StatusConexao(programa, "TAVO2019.FDB", "D"));       // library cannot be loaded
    writeTavoIni("Ano=abc\r\nCaminho_Base_Dados=" + dados + "\r\n");
    EXPECT_FALSE(StatusConexao(programa, "TAVO2019.FDB", "DA"));      // the path lookup raises
    write(dados + "ARQ2019/", "junk.FDB", "not a database");
    writeTavoIni("Ano=2019\r\nCaminho_Base_Dados=" + dados + "\r\n");
    EXPECT_FALSE(StatusConexao(programa, "junk.FDB", "D"));           // not a database
}

TEST_F(DMBaseDadosTest, TestaAberturaTellsAMissingFileFromOneThatCannotBeOpened) {
    instalarBaseAno();
    // An empty optional means the file opened. Otherwise arquivoAusente tells a missing file from
    // one that exists but was refused, and the refused case carries a reason.
    EXPECT_FALSE(TestaAbertura(programa, "TAVO2019.FDB", "D").has_value());

    const auto ausente = TestaAbertura(programa, "TAVO2018.FDB", "D");
    ASSERT_TRUE(ausente.has_value());
    EXPECT_TRUE(ausente->arquivoAusente);

    write(dados + "ARQ2019/", "junk.FDB", "not a database");
    const auto invalido = TestaAbertura(programa, "junk.FDB", "D");
    ASSERT_TRUE(invalido.has_value());
    EXPECT_FALSE(invalido->arquivoAusente);
    EXPECT_FALSE(invalido->motivo.empty());
}

// ---- The connect logic ----

TEST_F(DMBaseDadosTest, ConnectsToTheYearDatabaseOnFirstUse) {
    const std::string arquivo = instalarBaseAno();
    DMBaseDados base(programa, ui);
    EXPECT_FALSE(base.conectadoTAVO());
    // These parameters are computed without connecting, as conectadoTAVO stays false until
    // ConexaoTAVO.
    const auto parametros = base.ConexaoTAVOBeforeConnect();
    EXPECT_EQ(parametros.conexao.database, arquivo);
    EXPECT_EQ(parametros.conexao.charset, "WIN1252");
    EXPECT_EQ(parametros.conexao.user, "SYSDBA");

    db::Attachment& conexao = base.ConexaoTAVO();
    EXPECT_TRUE(base.conectadoTAVO());
    EXPECT_EQ(&base.ConexaoTAVO(), &conexao); // stays connected
    // The generation counts the connections made: 1 after the first, 2 after a reconnect, and 0
    // while none has succeeded.
    EXPECT_EQ(base.geracaoTAVO(), 1);
    EXPECT_NO_THROW(db::Statement(conexao, "SELECT MEXER FROM CADCLI").fetchAll());
    EXPECT_TRUE(ui.messages.empty());
}

// The read beside the window (the collection of a removed month) lets the program go on, and
// closing the program's connections waits for it: nothing of the program holds the file then.
TEST_F(DMBaseDadosTest, AReadBesideTheWindowHasItsOwnConnectionAndADisconnectWaitsForIt) {
    instalarBaseAno();
    DMBaseDados base(programa, ui);
    db::Attachment& conexao = base.ConexaoTAVO();
    std::atomic<bool> lida = false;
    std::atomic<const db::Attachment*> daLeitura = nullptr;
    // The callback gets a connection of its own and sleeps first, so desconectar is called while
    // it is still running. lida being true afterwards shows that the disconnect waited.
    base.LeAoLado([&](db::Attachment& propria) {
        daLeitura = &propria;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        db::Statement(propria, "SELECT COUNT(*) FROM CADCLI").fetchAll();
        lida = true;
    });
    base.desconectar();
    EXPECT_TRUE(lida);
    EXPECT_NE(daLeitura.load(), &conexao);
}

TEST_F(DMBaseDadosTest, ConnectsToTheChartDatabase) {
    const std::string arquivo = instalarBasePCASP();
    DMBaseDados base(programa, ui);
    EXPECT_EQ(base.ConexaoPCASPBeforeConnect().conexao.database, arquivo);
    db::Attachment& conexao = base.ConexaoPCASP();
    EXPECT_TRUE(base.conectadoPCASP());
    EXPECT_NO_THROW(db::Statement(conexao, "SELECT COUNT(*) FROM correlacao_receita").fetchAll());
    // Connecting to the chart database leaves the year database unconnected.
    EXPECT_FALSE(base.conectadoTAVO());
}

TEST_F(DMBaseDadosTest, MissingDatabaseShowsOneMessageAndMakesNoConnection) {
    // The password written in TAVO.INI must not show up in the message.
    writeTavoIni("Ano=2019\r\nCaminho_Base_Dados=" + dados + "\r\nSenhaBD=segredo-que-nao-aparece\r\n");
    DMBaseDados base(programa, ui);
    ui.expectMessage("Base de Dados do sistema não encontrada TAVO2019.FDB!!! O Sistema será finalizado.");
    EXPECT_THROW(base.ConexaoTAVO(), FatalStartupError);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TipoIconeMsg::Error);
    EXPECT_EQ(ui.messages[0].text.find("segredo"), std::string::npos);
    EXPECT_FALSE(base.conectadoTAVO());
    EXPECT_EQ(base.geracaoTAVO(), 0);
}

// Another program holds the year database with the embedded engine: the message says so in
// Portuguese, with the remedy, and gives the engine's own words after it; the file is not called
// missing.
TEST_F(DMBaseDadosTest, ADatabaseHeldByAnotherProgramIsSaidSoWithTheRemedy) {
    const std::string arquivo = instalarBaseAno();
    writeTavoIni("Ano=2019\r\nCaminho_Base_Dados=" + dados + "\r\nSenhaBD=segredo-que-nao-aparece\r\n");
    OutroProgramaComOBanco outro(arquivo);
    DMBaseDados base(programa, ui);
    // Only the number of messages is scripted, because the text ends with engine words that are
    // not fixed.
    ui.expectMessages(1);
    EXPECT_THROW(base.ConexaoTAVO(), FatalStartupError);
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string& texto = ui.messages[0].text;
    const std::string inicio =
        "A Base de Dados do sistema TAVO2019.FDB está aberta em outro programa ou em outra cópia deste sistema neste "
        "computador.\r\rSOLUÇÃO:\rFeche o outro programa (ou a outra cópia do sistema) e abra o sistema novamente, "
        "ou faça o acesso à Base de Dados pelo servidor informado na chave \"Servidor\" do arquivo TAVO.INI.\r\r"
        "O seguinte erro ocorreu: ";
    const std::string fim = "\r\rO Sistema será finalizado.";
    EXPECT_TRUE(texto.starts_with(inicio)) << texto;
    EXPECT_TRUE(texto.ends_with(fim)) << texto;
    // Something must lie between the fixed start and end: the engine's reason.
    EXPECT_GT(texto.size(), inicio.size() + fim.size()) << "the database's reason is given";
    EXPECT_EQ(texto.find("segredo"), std::string::npos);
    EXPECT_EQ(ui.messages[0].kind, TipoIconeMsg::Error);
    EXPECT_FALSE(base.conectadoTAVO());
}

TEST_F(DMBaseDadosTest, MissingChartDatabaseNamesItsFile) {
    instalarBaseAno();
    DMBaseDados base(programa, ui);
    ui.expectMessage("Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.");
    EXPECT_THROW(base.ConexaoPCASP(), FatalStartupError);
    EXPECT_FALSE(base.conectadoPCASP());
}

TEST_F(DMBaseDadosTest, UnloadableClientLibraryShowsTheLibraryMessage) {
    instalarBaseAno();
    writeTavoIni("Ano=2019\r\nCaminho_Base_Dados=" + dados + "\r\nDLL=/nonexistent/libnothing.so\r\n");
    DMBaseDados base(programa, ui);
    ui.expectMessage(
        "A DLL necessária para o correto funcionamento do sistema não foi encontrado (/nonexistent/libnothing.so) "
        "!!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
        "\"Biblioteca para Conexão (II)\" .\r\rO Sistema será finalizado.");
    EXPECT_THROW(base.ConexaoTAVO(), FatalStartupError);
    // A failed library load stops there, with no second message about the database.
    EXPECT_EQ(ui.messages.size(), 1u); // no second message for the database
    EXPECT_FALSE(base.conectadoTAVO());
}

TEST_F(DMBaseDadosTest, YearAbsentLooksForTheCurrentYear) {
    writeTavoIni("Caminho_Base_Dados=" + dados + "\r\n");
    DMBaseDados base(programa, ui);
    ui.expectMessage("Base de Dados do sistema não encontrada TAVO" + anoCorrente() +
                     ".FDB!!! O Sistema será finalizado.");
    EXPECT_THROW(base.ConexaoTAVO(), FatalStartupError);
}

TEST_F(DMBaseDadosTest, YearAbsentFindsTheCurrentYearsDatabaseInTheFolderWithoutAYear) {
    // With Ano absent, the file is found in the ARQ folder without a year, under the data path.
    const std::string pasta = dados + "ARQ/";
    std::filesystem::create_directories(pasta);
    const std::string arquivo = pasta + "TAVO" + anoCorrente() + ".FDB";
    std::filesystem::copy_file(test::TestDatabase::yearDatabase().path(), arquivo);
    writeTavoIni("Caminho_Base_Dados=" + dados + "\r\n");
    DMBaseDados base(programa, ui);
    EXPECT_EQ(base.ConexaoTAVO().database(), arquivo);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DMBaseDadosTest, WindowsClientLibraryNamesMeanThePlatformLibraryOnBothConnections) {
    instalarBaseAno();
    instalarBasePCASP();
    // No DLL key, an empty one, a bare Windows file name and a full Windows path all resolve to
    // the default client library, and both connections then succeed.
    for (const char* dll : {"", "DLL=\r\n", "DLL=FBCLIENT.DLL\r\n", "DLL=C:\\Firebird\\fbclient.dll\r\n"}) {
        writeTavoIni("Ano=2019\r\nCaminho_Base_Dados=" + dados + "\r\n" + dll);
        DMBaseDados base(programa, ui);
        EXPECT_EQ(base.ConexaoTAVOBeforeConnect().bibliotecaCliente, db::ClientLibrary::DefaultName) << dll;
        EXPECT_EQ(base.ConexaoPCASPBeforeConnect().bibliotecaCliente, db::ClientLibrary::DefaultName) << dll;
        EXPECT_NO_THROW(base.ConexaoTAVO()) << dll;
        EXPECT_NO_THROW(base.ConexaoPCASP()) << dll;
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DMBaseDadosTest, ReconnectReadsTheConfigurationAgain) {
    // Two year databases are installed, so changing Ano between connections shows whether the
    // configuration is read again.
    instalarBaseAno("2019");
    instalarBaseAno("2018");
    DMBaseDados base(programa, ui);
    EXPECT_EQ(base.ConexaoTAVO().database(), dados + "ARQ2019/TAVO2019.FDB");
    writeTavoIni("Ano=2018\r\nCaminho_Base_Dados=" + dados + "\r\n");
    db::Attachment& nova = base.reconnectTAVO();
    EXPECT_EQ(nova.database(), dados + "ARQ2018/TAVO2018.FDB");
    // A reconnect counts as a second connection.
    EXPECT_EQ(base.geracaoTAVO(), 2);
}

TEST_F(DMBaseDadosTest, OpenTransactionIsRolledBackWhenAnErrorUnwinds) {
    instalarBaseAno();
    DMBaseDados base(programa, ui);
    db::Attachment& conexao = base.ConexaoTAVO();
    // This insert runs outside any transaction, so the lock date 31/03/2019 is the state the
    // rollback must return to.
    db::Statement(conexao, "INSERT INTO TABEMPRESA (EMPRESA, NOME, TRAVA) VALUES (1, 'E', '2019-03-31')").execute();
    try {
        db::Transaction transacao(conexao);
        // TRAVA is changed inside the transaction. The throw then leaves the scope, so the
        // Transaction's destructor must roll the change back.
        TIRA_TRAVA_ENTIDADE(conexao, transacao, "TRA", 1);
        throw std::runtime_error("falha no meio da incorporação");
    } catch (const std::runtime_error&) {
    }
    const auto linhas = db::Statement(conexao, "SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = 1").fetchAll();
    // Dates read as day/month/year text, so an unchanged lock date reads back as 31/03/2019.
    EXPECT_EQ(linhas.at(0).at(0).asText(), "31/03/2019");
}

TEST_F(DMBaseDadosTest, ReconnectRollsBackAnOpenTransaction) {
    instalarBaseAno();
    DMBaseDados base(programa, ui);
    db::Attachment& conexao = base.ConexaoTAVO();
    db::Transaction transacao(conexao);
    db::Statement(conexao, "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (7, 'X')").execute(transacao);
    // Reconnecting ends the open transaction without a commit. The transaction becomes inactive,
    // and its insert is absent on the new connection.
    db::Attachment& nova = base.reconnectTAVO();
    EXPECT_FALSE(transacao.active());
    EXPECT_TRUE(db::Statement(nova, "SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = 7").fetchAll().empty());
}

// ---- Through the Firebird server of test.sh on 127.0.0.1 ----

TEST_F(DMBaseDadosTest, ConnectsThroughTheServer) {
    const auto servidor = test::testServer();
    // Without TCE_SERVER_PASSWORD there is no server, and the test is skipped rather than failed.
    if (!servidor)
        GTEST_SKIP() << "TCE_SERVER_PASSWORD not set: no test server";
    const std::string arquivo = instalarBaseAno();
    // `Servidor` names the host and, after "/", the port of the run's own server.
    writeTavoIni("Ano=2019\r\nServidor=" + servidor->host + "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + dados +
                 "\r\n");
    // The server credentials reach the connection through ISC_USER and ISC_PASSWORD, set with the
    // fixture's env.
    env.set("ISC_USER", servidor->user);
    env.set("ISC_PASSWORD", servidor->password);
    DMBaseDados base(programa, ui);
    // The database path becomes the server's address for the file.
    EXPECT_EQ(base.ConexaoTAVOBeforeConnect().conexao.database, servidor->address(arquivo));
    db::Attachment& conexao = base.ConexaoTAVO();
    // An accented name makes the round trip through the server and must read back unchanged.
    db::Statement(conexao, "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'Câmara')").execute();
    EXPECT_EQ(db::Statement(conexao, "SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 3").fetchAll().at(0).at(0).asText(),
              "Câmara");
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace tce
