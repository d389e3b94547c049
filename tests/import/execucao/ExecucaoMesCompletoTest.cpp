// A whole generated month of the execution kind on a real database, for 2018 and 2019: from
// "Incorporar" in the window to the end message, run again, undone with "Desincorporar", and
// ended early by a refused row, by "Cancelar" and by a conversion error.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Cancelamento.h"
#include "engine/DesfazMes.h"
#include "engine/EstadoDoEsquema.h"
#include "engine/IncorporacaoCancelada.h"
#include "import/execucao/JanelaExecucao.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "import/execucao/LinhaDoArquivo.h"
#include "support/ConfigFixture.h"
#include "support/EstornoComFonteInvalida.h"
#include "support/TestServer.h"

namespace tce::test {
namespace {

using Linhas = std::vector<std::string>;
using Contagens = std::map<std::string, std::int64_t>;

const char* const AvisoInconsistencias =
    "Houveram algumas inconsistências ao incorporar que podem ter deixado a incorporação incompleta!\r\n"
    "Verifique, e se necessário, desincorpore o mês em questão, faça os ajustes e incorpore novamente!";
const std::string TextoErro = "Houve erros na incorporação! Entrar em Contato com suporte!\r\n";
const char* const FimDeJunho = "Fim da incorporação do mês de Junho";

// The generated month's inconsistencies: in 2019 the revenue lines without an agreement log the
// empty one, once per ficha and file.
Linhas LogEsperado(int ano) {
    if (ano < 2019)
        return {};
    Linhas log;
    for (const auto& [arquivo, ficha] : {std::pair{"REC", "3001"}, {"REC", "3002"}, {"REC", "3004"}, {"ARC", "3001"}})
        log.push_back(std::string("Arquivo ") + arquivo +
                      ": \r\nNão foi encontrado o convênio número  da data de . \r\nFicha da Receita: " + ficha + ".\r\n");
    return log;
}

// Rows of each marked table that June of entity 1 holds.
Contagens ContagensDoMes(AmbienteExecucao& amb) {
    Contagens contagens;
    for (std::string_view tabela : TabelasMarcadas)
        contagens[std::string(tabela)] =
            amb.contar("SELECT COUNT(*) FROM " + std::string(tabela) + " WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '06'");
    return contagens;
}

// Every row of every marked table (all columns but `semColunas`), as "TABLE|col=value|...",
// sorted: a picture of the tables to compare whole.
Linhas Instantaneo(AmbienteExecucao& amb, std::string_view filtro = "", const std::set<std::string>& semColunas = {}) {
    Linhas linhas;
    for (std::string_view tabela : TabelasMarcadas) {
        for (const db::Row& linha : amb.linhas("SELECT * FROM " + std::string(tabela) + " " + std::string(filtro))) {
            std::string texto(tabela);
            for (std::size_t i = 0; i < linha.size(); ++i) {
                const std::string& coluna = linha.columns().name(i);
                if (semColunas.contains(std::string(tabela) + "." + coluna))
                    continue;
                texto += "|" + coluna + "=" + (linha.at(i).isNull() ? "-" : linha.at(i).asText());
            }
            linhas.push_back(std::move(texto));
        }
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// The keys the database or the run's counters assign: a second run of the month gives its rows
// other numbers.
const std::set<std::string> ChavesAtribuidas = {
    "DESPES.PKEMP",     "DESPES.PKEMPA",  "VIEWLIQ.PKEMP",   "DESSUB.PKEMP", "ORDPAG.ORDPG",   "DESCSUB.PKEMP",
    "DESCSUB.ORDPG",    "SUBORD.ORDPG",   "SUBORD.PKEMP",    "CHEQORD.ORDPG", "CHEQORD.CHEQORD", "RECEIT.NLANC",
    "ORDCRE.ORDCRE",    "TIPO_EXTRA.CODIGO", "EXTRA.CODIGO_TIPO_EXTRA", "TRANSFERENCIA.NTRANSF", "ORDCRE.NLANC"};

// The month's rows of the marked tables, keys left out.
Linhas LinhasDoMes(AmbienteExecucao& amb) {
    return Instantaneo(amb, "WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '06'", ChavesAtribuidas);
}

// The rows of each marked table the generated June gives. Commitments: three with two sources, a
// reinforcement, a cancellation, the earlier year's balances and the extra-budgetary payment's;
// liquidations: their own (2019 also the processed balance's of 31 December); orders: one per
// paid parcel and source, the cancellation's, the extra-budgetary payment and its cancellation
// (2019 also the payment of the processed balance), each with its link and bank document;
// parcels: 2018 one per liquidation, 2019 one per payment; revenue five entries with their
// deposits; the new extra-budgetary kind; a transfer written from both sides, one row.
Contagens ContagensEsperadas(int ano) {
    const bool em2019 = ano >= 2019;
    return {{"DESPES", 11},         {"VIEWLIQ", em2019 ? 10 : 9}, {"DESSUB", 11},      {"ORDPAG", em2019 ? 11 : 10},
            {"DESCSUB", 2},         {"SUBORD", em2019 ? 11 : 10}, {"CHEQORD", em2019 ? 11 : 10},
            {"RECDIS", 0},          {"RECEIT", 5},                {"ORDCRE", 5},       {"DESDIS", 0},
            {"EXTRA", 0},           {"TIPO_EXTRA", 1},            {"TRANSFERENCIA", 1}};
}

// A few rows that show the month's chain: the extra-budgetary commitment, the reinforced
// commitment's liquidation, the orders with their bank documents, the revenue and the transfer.
Linhas LinhasEscolhidas(AmbienteExecucao& amb) {
    Linhas linhas;
    for (const char* sql :
         {"SELECT NEMPG, FICHA, CODIF, TPEM, VADEM FROM DESPES WHERE MES_INCORP = '06' AND TPEM = 'EX' "
          "AND ANO_RESTO IS NULL",
          "SELECT D.NEMPG, D.FICHA, V.NUMSUB, V.DATAE, V.VADEM FROM VIEWLIQ V JOIN DESPES D ON D.PKEMP = V.PKEMP "
          "WHERE V.MES_INCORP = '06' AND D.FICHA = 1001",
          "SELECT O.ORDPG_TCE, O.DATAE, O.VALOR, C.CONTA, C.VALOR FROM ORDPAG O LEFT JOIN CHEQORD C ON C.ORDPG = O.ORDPG "
          "WHERE O.MES_INCORP = '06' AND O.ORDPG_TCE IN (600001, 600801, 600802, 600901) ORDER BY O.ORDPG_TCE, O.DATAE, O.VALOR, C.CONTA, C.VALOR",
          "SELECT FICHA, DTLAN, VAREC, CONTA, CONTAD FROM RECEIT WHERE MES_INCORP = '06' ORDER BY FICHA, DTLAN, VAREC",
          "SELECT CONTAORIGEM, CONTADESTINO, VALOR, DTLAN FROM TRANSFERENCIA WHERE MES_INCORP = '06'"})
        for (std::string& linha : resumoLinhas(amb, sql))
            linhas.push_back(std::move(linha));
    return linhas;
}

Linhas LinhasEscolhidasEsperadas(int ano) {
    const std::string junho = "/06/" + std::to_string(ano);
    return {"1|501|4|EX|450",
            "600001|1001|1|10" + junho + "|1700",
            // One order of two sources: two rows, both bank documents on the second (the one current
            // when the documents are read); the order of the second source pays 500 less the INSS.
            "600001|15" + junho + "|500|10234-5|350",
            "600001|15" + junho + "|500|10234-5|1700",
            "600001|15" + junho + "|1700|-|-",
            "600801|19" + junho + "|-300|10234-5|-300",
            "600802|26" + junho + "|-50|10234-5|-50",
            "600901|20" + junho + "|450|10234-5|430",
            "3001|30" + junho + "|-60|CAIXA-1|1",
            "3001|30" + junho + "|1200|CAIXA-1|1",
            "3002|30" + junho + "|300|CAIXA-1|6",
            "3003|30" + junho + "|5000|CAIXA-1|7",
            "3004|30" + junho + "|100|CAIXA-1|1",
            "10234-5|20456-7|5000|30" + junho};
}

// Each key generator the run re-aligns, with the highest key it must give more than.
struct GeradorEChave {
    const char* gerador;
    const char* maximo;
};
const GeradorEChave GeradoresDaExecucao[] = {
    {"GEN_DESPES", "SELECT MAX(PKEMP) FROM DESPES"},       {"GEN_DESSUB", "SELECT MAX(PKEMP) FROM DESPES"},
    {"GEN_ORDPAG", "SELECT MAX(ORDPG) FROM ORDPAG"},       {"GEN_CHEQORD", "SELECT MAX(CHEQORD) FROM CHEQORD"},
    {"GEN_ORDCRE", "SELECT MAX(ORDCRE) FROM ORDCRE"},      {"GEN_RECEIT", "SELECT MAX(NLANC) FROM RECEIT"},
    {"GEN_TIPO_EXTRA_ID", "SELECT MAX(CODIGO) FROM TIPO_EXTRA"},
    {"GEN_TRANSFERENCIA", "SELECT MAX(NTRANSF) FROM TRANSFERENCIA"}};

void EsperarGeradoresAcimaDasChaves(AmbienteExecucao& amb) {
    for (const auto& [gerador, maximo] : GeradoresDaExecucao) {
        const auto linhas = amb.linhas(maximo);
        const std::int64_t chave = linhas.at(0).at(0).isNull() ? 0 : linhas.at(0).at(0).asInteger();
        EXPECT_GT(amb.contar(std::string("SELECT NEXT VALUE FOR ") + gerador + " FROM RDB$DATABASE"), chave) << gerador;
    }
}

// The end message of June, then the warning when the run logged inconsistencies.
void EsperarFim(AmbienteExecucao& amb) {
    amb.ui.expectMessage(FimDeJunho);
    if (!LogEsperado(amb.ano()).empty())
        amb.ui.expectMessage(AvisoInconsistencias);
}

class ExecucaoMesCompleto : public testing::TestWithParam<int> {
protected:
    int ano() const { return GetParam(); }
};

TEST_P(ExecucaoMesCompleto, RunsFromTheWindowAgainAndIsUndoneToTheDatabaseBefore) {
    AmbienteExecucao amb(ano());
    const MesExecucao mes = mesExecucao(ano(), 6);
    JanelaExecucao janela(amb, mes);
    const Linhas antes = Instantaneo(amb);

    amb.ui.answers = {true, false}; // confirm the run; no apportionment
    EsperarFim(amb);
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();

    EXPECT_EQ(ContagensDoMes(amb), ContagensEsperadas(ano()));
    EXPECT_EQ(LinhasEscolhidas(amb), LinhasEscolhidasEsperadas(ano()));
    EXPECT_EQ(janela.form.log, LogEsperado(ano()));
    EXPECT_TRUE(amb.gatilhosInativos().empty());
    EsperarGeradoresAcimaDasChaves(amb);
    const Linhas linhasDoMes = LinhasDoMes(amb);

    // The same month again: the earlier run is removed first, the same rows come back.
    amb.ui.answers = {true, false};
    EsperarFim(amb);
    janela.form.log.clear();
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();
    janela.controlador.AguardarTrabalho();
    EXPECT_EQ(ContagensDoMes(amb), ContagensEsperadas(ano()));
    EXPECT_EQ(LinhasEscolhidas(amb), LinhasEscolhidasEsperadas(ano()));
    EXPECT_EQ(LinhasDoMes(amb), linhasDoMes);
    EXPECT_EQ(janela.form.log, LogEsperado(ano()));
    EXPECT_TRUE(amb.gatilhosInativos().empty());
    EsperarGeradoresAcimaDasChaves(amb);

    // "Desincorporar": the marked tables as before the first run.
    amb.ui.answers = {true};
    amb.ui.expectMessage("Desincorporação realizada com sucesso!");
    janela.controlador.btnDesincorporarClick();
    janela.controlador.AguardarTrabalho();
    EXPECT_EQ(Instantaneo(amb), antes);
    EXPECT_TRUE(amb.gatilhosInativos().empty());
}

// The cancellations of June's payments (AOP, AEX) incorporated as July, a month after the payments:
// they find the paid orders of June and write what they write when June holds them itself.
TEST_P(ExecucaoMesCompleto, CancellationsFindThePaidOrdersOfAnEarlierMonth) {
    const auto cancelamentos = [](AmbienteExecucao& amb) {
        std::vector<std::string> linhas;
        for (const auto& linha : amb.linhas("SELECT ORDPG_TCE || '|' || VALOR || '|' || DATAE FROM ORDPAG "
                                            "WHERE VALOR < 0 ORDER BY 1"))
            linhas.push_back(linha.at(0).asText());
        return linhas;
    };
    const MesExecucao junho = mesExecucao(ano(), 6);
    AmbienteExecucao umMes(ano());
    umMes.ui.allowMessages(true);
    umMes.escreverMes(junho);
    ASSERT_EQ(umMes.incorporar(6), ResultadoIncorporacao::Concluida);
    const auto esperados = cancelamentos(umMes);
    ASSERT_EQ(esperados.size(), 2u); // one order, one extra-budgetary payment

    MesExecucao semCancelamentos = junho;
    MesExecucao soCancelamentos(ano(), 7);
    for (const char* arquivo : {"AOP.CSV", "AEX.CSV"}) {
        soCancelamentos.arquivo(arquivo).registros = junho.arquivo(arquivo).registros;
        semCancelamentos.arquivo(arquivo).registros.clear();
    }
    soCancelamentos.arquivo("ORGAO.CSV").registros = junho.arquivo("ORGAO.CSV").registros;
    AmbienteExecucao doisMeses(ano());
    doisMeses.ui.allowMessages(true);
    doisMeses.escreverMes(semCancelamentos);
    ASSERT_EQ(doisMeses.incorporar(6), ResultadoIncorporacao::Concluida);
    EXPECT_TRUE(cancelamentos(doisMeses).empty());
    doisMeses.escreverMes(soCancelamentos);
    ASSERT_EQ(doisMeses.incorporar(7), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(cancelamentos(doisMeses), esperados);
    EXPECT_EQ(doisMeses.contar("SELECT COUNT(*) FROM ORDPAG WHERE VALOR < 0 AND MES_INCORP = '07'"), 2);
}

// June's commitment, liquidation and payment files incorporated over eight months, each a month
// after the files whose rows it searches (the reinforcements, EMP 20, a month after the
// commitments): every search finds the rows of the earlier months, so the tables hold what June
// alone writes, but for the keys the run assigns and the month marker.
TEST_P(ExecucaoMesCompleto, EachFileFindsWhatEarlierMonthsWroteAsTheSameMonthWould) {
    const std::vector<std::string> meses = {"EMP.CSV", "EMP.CSV", "ANL.CSV", "RSP.CSV",
                                            "LQD.CSV", "ALQ.CSV", "OPS.CSV", "AOP.CSV"};
    const MesExecucao completo = mesExecucao(ano(), 6);
    MesExecucao junho(ano(), 6);
    for (const std::string& arquivo : meses)
        junho.arquivo(arquivo).registros = completo.arquivo(arquivo).registros;
    junho.arquivo("ORGAO.CSV").registros = completo.arquivo("ORGAO.CSV").registros;
    std::set<std::string> semColunas = ChavesAtribuidas;
    for (std::string_view tabela : TabelasMarcadas)
        semColunas.insert(std::string(tabela) + ".MES_INCORP");

    AmbienteExecucao umMes(ano());
    umMes.ui.allowMessages(true);
    umMes.escreverMes(junho);
    ASSERT_EQ(umMes.incorporar(6), ResultadoIncorporacao::Concluida);
    // The searches of every kind found what they search.
    ASSERT_GT(umMes.contar("SELECT COUNT(*) FROM DESPES WHERE REFORCO = 'S'"), 0);
    ASSERT_GT(umMes.contar("SELECT COUNT(*) FROM DESPES WHERE TPEM = 'AN'"), 0);
    ASSERT_GT(umMes.contar("SELECT COUNT(*) FROM VIEWLIQ WHERE VADEM < 0"), 0);
    ASSERT_GT(umMes.contar("SELECT COUNT(*) FROM ORDPAG WHERE VALOR < 0"), 0);

    AmbienteExecucao varios(ano());
    varios.ui.allowMessages(true);
    for (std::size_t i = 0; i < meses.size(); ++i) {
        const int mes = 6 + static_cast<int>(i);
        MesExecucao parte(ano(), mes);
        parte.arquivo("ORGAO.CSV").registros = junho.arquivo("ORGAO.CSV").registros;
        const bool reforcos = i == 1;
        for (const auto& registro : junho.arquivo(meses[i]).registros)
            if (meses[i] != "EMP.CSV" || (registro.tipo() == "20") == reforcos)
                parte.arquivo(meses[i]).registros.push_back(registro);
        varios.escreverMes(parte);
        ASSERT_EQ(varios.incorporar(mes), ResultadoIncorporacao::Concluida) << meses[i];
    }
    EXPECT_EQ(Instantaneo(varios, "", semColunas), Instantaneo(umMes, "", semColunas));
}

// A transfer the database refuses when the run applies its rows (a check added here allows at
// most 1.000,00): the run ends as failed, nothing of the month is stored and the user is told by
// an error, not by the end message.
TEST_P(ExecucaoMesCompleto, ARefusedRowAtApplyStoresNothingOfTheMonthAndTellsTheUser) {
    AmbienteExecucao amb(ano(), AmbienteExecucao::Marcadores::NoTemplate,
                         "ALTER TABLE TRANSFERENCIA ADD CONSTRAINT CK_TRANSFERENCIA_TESTE CHECK (VALOR <= 1000);\n");
    JanelaExecucao janela(amb, mesExecucao(ano(), 6));
    const Linhas antes = Instantaneo(amb);
    amb.ui.allowMessages(true);
    amb.ui.answers = {true};
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();

    const Linhas mensagens = amb.ui.messageTexts();
    EXPECT_EQ(std::count(mensagens.begin(), mensagens.end(), std::string(FimDeJunho)), 0);
    ASSERT_FALSE(amb.ui.messages.empty());
    EXPECT_EQ(amb.ui.messages.at(0).kind, TipoIconeMsg::Error);
    EXPECT_NE(amb.ui.messages.at(0).text.find("CK_TRANSFERENCIA_TESTE"), std::string::npos) << amb.ui.messages.at(0).text;
    for (const auto& [tabela, n] : ContagensDoMes(amb))
        EXPECT_EQ(n, 0) << tabela;
    EXPECT_EQ(Instantaneo(amb), antes);
    EXPECT_TRUE(amb.gatilhosInativos().empty());
}

// A cancellation whose record 10 names an order number longer than ORDPAG.ORDPG_TCE, incorporated
// as July after June's payments: no paid order has it, so July holds what it holds without that
// cancellation (the other file's cancellation), and the LOG says it was not found.
struct CancelamentoDeOrdemLonga {
    const char* nome;
    const char* arquivo;
    const char* aviso; // the LOG line up to the number
};

class OrdemLonga : public testing::TestWithParam<std::tuple<int, CancelamentoDeOrdemLonga>> {};

TEST_P(OrdemLonga, IsNotFoundAndTheMonthGoesOn) {
    const auto& [ano, caso] = GetParam();
    const std::string numero = "1234567890123456789012345678901234567";
    const MesExecucao completo = mesExecucao(ano, 6);
    MesExecucao junho = completo;
    MesExecucao julho(ano, 7);
    julho.arquivo("ORGAO.CSV").registros = completo.arquivo("ORGAO.CSV").registros;
    for (const char* arquivo : {"AOP.CSV", "AEX.CSV"}) {
        julho.arquivo(arquivo).registros = completo.arquivo(arquivo).registros;
        junho.arquivo(arquivo).registros.clear();
    }
    MesExecucao julhoSemCancelamento = julho;
    julhoSemCancelamento.arquivo(caso.arquivo).registros.clear();
    for (RegistroExecucao& registro : julho.arquivo(caso.arquivo).registros)
        if (registro.tipo() == "10")
            registro.com("nroOP", numero);

    AmbienteExecucao amb(ano);
    amb.ui.allowMessages(true);
    amb.escreverMes(junho);
    ASSERT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
    amb.escreverMes(julhoSemCancelamento);
    ASSERT_EQ(amb.incorporar(7), ResultadoIncorporacao::Concluida);
    const Linhas julhoSemOCancelamento = Instantaneo(amb, "WHERE MES_INCORP = '07'", ChavesAtribuidas);
    ASSERT_FALSE(julhoSemOCancelamento.empty()); // the other file's cancellation

    amb.escreverMes(julho);
    amb.dm.LimparListaDeErros(); // June's, in 2019
    ASSERT_EQ(amb.incorporar(7), ResultadoIncorporacao::Concluida) << testing::PrintToString(amb.ui.messageTexts());
    EXPECT_EQ(amb.dm.ListaDeErros(), Linhas{caso.aviso + numero + ".\r\n"});
    EXPECT_EQ(Instantaneo(amb, "WHERE MES_INCORP = '07'", ChavesAtribuidas), julhoSemOCancelamento);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, OrdemLonga,
    testing::Combine(testing::Values(2019, 2018),
                     testing::Values(CancelamentoDeOrdemLonga{"AOP", "AOP.CSV",
                                                              "Arquivo AOP: \r\nNão foi encontrada na base nem na remessa "
                                                              "atual uma ordem de pagamento com as seguintes informações: "
                                                              "\r\nEntidade: 1, Ordpg_TCE: "},
                                     CancelamentoDeOrdemLonga{"AEX", "AEX.CSV",
                                                              "Arquivo AEX: \r\nNão foi encontrada na base nem na remessa "
                                                              "atual um pagamento EXTRA com as seguintes informações: "
                                                              "\r\nEntidade: 1, Ordpg_TCE: "})),
    [](const auto& info) {
        return std::get<1>(info.param).nome + std::string("_") + std::to_string(std::get<0>(info.param));
    });

// What a run that does not complete must leave as it found it: every row of the marked tables, the
// creditors, sub-accounts and GEN_ID_CONTAS, the generators' values, the triggers' states and the
// value constraints.
struct EstadoDaBase {
    Linhas linhas;
    std::map<std::string, std::int64_t> geradores;
    std::map<std::string, bool> gatilhos;
    std::map<std::string, std::string> restricoes;
    bool operator==(const EstadoDaBase&) const = default;
};

EstadoDaBase Estado(AmbienteExecucao& amb) {
    EstadoDaBase estado{Instantaneo(amb), {}, GatilhosInativos(amb.conexao()), RestricoesDeValor(amb.conexao())};
    for (const char* sql : {"SELECT * FROM DESFOR", "SELECT * FROM DESCON_DETALHE", "SELECT * FROM GEN_ID_CONTAS"})
        for (std::string& linha : resumoLinhas(amb, sql))
            estado.linhas.push_back(sql + (" " + linha));
    for (const char* gerador : {"GEN_DESPES", "GEN_DESSUB", "GEN_ORDPAG", "GEN_CHEQORD", "GEN_ORDCRE", "GEN_ORDCAI",
                                "GEN_RECEIT", "GEN_TIPO_EXTRA_ID", "GEN_TRANSFERENCIA"})
        estado.geradores[gerador] = amb.contar(std::string("SELECT GEN_ID(") + gerador + ", 0) FROM RDB$DATABASE");
    return estado;
}

// How a run of the month is interrupted after a complete earlier run of it.
// The cancels through the window's "Cancelar" (DMIncorporacao::PedirCancelamento) stop the run
// where it is: in the preparation, in the statement of a save, on a file without lines.
enum class Interrupcao {
    CancelEntreArquivos,
    CancelNumSalvamento,
    RecusaNoUltimoGrupo,
    ConversaoNoUltimoArquivo,
    CancelarNaPreparacao,
    CancelarDentroDoSalvamento,
    CancelarNoArquivoVazio
};

struct CasoInterrompido {
    int ano;
    Interrupcao interrupcao;
};

class MesInterrompido : public testing::TestWithParam<CasoInterrompido> {};

// However the second run of June ends early, the month is exactly the complete June of the first
// run, and so are the generators, triggers and constraints; the window shows neither the end
// message nor the apportionment offer.
TEST_P(MesInterrompido, LeavesTheMonthAsItWasWithoutEndMessageOrApportionment) {
    const auto [ano, interrupcao] = GetParam();
    AmbienteExecucao amb(ano);
    MesExecucao mes = mesExecucao(ano, 6);
    JanelaExecucao janela(amb, mes);
    amb.ui.answers = {true, false};
    EsperarFim(amb);
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();
    ASSERT_EQ(ContagensDoMes(amb), ContagensEsperadas(ano));
    const EstadoDaBase antes = Estado(amb);

    amb.ui.messages.clear();
    amb.ui.answers = {true}; // the confirmation only: an apportionment question would fail the test
    const std::string cancelada =
        "Incorporação cancelada pelo usuário!\r\nO mês foi mantido como estava antes da incorporação.";
    // "Cancelar" pressed when the label first shows a text beginning with `inicio`.
    const auto cancelarAoMostrar = [&](std::string inicio) {
        amb.ui.onSetLabel = [&amb, inicio](ProgressLabel rotulo, const std::string& texto) {
            if (rotulo == ProgressLabel::Info && texto.starts_with(inicio))
                amb.dm.PedirCancelamento();
        };
    };
    switch (interrupcao) {
    case Interrupcao::CancelEntreArquivos:
        amb.ui.onSetLabel = [&](ProgressLabel rotulo, const std::string& texto) {
            if (rotulo == ProgressLabel::Info && texto.starts_with("Arquivo Atual: OPS.CSV"))
                amb.dm.CancelarInc = true;
        };
        amb.ui.expectMessage(cancelada);
        break;
    case Interrupcao::CancelNumSalvamento:
        amb.driver().definirAoSalvar([&](const std::string& arquivo, std::string_view rotina) {
            if (arquivo == "AOP.CSV" && rotina == "salvaPagamentos")
                amb.dm.CancelarInc = true; // pressed while the group is written: seen at the next line
        });
        amb.ui.expectMessage(cancelada);
        break;
    case Interrupcao::CancelarNaPreparacao:
        cancelarAoMostrar("Preparando o banco de dados");
        amb.ui.expectMessage(cancelada);
        break;
    case Interrupcao::CancelarDentroDoSalvamento:
        // The statement that writes the payment orders is stopped: no line of the next file is read.
        amb.driver().definirAoSalvar([&](const std::string& arquivo, std::string_view rotina) {
            if (arquivo == "OPS.CSV" && rotina == "salvaPagamentos")
                amb.dm.PedirCancelamento();
        });
        amb.ui.onSetLabel = [&](ProgressLabel rotulo, const std::string& texto) {
            EXPECT_FALSE(rotulo == ProgressLabel::Info && texto.starts_with("Arquivo Atual: AOP.CSV")) << texto;
        };
        amb.ui.expectMessage(cancelada);
        break;
    case Interrupcao::CancelarNoArquivoVazio:
        mes.arquivo("ARC.CSV").registros.clear();
        remessaExecucao(janela.pastaDados, mes); // the remittance ZIP again, its last file empty
        cancelarAoMostrar("Arquivo Atual: ARC.CSV");
        amb.ui.expectMessage(cancelada);
        break;
    case Interrupcao::RecusaNoUltimoGrupo:
        amb.conexao().execute("ALTER TABLE RECEIT ADD CONSTRAINT CK_RECEIT_TESTE CHECK (VAREC <= 1000)");
        amb.ui.allowMessages(true);
        break;
    case Interrupcao::ConversaoNoUltimoArquivo: {
        EstornoComFonteInvalida(mes);
        remessaExecucao(janela.pastaDados, mes);  // the remittance ZIP again, with the bad line
        amb.ui.allowMessages(true);
        break;
    }
    }
    // The texts of the label from the acknowledgement of "Cancelar" on, each once in a row; a count
    // shown beside a busy bar.
    std::vector<std::string> rotulosDoCancelamento;
    std::vector<std::string> contagensAoLado;
    amb.ui.onSetLabel = [&, doCaso = amb.ui.onSetLabel](ProgressLabel rotulo, const std::string& texto) {
        if (amb.ui.maximum == 0 && !amb.ui.qtdLabel.empty())
            contagensAoLado.push_back(amb.ui.infoLabel + " | " + amb.ui.qtdLabel);
        const bool cancelando = !rotulosDoCancelamento.empty() || texto == TextoCancelandoIncorporacao;
        if (rotulo == ProgressLabel::Info && cancelando &&
            (rotulosDoCancelamento.empty() || rotulosDoCancelamento.back() != texto))
            rotulosDoCancelamento.push_back(texto);
        if (doCaso)
            doCaso(rotulo, texto);
    };
    janela.form.log.clear();
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();

    // A cancel through the button says so at once; once the run has stopped it says that the run
    // was cancelled, which stands behind the message. Where the month wrote some, the message
    // comes while the month is undone behind it: closed meanwhile (at once here), the label says
    // the undo goes on, and says the run was cancelled again once it is done.
    std::vector<std::string> esperados;
    if (interrupcao == Interrupcao::CancelarNaPreparacao)
        esperados = {TextoCancelandoIncorporacao, TextoIncorporacaoCancelada};
    if (interrupcao == Interrupcao::CancelarDentroDoSalvamento || interrupcao == Interrupcao::CancelarNoArquivoVazio)
        esperados = {TextoCancelandoIncorporacao, TextoIncorporacaoCancelada, TextoDesfazendoMes,
                     TextoIncorporacaoCancelada};
    EXPECT_EQ(rotulosDoCancelamento, esperados);
    EXPECT_EQ(contagensAoLado, std::vector<std::string>{});

    if (interrupcao == Interrupcao::RecusaNoUltimoGrupo)
        amb.conexao().execute("ALTER TABLE RECEIT DROP CONSTRAINT CK_RECEIT_TESTE");
    for (const auto& mensagem : amb.ui.messageTexts())
        EXPECT_FALSE(mensagem.starts_with("Fim da incorporação")) << mensagem;
    ASSERT_FALSE(amb.ui.messages.empty());
    EXPECT_NE(amb.ui.messages.front().text.find("O mês foi mantido como estava antes da incorporação."),
              std::string::npos)
        << amb.ui.messages.front().text;
    if (amb.ui.messages.front().text.starts_with(TextoIncorporacaoCancelada)) {
        EXPECT_EQ(amb.ui.messages.front().infoLabel, TextoIncorporacaoCancelada);
    }
    EXPECT_TRUE(Estado(amb) == antes);
    EXPECT_EQ(ContagensDoMes(amb), ContagensEsperadas(ano));
    EXPECT_TRUE(amb.gatilhosInativos().empty());
    EXPECT_EQ(amb.trava(), "30/06/" + std::to_string(ano));
}

std::vector<CasoInterrompido> CasosInterrompidos() {
    std::vector<CasoInterrompido> casos;
    for (const int ano : {2018, 2019})
        for (const Interrupcao i : {Interrupcao::CancelEntreArquivos, Interrupcao::CancelNumSalvamento,
                                    Interrupcao::RecusaNoUltimoGrupo, Interrupcao::ConversaoNoUltimoArquivo,
                                    Interrupcao::CancelarNaPreparacao, Interrupcao::CancelarDentroDoSalvamento,
                                    Interrupcao::CancelarNoArquivoVazio})
            casos.push_back({ano, i});
    return casos;
}

std::string NomeDoCaso(const testing::TestParamInfo<CasoInterrompido>& info) {
    static const char* const nomes[] = {"CancelBetweenFiles",         "CancelInASave",
                                        "RefusedRowInTheLastGroup",   "ConversionErrorInTheLastFile",
                                        "CancelButtonInPreparation",  "CancelButtonInsideASave",
                                        "CancelButtonOnAnEmptyFile"};
    return nomes[static_cast<int>(info.param.interrupcao)] + std::string("_") + std::to_string(info.param.ano);
}

INSTANTIATE_TEST_SUITE_P(Casos, MesInterrompido, testing::ValuesIn(CasosInterrompidos()), NomeDoCaso);

INSTANTIATE_TEST_SUITE_P(Anos, ExecucaoMesCompleto, testing::Values(2019, 2018), testing::PrintToStringParamName());

// The generated 2019 month through the Firebird server of test.sh (`Servidor` set in TAVO.INI).
TEST(ExecucaoMesCompletoNoServidor, RunsTheMonthThroughTheServer) {
    const auto servidor = testServer();
    if (!servidor)
        GTEST_SKIP() << "TCE_SERVER_PASSWORD not set: no test server";
    AmbienteExecucao amb(2019);
    std::ofstream(amb.raiz() / "programa" / "TAVO.INI", std::ios::binary)
        << "[TAVO]\r\nAno=2019\r\nServidor=" << servidor->host << "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados="
        << amb.raiz().string() << "/\r\nUsuarioBD=" << servidor->user << "\r\n";
    ScopedEnv env;
    env.set("ISC_USER", servidor->user);
    env.set("ISC_PASSWORD", servidor->password);
    JanelaExecucao janela(amb, mesExecucao(2019, 6));
    amb.ui.answers = {true, false};
    EsperarFim(amb);
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();
    EXPECT_EQ(amb.base.ConexaoTAVOBeforeConnect().conexao.database, servidor->address(amb.arquivoAno()));
    EXPECT_EQ(ContagensDoMes(amb), ContagensEsperadas(2019));
    EXPECT_EQ(LinhasEscolhidas(amb), LinhasEscolhidasEsperadas(2019));
    EXPECT_EQ(janela.form.log, LogEsperado(2019));
    EXPECT_TRUE(amb.gatilhosInativos().empty());
}

} // namespace
} // namespace tce::test
