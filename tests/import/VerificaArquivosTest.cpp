/*
 * Tests the check each year's import module makes that a kind's files are present in the chosen
 * folder. The fixture makes a temporary folder per process, creates files in it by name, and calls
 * VerificaArquivos on the 2017, 2018 or 2019 module; the scripted interface records each message
 * shown, which the tests match against the expected not-found or failure text. A last test checks
 * which import kinds each year offers and which years have a module at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "import/DMIncorporacaoAno.h"
#include "support/ScriptedUserInterface.h"

namespace fs = std::filesystem;
using tce::TDMIncorporacaoAno;

namespace {

// The hint that closes both the not-found message and the failure message.
const std::string Dica = "Verifique se o arquivo existe na pasta informada e as permissões de acesso da pasta e do "
                         "arquivo. E execute o sistema como \"Administrador\"!";

std::string NaoEncontrado(const std::string& pasta, const std::string& arquivo) {
    // The quoted path is the folder, with its final "/", directly followed by the file name, with
    // carriage returns around it.
    return "Não foi possível encontrar o arquivo: \r\r\"" + pasta + arquivo + "\" \r\r" + Dica;
}

class VerificaArquivos : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart; a folder left over from a run with the same id
        // is removed first.
        raiz = fs::temp_directory_path() / ("verifica_" + std::to_string(::getpid()));
        fs::remove_all(raiz);
        fs::create_directories(raiz / "remessa");
        // Kept with a final "/" because the expected messages join folder and file name with no
        // separator.
        pasta = (raiz / "remessa").string() + "/";
    }
    void TearDown() override { fs::remove_all(raiz); }

    void criar(const std::vector<std::string>& nomes) {
        for (const auto& nome : nomes)
            std::ofstream(pasta + nome) << "x";
    }
    bool verificar(int ano, int tipo) {
        // Any year other than 2017 and 2018 goes to the 2019 module.
        TDMIncorporacaoAno* modulo = ano == 2017   ? &modulos.DMIncorporacao_2017
                                     : ano == 2018 ? &modulos.DMIncorporacao_2018
                                                   : &modulos.DMIncorporacao_2019;
        // The integer kind is cast as it stands: the tests use 0 for the trial balance and 1 for
        // the execution month.
        return modulo->VerificaArquivos(static_cast<tce::TipoIncorporacao>(tipo), pasta);
    }

    fs::path raiz;
    std::string pasta;
    tce::test::ScriptedUserInterface ui;
    // A folder under the temporary path that the fixture never creates.
    tce::DMBaseDados base{(fs::temp_directory_path() / "sem_programa").string() + "/", ui};
    tce::DMIncorporacao dm{base, ui};
    tce::ModulosAno modulos{dm};
};

TEST_F(VerificaArquivos, TrialBalanceFilePresentInAnyLetterCase) {
    criar({"balancete.csv"});
    // Only a lower-case name exists, yet every year finds it.
    for (int ano : {2017, 2018, 2019})
        EXPECT_TRUE(verificar(ano, 0)) << ano;
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(VerificaArquivos, TrialBalanceFileMissingIsNamed) {
    criar({"EMP.CSV"});
    ui.expectMessage(NaoEncontrado(pasta, "BALANCETE.CSV"));
    EXPECT_FALSE(verificar(2019, 0));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, tce::TipoIconeMsg::Error);
}

TEST_F(VerificaArquivos, ExecutionFilesAllPresent) {
    criar(TDMIncorporacaoAno::arquivosExecucao());
    EXPECT_TRUE(verificar(2018, 1));
    EXPECT_TRUE(verificar(2019, 1));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(VerificaArquivos, SeveralExecutionFilesMissingNameTheLastOne) {
    auto arquivos = TDMIncorporacaoAno::arquivosExecucao();
    // Two files are missing, yet the single expected message names only CTB.CSV.
    std::erase(arquivos, "EMP.CSV");
    std::erase(arquivos, "CTB.CSV");
    criar(arquivos);
    ui.expectMessage(NaoEncontrado(pasta, "CTB.CSV"));
    EXPECT_FALSE(verificar(2019, 1));
}

TEST_F(VerificaArquivos, KindsWithoutFilesPassWithoutATest) {
    // Kind 1 in 2017 and kind 2 in any year have no files to look for, so they pass with no
    // message.
    EXPECT_TRUE(verificar(2017, 1)); // 2017 has no execution kind
    EXPECT_TRUE(verificar(2019, 2));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(VerificaArquivos, AnErrorWhileTestingShowsTheFailureMessage) {
    // A 300-character folder name is past the usual limit of a file system name, so the look-up
    // fails instead of finding the file absent.
    pasta = pasta + std::string(300, 'x') + "/"; // a name the system refuses to look up
    ui.expectMessage("Falha ao tentar verificar o arquivo: \r\r\"" + pasta + "\" \r\r" + Dica);
    EXPECT_FALSE(verificar(2018, 0));
}

TEST(TiposIncorporacao, ExecutionKindFrom2018On) {
    tce::test::ScriptedUserInterface ui;
    tce::DMBaseDados base{"/nonexistent/", ui};
    tce::DMIncorporacao dm{base, ui};
    tce::ModulosAno modulos{dm};
    const std::string balancete = "Movimento Contábil Diário Razão ( BALANCETE )";
    const std::string execucao = "Execução Orçamentária e Extras ( ACOMPANHAMENTO MENSAL )";
    EXPECT_EQ(modulos.DMIncorporacao_2017.PreencherTiposIncorporacao(), std::vector<std::string>{balancete});
    EXPECT_EQ(modulos.DMIncorporacao_2018.PreencherTiposIncorporacao(), (std::vector<std::string>{balancete, execucao}));
    EXPECT_EQ(modulos.DMIncorporacao_2019.PreencherTiposIncorporacao(), (std::vector<std::string>{balancete, execucao}));
    EXPECT_EQ(dm.ModuloDoAno(2018), &modulos.DMIncorporacao_2018);
    // A year with no module, here 2020, gives a null pointer.
    EXPECT_EQ(dm.ModuloDoAno(2020), nullptr);
}

} // namespace
