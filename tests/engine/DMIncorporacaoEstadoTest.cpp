/*
 * Exercises the parts of DMIncorporacao that keep state or read files: the error log, the month
 * names, the progress bar, the entity-code parser, line loading and the program folder. Each test
 * gets a fixture with its own temporary folder, and the folder name includes the process id and
 * the test name so concurrent runs never share one. A ScriptedUserInterface records the labels,
 * bar values and messages the engine sends, and the tests check them alongside the engine's own
 * getters. Both base and dm take ui by constructor argument, so the members must stay declared in
 * this order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "support/ScriptedUserInterface.h"

namespace tce::test {
namespace {

namespace fs = std::filesystem;

class DMIncorporacaoEstadoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name combines the process id with the test name, so two processes running the same
        // test, or two tests in one process, use separate folders; TearDown removes the folder and
        // everything in it.
        pasta = fs::temp_directory_path() /
                ("tce-dm-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(pasta);
    }
    void TearDown() override { fs::remove_all(pasta); }

    std::string arquivo(const std::string& nome, const std::string& bytes) {
        const fs::path caminho = pasta / nome;
        // The file is written in binary mode so CR, LF and byte-order-mark bytes reach it
        // unchanged. The temporary stream is closed at the end of the statement, so the file is
        // complete before the path is returned.
        std::ofstream(caminho, std::ios::binary) << bytes;
        return caminho.string();
    }

    fs::path pasta;
    ScriptedUserInterface ui;
    DMBaseDados base{"/pasta-sem-programa/", ui};
    DMIncorporacao dm{base, ui};
};

// Matching ignores case, accented capitals included, and the spelling reported first is the one
// kept. Here four of the five calls repeat an earlier text, so only two entries remain.
TEST_F(DMIncorporacaoEstadoTest, LogKeepsEachTextOnceIgnoringCaseInTheOrderFirstReported) {
    dm.LOG("Conta não encontrada");
    dm.LOG("Fonte inválida");
    dm.LOG("CONTA NÃO ENCONTRADA");
    dm.LOG("conta não encontrada");
    dm.LOG("FONTE INVÁLIDA");
    EXPECT_EQ((std::vector<std::string>{"Conta não encontrada", "Fonte inválida"}), dm.ListaDeErros());
    dm.LimparListaDeErros();
    EXPECT_TRUE(dm.ListaDeErros().empty());
    // After clearing, the earlier spelling is forgotten, so this lowercase spelling becomes the
    // first reported and is kept as given.
    dm.LOG("conta não encontrada");
    EXPECT_EQ(std::vector<std::string>{"conta não encontrada"}, dm.ListaDeErros());
}

TEST_F(DMIncorporacaoEstadoTest, MonthNames) {
    // The array is indexed from 0, so index 2 is the third month; index 12 is the closing period,
    // whose name carries its own number.
    EXPECT_EQ("Janeiro", DMIncorporacao::Meses[0]);
    EXPECT_EQ("Março", DMIncorporacao::Meses[2]);
    EXPECT_EQ("Dezembro", DMIncorporacao::Meses[11]);
    EXPECT_EQ("13 - Encerramento", DMIncorporacao::Meses[12]);
}

TEST_F(DMIncorporacaoEstadoTest, ResetaProgressoWithAndWithoutLines) {
    // A line count of zero or of -1 (the count QuantidadeDeLinhas reports for a missing file) both
    // fall back to a bar of 100 with both labels empty, both in the engine and in the interface.
    for (int linhas : {0, -1}) {
        dm.ResetaProgresso(linhas);
        EXPECT_EQ(100, dm.BarraMax());
        EXPECT_EQ(0, dm.BarraPostion());
        EXPECT_EQ("", ui.infoLabel);
        EXPECT_EQ("", ui.qtdLabel);
        EXPECT_EQ(100, ui.maximum);
        EXPECT_EQ(0, ui.position);
    }
    // With a real count, the maximum is the line count and the quantity label starts at "0 de 5";
    // the info label stays empty.
    dm.ResetaProgresso(5);
    EXPECT_EQ(5, dm.BarraMax());
    EXPECT_EQ("0 de 5", ui.qtdLabel);
    EXPECT_EQ("", ui.infoLabel);
}

TEST_F(DMIncorporacaoEstadoTest, BarNeverPassesItsMaximum) {
    // A driver advances once before its first line and once per line: n of n on the last two.
    const int linhas = 3;
    dm.ResetaProgresso(linhas);
    dm.AtualizaPositionBarra();
    std::vector<int> vistos;
    for (int i = 0; i < linhas; ++i) {
        dm.AtualizaPositionBarra();
        vistos.push_back(dm.BarraPostion());
    }
    // The maximum is 3: the advance before the first line gives 1, the lines give 2 and 3, and the
    // last advance is held at 3 instead of reaching 4.
    EXPECT_EQ((std::vector<int>{2, 3, 3}), vistos);
    EXPECT_EQ(3, ui.position);
    // Lowering the maximum below the current position pulls the position down to the new maximum.
    dm.AtualizaMaxBarra(2);
    EXPECT_EQ(2, dm.BarraPostion());
}

TEST_F(DMIncorporacaoEstadoTest, PegaCodigoEntidadeIsTheTrimmedTextBeforeTheFirstDash) {
    // The code is whatever comes before the first dash, with surrounding spaces removed, so "  12
    // -X" gives "12". Text with no dash, or with nothing before the dash, gives an empty code.
    EXPECT_EQ("12", DMIncorporacao::PegaCodigoEntidade("12 - PREFEITURA - SEDE"));
    EXPECT_EQ("12", DMIncorporacao::PegaCodigoEntidade("  12  -X"));
    EXPECT_EQ("", DMIncorporacao::PegaCodigoEntidade(""));
    EXPECT_EQ("", DMIncorporacao::PegaCodigoEntidade("PREFEITURA"));
    EXPECT_EQ("", DMIncorporacao::PegaCodigoEntidade("- PREFEITURA"));
}

TEST_F(DMIncorporacaoEstadoTest, LinesEndAtCrLfLfOrCrAndEncodingFollowsTheByteOrderMark) {
    struct Caso {
        std::string bytes;
        std::vector<std::string> linhas;
    };
    const std::vector<Caso> casos = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {" a ;\r\n", {" a ;"}},
        {"A\xe7\xe3o;1\r\n", {"Ação;1"}},                               // Windows-1252
        {"\xef\xbb\xbf" "A\xc3\xa7\xc3\xa3o\n", {"Ação"}},             // UTF-8 with its mark
        {std::string("\xff\xfe" "A\0\xe7\0\r\0\n\0", 10), {"Aç"}},      // UTF-16 LE
    };
    // Every case reuses the same file name, overwriting the previous bytes. The line count must
    // agree with the number of loaded lines in every case.
    for (const auto& caso : casos) {
        const auto caminho = arquivo("linhas.csv", caso.bytes);
        EXPECT_EQ(caso.linhas, dm.CarregarArquivo(caminho)) << caso.bytes;
        EXPECT_EQ(static_cast<int>(caso.linhas.size()), dm.QuantidadeDeLinhas(caminho)) << caso.bytes;
    }
}

TEST_F(DMIncorporacaoEstadoTest, MissingFileShowsItsMessage) {
    const std::string caminho = (pasta / "EMP.CSV").string();
    // Each expected message is registered before the call that shows it. The load returns no value
    // and the count returns -1, and each call has its own wording.
    ui.expectMessage("Não foi possível carregar as informações do arquivo: \r\"" + caminho +
                     "\"\r\rVerifique se o arquivo existe na pasta informada e as permissões de acesso da pasta e do "
                     "arquivo. E execute o sistema como \"Administrador\"!");
    EXPECT_FALSE(dm.CarregarArquivo(caminho).has_value());
    ui.expectMessage("Não foi possível verificar a quantidade de linhas do arquivo: \r\"" + caminho +
                     "\"\r\rVerifique se o arquivo existe na pasta informada e as permissões de acesso da pasta e do "
                     "arquivo. E execute o sistema como \"Administrador\"!");
    EXPECT_EQ(-1, dm.QuantidadeDeLinhas(caminho));
    EXPECT_EQ(TipoIconeMsg::Error, ui.messages.back().kind);
}

TEST_F(DMIncorporacaoEstadoTest, AFileThatCannotBeReadGivesNoLines) {
    // The process's own memory file exists and opens, but reading it from offset 0 fails,
    // for the superuser too: the read error must not pass for an empty file.
    const std::string caminho = "/proc/self/mem";
    // One message is expected. Only its start is compared, because the system error text that
    // follows depends on the platform; rfind at position 0 returning 0 means the text begins with
    // that prefix.
    ui.expectMessages(1);
    EXPECT_FALSE(dm.CarregarArquivo(caminho).has_value());
    EXPECT_EQ(0u, ui.messages[0].text.rfind("Falha ao tentar carregar as informações do arquivo: \r\"" + caminho +
                                             "\"\r\rO seguinte erro ocorreu: ", 0));
}

TEST_F(DMIncorporacaoEstadoTest, PathAppIsTheProgramsFolder) {
    const auto pastaPrograma = DMIncorporacao::PathApp();
    ASSERT_FALSE(pastaPrograma.empty());
    // The folder ends with '/', so a file name can be appended to it directly.
    EXPECT_EQ('/', pastaPrograma.back());
    EXPECT_TRUE(fs::is_directory(pastaPrograma));
}

} // namespace
} // namespace tce::test
