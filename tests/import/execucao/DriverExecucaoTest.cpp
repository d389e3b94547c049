// The execution driver on a real year database, run through the engine's entry: which lines reach
// which importer (a recording importer table), the saves after each file, a cancel in the middle of
// a file, short lines, a file removed after the check, and what is read ahead of the lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "db/Transaction.h"
#include "engine/IncorporacaoCancelada.h"
#include "engine/MesMantido.h"
#include "engine/preparacao/Geradores.h"
#include "generator/GeradorExecucao.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/ContextoExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/importadores/CredoresEmpenho.h"
#include "import/execucao/DriverExecucao.h"
#include "import/execucao/importadores/Importacao.h"
#include "import/execucao/registro/Registro.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

using execucao::Importacao;
using execucao::Registro;
using execucao::TipoRegistroExecucao;

// What the recording importers saw, in order (an importer is a plain function).
std::vector<std::string>& Gravados() {
    static std::vector<std::string> gravados;
    return gravados;
}

void Gravar(Importacao& importacao, const Registro& registro) {
    Gravados().push_back(registro.linha() + " (" + std::to_string(importacao.CodigoEntidade) + "/" +
                         std::to_string(importacao.ano) + ")");
}

// Every record type of the year's table with `importador` and, when `colunas` > 0, that column count.
std::vector<TipoRegistroExecucao> Tabela(execucao::Importador importador, int colunas = 0) {
    std::vector<TipoRegistroExecucao> tabela;
    for (TipoRegistroExecucao tipo : execucao::TiposRegistroExecucao()) {
        tipo.importador = importador;
        if (colunas > 0)
            tipo.colunas2018 = tipo.colunas2019 = colunas;
        tabela.push_back(tipo);
    }
    return tabela;
}

// The table with the importer of one record type replaced.
void Substituir(std::vector<TipoRegistroExecucao>& tabela, std::string_view arquivo, std::string_view tipo,
                execucao::Importador importador) {
    for (auto& t : tabela)
        if (t.arquivo == arquivo && t.tipo == tipo)
            t.importador = importador;
}

class DriverExecucao : public testing::Test {
protected:
    explicit DriverExecucao(int ano = 2019) : amb(ano) { Gravados().clear(); }

    // Every save routine the driver runs, as "FILE routine".
    std::vector<std::string> salvamentos;
    void gravarSalvamentos() {
        amb.driver().definirAoSalvar(
            [this](const std::string& arquivo, std::string_view rotina) { salvamentos.push_back(arquivo + " " + std::string(rotina)); });
    }

    AmbienteExecucao amb;
};

TEST_F(DriverExecucao, DispatchesEachLineByItsFileAndExactTypeInTheOrderOfTheFiles) {
    const auto tabela = Tabela(Gravar, 1);
    amb.driver().definirTiposRegistro(tabela);
    amb.escreverArquivos({
        {"ORGAO.CSV", {"10;02;02;18245678000190", "11;x;y;z"}}, // only read ahead
        {"EMP.CSV", {"10;EMP-1;x", "10 ;EMP-2;x", " 10;EMP-3;x", "99;EMP-4;x", "20;EMP-5;x;", "11;EMP-6;x; "}},
        {"ANL.CSV", {"", "   ", "\t", "11;ANL-1"}},
        {"RSP.CSV", {"22;RSP-1"}},
        {"LQD.CSV", {"12;LQD-1"}},
        {"ALQ.CSV", {"11;ALQ-1"}},
        {"OPS.CSV", {"14;OPS-1"}},
        {"AOP.CSV", {"11;AOP-1"}},
        {"OBELAC.CSV", {"10;OBELAC-1"}},
        {"AOB.CSV", {"11;AOB-1"}},
        {"EXT.CSV", {"11;EXT-0", "32;EXT-1"}}, // EXT.CSV has no type 11
        {"AEX.CSV", {"10;AEX-1"}},
        {"CTB.CSV", {"50;CTB-1"}},
        {"REC.CSV", {"11;REC-1"}},
        {"ARC.CSV", {"21;ARC-1"}},
    });

    EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(Gravados(), (std::vector<std::string>{
                              "10;EMP-1;x; (1/2019)",
                              "10;EMP-3;x; (1/2019)",   // blanks before the type are trimmed
                              "20;EMP-5;x; (1/2019)",   // no second ";"
                              "11;EMP-6;x; ; (1/2019)", // ";" appended before the trim
                              "11;ANL-1; (1/2019)",
                              "22;RSP-1; (1/2019)",
                              "12;LQD-1; (1/2019)",
                              "11;ALQ-1; (1/2019)",
                              "14;OPS-1; (1/2019)",
                              "11;AOP-1; (1/2019)",
                              "10;OBELAC-1; (1/2019)",
                              "11;AOB-1; (1/2019)",
                              "32;EXT-1; (1/2019)",
                              "10;AEX-1; (1/2019)",
                              "50;CTB-1; (1/2019)",
                              "11;REC-1; (1/2019)",
                              "21;ARC-1; (1/2019)",
                          }));
    EXPECT_TRUE(amb.ui.messages.empty());
    // The run's end stays on the label, without a count, until the window shows the end's own.
    EXPECT_EQ(amb.ui.infoLabel, "Finalizando a incorporação do mês de Junho...");
    EXPECT_EQ(amb.ui.qtdLabel, "");
}

// ---- Saves ----

class SalvamentosPorAno : public DriverExecucao, public testing::WithParamInterface<int> {
protected:
    SalvamentosPorAno() : DriverExecucao(GetParam()) {}
};

TEST_P(SalvamentosPorAno, AfterEveryFileTheAuxiliaryRegistersThenTheFilesGroup) {
    gravarSalvamentos();
    amb.escreverArquivos({});
    EXPECT_EQ(amb.incorporar(3), ResultadoIncorporacao::Concluida);

    const std::vector<std::string> despes2018 = {"salvaDespes"};
    const std::vector<std::string> despes2019 = {"salvaDespes", "salvaLiq", "salvaDessub"};
    const auto& grupoDespesas = GetParam() == 2018 ? despes2018 : despes2019;
    std::vector<std::string> esperados;
    auto arquivo = [&](const std::string& nome, const std::vector<std::string>& grupo) {
        esperados.push_back(nome + " salvaTabelasAuxiliares");
        for (const auto& rotina : grupo)
            esperados.push_back(nome + " " + rotina);
    };
    arquivo("ORGAO.CSV", {});
    for (const char* nome : {"EMP.CSV", "ANL.CSV", "RSP.CSV"})
        arquivo(nome, grupoDespesas);
    for (const char* nome : {"LQD.CSV", "ALQ.CSV"})
        arquivo(nome, {"salvaLiq", "salvaDessub"});
    for (const char* nome : {"OPS.CSV", "AOP.CSV"})
        arquivo(nome, {"salvaDessub", "salvaPagamentos"});
    for (const char* nome : {"OBELAC.CSV", "AOB.CSV"})
        arquivo(nome, {});
    for (const char* nome : {"EXT.CSV", "AEX.CSV"})
        arquivo(nome, {"salvaDespes", "salvaLiq", "salvaDessub", "salvaPagamentos"});
    arquivo("CTB.CSV", {"salvaTransfBancaria"});
    for (const char* nome : {"REC.CSV", "ARC.CSV"})
        arquivo(nome, {"salvaReceita"});
    EXPECT_EQ(salvamentos, esperados);
}

INSTANTIATE_TEST_SUITE_P(Anos, SalvamentosPorAno, testing::Values(2018, 2019), testing::PrintToStringParamName());

// ---- Cancel ----

// EMP 10 appends a commitment; LQD 10 appends a liquidation of it, and its line "10;PARE" is where
// the user presses "Cancelar".
void EmpenhoDeTeste(Importacao& importacao, const Registro& registro) {
    Gravar(importacao, registro);
    auto& qDespes = *importacao.consultas.qDespes;
    qDespes.append();
    qDespes.setField("PKEMP", ++importacao.run.PK_Despes);
    qDespes.setField("VADEM", "100,00");
}

// The engine whose cancel flag LiquidacaoDeTeste raises (an importer is a plain function).
DMIncorporacao*& MotorDoCancelamento() {
    static DMIncorporacao* motor = nullptr;
    return motor;
}

void LiquidacaoDeTeste(Importacao& importacao, const Registro& registro) {
    Gravar(importacao, registro);
    auto& qViewliq = *importacao.consultas.qViewliq;
    qViewliq.append();
    qViewliq.setField("PKEMP", importacao.run.PK_Despes);
    qViewliq.setField("NUMSUB", static_cast<int>(Gravados().size()));
    if (registro[1] == "PARE")
        MotorDoCancelamento()->CancelarInc = true;
}

TEST_F(DriverExecucao, ACancelInTheMiddleOfAFileForgetsItsRowsRollsTheMonthBackAndSavesNothingMore) {
    auto tabela = Tabela(Gravar, 1);
    Substituir(tabela, "EMP.CSV", "10", EmpenhoDeTeste);
    Substituir(tabela, "LQD.CSV", "10", LiquidacaoDeTeste);
    amb.driver().definirTiposRegistro(tabela);
    MotorDoCancelamento() = &amb.dm;
    gravarSalvamentos();
    amb.escreverArquivos({{"EMP.CSV", {"10;E;x"}}, {"LQD.CSV", {"10;1", "10;PARE", "10;3"}}, {"ARC.CSV", {"21;ARC"}}});
    amb.ui.expectMessage(TextoFimCancelado());

    EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Cancelada);
    EXPECT_EQ(Gravados(), (std::vector<std::string>{"10;E;x; (1/2019)", "10;1; (1/2019)", "10;PARE; (1/2019)"}));
    EXPECT_EQ(salvamentos.back(), "RSP.CSV salvaDessub"); // nothing saved after the cancel
    EXPECT_EQ(amb.ui.infoLabel, TextoIncorporacaoCancelada);
    EXPECT_FALSE(amb.driver().consultas().qViewliq->hasChanges());
    // The earlier group's commitment was saved in the month's transaction, which the cancel rolls back.
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESPES WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '06'"), 0);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM VIEWLIQ"), 0);
    // The frame ends as after a complete run.
    EXPECT_TRUE(amb.gatilhosInativos().empty());
    EXPECT_EQ(amb.trava(), "30/06/2019");
}

// EMP 10 appends a commitment the database refuses (TPEM holds two characters).
void EmpenhoRecusado(Importacao& importacao, const Registro& registro) {
    EmpenhoDeTeste(importacao, registro);
    importacao.consultas.qDespes->setField("TPEM", "XXX");
}

TEST_F(DriverExecucao, ARefusedSaveEndsTheRunAsFailedWithoutReadingTheRemainingFiles) {
    auto tabela = Tabela(Gravar, 1);
    Substituir(tabela, "EMP.CSV", "10", EmpenhoRecusado);
    amb.driver().definirTiposRegistro(tabela);
    amb.escreverArquivos({{"EMP.CSV", {"10;E;x"}}, {"ARC.CSV", {"21;ARC"}}});
    amb.ui.allowMessages(true); // the save names the refused table

    EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Falhou);
    EXPECT_EQ(Gravados(), (std::vector<std::string>{"10;E;x; (1/2019)"}));
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESPES"), 0);
    EXPECT_TRUE(amb.gatilhosInativos().empty());
    EXPECT_EQ(amb.trava(), "30/06/2019");
}

// ---- Short lines ----

struct LinhaCurta {
    const char* nome;
    const char* arquivo;
    int ano;
    std::string linha;
    int mensagens;
};

void PrintTo(const LinhaCurta& caso, std::ostream* os) { *os << caso.nome; }

class LinhasCurtas : public testing::TestWithParam<LinhaCurta> {};

// One SplitCsv message per column the record type reads in the year and the line lacks; the
// importers are left out (a no-op in their place), so only the reading of the columns counts.
TEST_P(LinhasCurtas, OneMessagePerMissingColumnOfTheRecordTypeInTheYear) {
    const LinhaCurta& caso = GetParam();
    AmbienteExecucao amb(caso.ano);
    const auto tabela = Tabela(nullptr);
    amb.driver().definirTiposRegistro(tabela);
    amb.escreverArquivos({{caso.arquivo, {caso.linha}}});
    amb.ui.allowMessages(true);

    EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(static_cast<int>(amb.ui.messages.size()), caso.mensagens);
    for (const auto& mensagem : amb.ui.messages) {
        EXPECT_TRUE(mensagem.text.starts_with("Posição maior ou menor que o tamanho da String!")) << mensagem.text;
        EXPECT_EQ(mensagem.kind, TipoIconeMsg::Error);
    }
}

std::string Repetido(std::string_view texto, int vezes) {
    std::string r;
    for (int i = 0; i < vezes; ++i)
        r += texto;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, LinhasCurtas,
    testing::Values(LinhaCurta{"Anl10TypeAlone", "ANL.CSV", 2018, "10;", 9},
                    LinhaCurta{"Anl11TwoOfFive", "ANL.CSV", 2019, "11;a;b", 3},
                    LinhaCurta{"Ctb21In2018", "CTB.CSV", 2018, "21;", 8},
                    LinhaCurta{"Ctb21In2019", "CTB.CSV", 2019, "21;", 9},
                    LinhaCurta{"Ctb22CompleteIn2018", "CTB.CSV", 2018, "22;1;2;3;4;5", 0},
                    LinhaCurta{"Ctb22OneShortIn2019", "CTB.CSV", 2019, "22;1;2;3;4;5", 1},
                    LinhaCurta{"Rec11In2018", "REC.CSV", 2018, "11;", 4},
                    LinhaCurta{"Rec11In2019", "REC.CSV", 2019, "11;", 7},
                    LinhaCurta{"Arc12In2019", "ARC.CSV", 2019, "12;1;2;3;4", 3},
                    LinhaCurta{"Rsp20SplitOnly", "RSP.CSV", 2018, "20;", 17},
                    LinhaCurta{"Ops11", "OPS.CSV", 2019, "11;1;2;3", 12},
                    LinhaCurta{"Aob10EmptyLastColumnPresent", "AOB.CSV", 2019, "10" + Repetido(";", 14), 0},
                    LinhaCurta{"Aob10EmptyLastColumnWithoutItsSemicolon", "AOB.CSV", 2019, "10" + Repetido(";", 13), 1},
                    LinhaCurta{"UnknownTypeSilent", "EXT.CSV", 2019, "11;", 0},
                    LinhaCurta{"TypeWithABlankSilent", "AEX.CSV", 2019, "10 ;", 0},
                    // Read ahead: EMP.CSV columns 0 to 2 of every line, then the record's own.
                    LinhaCurta{"Emp12ReadAheadAndRecord", "EMP.CSV", 2018, "12;02001", 1 + 3},
                    LinhaCurta{"Emp10ReadAheadAndRecord", "EMP.CSV", 2019, "10;", 2 + 35},
                    // ORGAO.CSV: column 3 of its first type-10 line only.
                    LinhaCurta{"Orgao10ReadAhead", "ORGAO.CSV", 2019, "10;02", 1},
                    LinhaCurta{"Orgao11Silent", "ORGAO.CSV", 2019, "11;", 0}),
    [](const testing::TestParamInfo<LinhaCurta>& info) { return std::string(info.param.nome); });

// ---- Files and what is read ahead ----

// A file removed after the check, or one that is there and cannot be read (a folder of its name),
// gives both messages; it contributes no lines and the run goes on.
TEST_F(DriverExecucao, AFileMissingOrUnreadableShowsBothMessagesAndTheRunGoesOn) {
    for (const bool pasta : {false, true}) {
        Gravados().clear();
        amb.ui.messages.clear();
        const auto tabela = Tabela(Gravar, 1);
        amb.driver().definirTiposRegistro(tabela);
        amb.escreverArquivos({{"ANL.CSV", {"11;ANL"}}, {"ARC.CSV", {"21;ARC"}}});
        amb.removerArquivo("ANL.CSV");
        const std::string caminho = amb.pastaPlanilhas() + "ANL.CSV";
        if (pasta)
            std::filesystem::create_directories(caminho);
        const std::string dica = "\r\"" + caminho + "\"\r\rVerifique se o arquivo existe na pasta informada e as "
                                 "permissões de acesso da pasta e do arquivo. E execute o sistema como "
                                 "\"Administrador\"!";
        amb.ui.expectMessage("Não foi possível verificar a quantidade de linhas do arquivo: " + dica);
        amb.ui.expectMessage("Não foi possível carregar as informações do arquivo: " + dica);

        // The driver alone: the frame's check would have stopped the run.
        const ParametrosIncorporacao parametros = amb.parametros(6);
        db::Transaction transacao(amb.conexao());
        amb.driver().preparaQuerys(parametros, transacao, AjustaGeradores(amb.conexao(), transacao, parametros.AnoAtual));
        EXPECT_EQ(amb.driver().IncorporacaoExecucaoOrcamentariaExtra(parametros), ResultadoIncorporacao::Concluida);
        EXPECT_EQ(Gravados(), std::vector<std::string>{"21;ARC; (1/2019)"}) << pasta;
        EXPECT_EQ(amb.ui.messages.at(0).kind, TipoIconeMsg::Error);
        std::filesystem::remove(caminho);
    }
}

// EMP 11 asks for the creditor of its commitment; EMP 10 fills the context, EMP 11 and ANL 11
// report what they find of it.
void Contexto(Importacao& importacao, const Registro& registro) {
    const auto& ctx = importacao.ctx;
    Gravados().push_back(registro.linha() + " ctx[" + ctx.nroEmpenhoAux + (ctx.achou ? " achou" : "") +
                         (ctx.achouConta ? " achouConta" : "") + (ctx.ext30Aceito ? " ext30" : "") + "]");
}

void EmpenhoComContexto(Importacao& importacao, const Registro& registro) {
    importacao.ctx.LimpaCampos();
    importacao.ctx.nroEmpenhoAux = registro[1];
    importacao.ctx.achou = importacao.ctx.achouConta = importacao.ctx.ext30Aceito = true;
}

void CredorDoEmpenho(Importacao& importacao, const Registro& registro) {
    Contexto(importacao, registro);
    Gravados().back() += " CODIF " + std::to_string(importacao.credores.ExisteRegistro12_EMP(
                                         registro[1], registro[2], importacao.run.cnpjEntidadeIncorporacao,
                                         *importacao.conjuntos.qLocaliza5));
}

TEST_F(DriverExecucao, CreditorRecordsAndTheCnpjAreReadAheadAndNoContextOutlivesItsFileOrRun) {
    auto tabela = Tabela(nullptr, 3);
    Substituir(tabela, "EMP.CSV", "10", EmpenhoComContexto);
    Substituir(tabela, "EMP.CSV", "11", CredorDoEmpenho);
    Substituir(tabela, "ANL.CSV", "11", Contexto);
    amb.driver().definirTiposRegistro(tabela);
    amb.escreverArquivos({
        {"ORGAO.CSV", {std::string("10;02;02;") + CnpjEntidadeExecucao}},
        {"EMP.CSV", {"11;02001;1;x", "10;E1;x;y", "11;02001;2;x", "12;02001;1;2"}},
        {"ANL.CSV", {"11;02001;1;x"}},
    });
    EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(amb.driver().run().cnpjEntidadeIncorporacao, CnpjEntidadeExecucao);
    EXPECT_EQ(Gravados(), (std::vector<std::string>{
                              "11;02001;1;x; ctx[] CODIF 0",                         // its creditor record comes later
                              "11;02001;2;x; ctx[E1 achou achouConta ext30] CODIF 1", // the entity's own
                              "11;02001;1;x; ctx[]",                                 // a new file, a clean context
                          }));

    // A second run whose ORGAO.CSV has no type-10 line: no CNPJ, so no creditor of the entity; the
    // first run's creditor records are gone.
    Gravados().clear();
    amb.escreverArquivos({{"ORGAO.CSV", {"11;02;02;x"}}, {"EMP.CSV", {"11;02001;1;x", "11;02001;2;x"}}});
    EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(amb.driver().run().cnpjEntidadeIncorporacao, "");
    EXPECT_EQ(Gravados(), (std::vector<std::string>{"11;02001;1;x; ctx[] CODIF 0", "11;02001;2;x; ctx[] CODIF 0"}));
}

} // namespace
} // namespace tce::test
