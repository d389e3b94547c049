// The look-up sets of an execution run on a seeded year database, opened as a run of March opens
// them: each opens for the entity and finds what the database holds by the keys the importers
// search with (of the commitments, liquidations, parcels and paid orders of earlier months, those
// of the numbers the month names); the placeholder creditor is inserted once; rows that tie on a
// searched key give the one with the lowest key.
#include <gtest/gtest.h>

#include <string>

#include "common/FonteRecurso.h"
#include "import/execucao/BancoDaExecucao.h"
#include "support/ConjuntosDoMes.h"

namespace tce::test {
namespace {

using execucao::ConjuntosExecucao;

// Commitments, liquidations, parcels and a paid order that an earlier run of entity 1 wrote, on
// the first budget line of the seed (1001: unit 02.02.01, source 100) and on the line of the
// processed balances of earlier years (1901), beside rows the sets must leave out.
const char* const MovimentoAnterior = R"(
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, FRC, VINGRUPO, FRG, FRI, VINCODIGO, EMPRESA_INCORP, MES_INCORP)
    VALUES (10, 7, 1001, '10.02.2019', 'OR', 100, '99', '999', '99', '9', '999', 1, '02');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODLO_ANT, FRC, VINGRUPO, FRG, FRI, VINCODIGO, EMPRESA_INCORP, MES_INCORP)
    VALUES (11, 8, 1901, '31.12.2018', 'OR', 50, '020301', '01', '001', '20', '2', '000', 1, '02');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (12, 9, 1001, '10.02.2019', 'OR', 100);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, EMPRESA_INCORP, MES_INCORP)
    VALUES (13, 7, 1001, '10.02.2019', 'AN', 100, 1, '02');
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, LIQSEQ_ORDCRONOL, DATAE, VADEM, EMPRESA_INCORP, MES_INCORP)
    VALUES (10, 1, '1', '15.02.2019', 60, 1, '02');
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, LIQSEQ_ORDCRONOL, DATAE, VADEM, EMPRESA_INCORP, MES_INCORP)
    VALUES (10, 2, '2', '16.02.2019', 40, 1, '02');
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMLIQ_TCE, DATAE, VADEM, EMPRESA_INCORP, MES_INCORP)
    VALUES (10, 1, 1, '1', '20.02.2019', 60, 1, '02');
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMLIQ_TCE, DATAE, VADEM, EMPRESA_INCORP, MES_INCORP)
    VALUES (10, 3, 1, '1', '21.02.2019', -10, 1, '02');
INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, ORDPG_TCE, EMPRESA, DATAE, COMP, VALOR, EMPRESA_INCORP, MES_INCORP)
    VALUES (900, 900, '55', 1, '20.02.2019', 'S', 60, 1, '02');
INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB, COMP, EMPRESA_INCORP, MES_INCORP) VALUES (900, 10, 1, 'N', 1, '02');
INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, CONTAD, VALOR, COMP, EMPRESA_INCORP, MES_INCORP)
    VALUES (0, 900, '10234-5', 2, 60, 'N', 1, '02');
)";

// The month of the runs of these tests; the earlier rows are February's.
constexpr int Marco = 3;

class ConjuntosExecucaoTest : public testing::TestWithParam<int> {
protected:
    ConjuntosExecucaoTest() : banco(GetParam(), MovimentoAnterior) {}

    void abre() { AbrirConjuntosDoMes(banco.conjuntos, banco.conexao(), banco.transacao, 1, GetParam(), Marco); }

    ConjuntoConsulta& abre(std::unique_ptr<ConjuntoConsulta> ConjuntosExecucao::*conjunto) {
        abre();
        return *(banco.conjuntos.*conjunto);
    }

    BancoDaExecucao banco;
};

TEST_P(ConjuntosExecucaoTest, EveryBudgetLineOfTheSeedIsFoundByItsClassification) {
    ConjuntoConsulta& fichas = abre(&ConjuntosExecucao::qLocaliza);
    fichas.garantirIndice("FICHA_CLASSIFICACAO",
                          "EMPRESA;PODER;ORGAO;UNIDADE;FUNCAO;SUBFUNCAO;PROGRAMA;PROJATIV;ACAO;CATEGORIA;GRUPO;"
                          "MODALIDADE;ELEMENTO;DESDOBRO;FONINDUSO;FONGRUPO;FONCODIGO;VINGRUPO;VINCODIGO");
    int procuradas = 0;
    for (const auto& f : mesExecucao(GetParam(), 6).semente.fichasDespesa) {
        if (f.extra != "N")
            continue;
        const FonteRecurso fonte = splitFonteRecurso(f.fonte);
        const db::Row* linha = fichas.procurar(
            "FICHA_CLASSIFICACAO",
            {1, f.poder, f.orgao, f.unidade, f.funcao, f.subfuncao, f.programa, f.projativ, f.acao, f.categoria,
             f.grupo, f.modalidade, f.elemento, f.desdobro, fonte.FONINDUSO, fonte.FONGRUPO, fonte.FONCODIGO,
             fonte.VINGRUPO, fonte.VINCODIGO});
        ASSERT_NE(linha, nullptr) << f.ficha;
        EXPECT_EQ((*linha)["FICHA"].asInteger(), f.ficha);
        ++procuradas;
    }
    EXPECT_GT(procuradas, 0);
}

TEST_P(ConjuntosExecucaoTest, CommitmentsOfEarlierRunsCarryTheirLineUnitSourceAndHighestNumsub) {
    ConjuntoConsulta& empenhos = abre(&ConjuntosExecucao::qLocaliza2);
    banco.conjuntos.EmpenhosNomeados({"7", "8", "9"});
    // Only the entity's own, positive, not cancelled commitments: 12 (unmarked) and 13 (AN) are left out.
    ASSERT_EQ(empenhos.linhas().size(), 2u);
    empenhos.garantirIndice("EMPENHO", "EMPRESA_INCORP;NEMPG;DATAE");

    const db::Row* doAno = empenhos.procurar("EMPENHO", {1, "7", "10/02/2019"});
    ASSERT_NE(doAno, nullptr);
    EXPECT_EQ((*doAno)["PKEMP"].asInteger(), 10);
    EXPECT_EQ((*doAno)["PODER"].asText() + (*doAno)["ORGAO"].asText() + (*doAno)["UNIDADE"].asText(), "020201");
    // The budget line's source, not the commitment's own columns.
    EXPECT_EQ((*doAno)["FONCODIGO_"].asText() + (*doAno)["VINGRUPO_"].asText() + (*doAno)["FONGRUPO_"].asText() +
                  (*doAno)["FONINDUSO_"].asText() + (*doAno)["VINCODIGO_"].asText(),
              banco.texto("SELECT FONCODIGO || VINGRUPO || FONGRUPO || FONINDUSO || VINCODIGO FROM DESDIS "
                          "WHERE FICHA = 1001"));
    EXPECT_EQ((*doAno)["NUMSUB_VIEWLIQ"].asInteger(), 2);
    EXPECT_EQ((*doAno)["NUMSUB_DESSUB"].asInteger(), 3);

    // A line of earlier years' commitments: unit and source of the commitment itself.
    const db::Row* restos = empenhos.procurar("EMPENHO", {1, 8, "31/12/2018"});
    ASSERT_NE(restos, nullptr);
    EXPECT_EQ((*restos)["PODER"].asText() + (*restos)["ORGAO"].asText() + (*restos)["UNIDADE"].asText(), "020301");
    EXPECT_EQ((*restos)["FONCODIGO_"].asText() + (*restos)["VINGRUPO_"].asText() + (*restos)["FONGRUPO_"].asText() +
                  (*restos)["FONINDUSO_"].asText() + (*restos)["VINCODIGO_"].asText(),
              "01001202000");
    EXPECT_EQ((*restos)["NUMSUB_VIEWLIQ"].asInteger(), 0);

    if (GetParam() >= 2019) {
        EXPECT_EQ((*doAno)["RPROC"].asText(), "X"); // a line without RPROC
        EXPECT_EQ((*restos)["RPROC"].asText(), "S");
    } else {
        EXPECT_EQ(restos->columns().find("RPROC"), db::Columns::npos);
    }
}

TEST_P(ConjuntosExecucaoTest, LiquidationsParcelsAndPaidOrdersAreFoundWithTheirCommitment) {
    abre();
    banco.conjuntos.LiquidacoesNomeadas({"7"});
    banco.conjuntos.OrdensNomeadas({"55"});
    ConjuntoConsulta& liquidacoes = *banco.conjuntos.qLocaliza3;
    liquidacoes.garantirIndice("LIQUIDACAO", "EMPRESA_INCORP;NEMPG;DATAE_EMPENHO;LIQSEQ_ORDCRONOL");
    const db::Row* liquidacao = liquidacoes.procurar("LIQUIDACAO", {1, 7, "10/02/2019", "2"});
    ASSERT_NE(liquidacao, nullptr);
    EXPECT_EQ((*liquidacao)["NUMSUB"].asInteger(), 2);
    EXPECT_EQ((*liquidacao)["FONCODIGO"].asText(), "01");
    EXPECT_EQ((*liquidacao)["NUMSUB_DESSUB"].asInteger(), 3);

    ConjuntoConsulta& parcelas = *banco.conjuntos.qLocaliza4;
    parcelas.garantirIndice("PARCELA", "EMPRESA_INCORP;NEMPG;NUMSUB");
    const db::Row* anulada = parcelas.procurar("PARCELA", {1, 7, 3});
    ASSERT_NE(anulada, nullptr);
    EXPECT_EQ((*anulada)["TIPOPARCELA"].asText(), "AN");
    EXPECT_EQ((*anulada)["NUMSUB_LIQ"].asInteger(), 1);
    EXPECT_EQ((*anulada)["DATAE_LIQ"].asText(), "15/02/2019");
    EXPECT_EQ((*parcelas.procurar("PARCELA", {1, 7, 1}))["TIPOPARCELA"].asText(), "");

    ConjuntoConsulta& ordens = *banco.conjuntos.qLocaliza8;
    ordens.garantirIndice("ORDEM", "TIPO;EMPRESA_INCORP;ORDPG_TCE");
    const db::Row* ordem = ordens.procurar("ORDEM", {"OR", 1, "55"});
    ASSERT_NE(ordem, nullptr);
    EXPECT_EQ((*ordem)["ORDPG"].asInteger(), 900);
    EXPECT_EQ((*ordem)["CONTA"].asText(), "10234-5");
    EXPECT_EQ((*ordem)["PKEMP"].asInteger(), 10);
    EXPECT_EQ((*ordem)["MAX_NUMSUB_DESSUB"].asInteger(), 3);
}

TEST_P(ConjuntosExecucaoTest, CreditorsDocumentKindsAccountsRevenueAndAgreements) {
    abre();
    const ConjuntosExecucao& c = banco.conjuntos;

    const db::Row* credor = c.qLocaliza5->procurar("AUDESP_NUMERO", {CnpjEntidadeExecucao});
    ASSERT_NE(credor, nullptr);
    EXPECT_EQ((*credor)["CODIF"].asInteger(), 1);

    c.qLocaliza6->garantirIndice("CODIGO", "CODIGO");
    EXPECT_EQ((*c.qLocaliza6->procurar("CODIGO", {99}))["DESCR"].asText(), "OUTROS");

    c.qLocaliza7->garantirIndice("CONTA", "TIPO_CONTA;CONTA_TCE");
    const db::Row* movimento = c.qLocaliza7->procurar("CONTA", {"CM", "10234"});
    ASSERT_NE(movimento, nullptr);
    EXPECT_EQ((*movimento)["CONTA"].asText(), "10234-5");
    const db::Row* fundeb = c.qLocaliza7->procurar("CONTA", {"CM", "20456"}); // CONTA_XML when no court code
    ASSERT_NE(fundeb, nullptr);
    EXPECT_EQ((*fundeb)["FONGRUPOD"].asText(), "21");
    EXPECT_NE(c.qLocaliza7->procurar("CONTA", {"CX", "CAIXA"}), nullptr); // the account before its "-"
    EXPECT_EQ(c.qLocaliza7->procurar("CONTA", {"CM", "30678"}), nullptr); // another entity's

    c.qLocaliza9->garantirIndice("RECEITA", "DEDUCAO;IDDEDUCAO;CODRE;FONCODIGO;VINGRUPO;FONINDUSO;FONGRUPO;VINCODIGO");
    for (const auto& f : mesExecucao(GetParam(), 6).semente.fichasReceita) {
        const FonteRecurso fonte = splitFonteRecurso(f.fonte);
        const db::Row* ficha = c.qLocaliza9->procurar(
            "RECEITA", {"2", "", f.natureza, fonte.FONCODIGO, fonte.VINGRUPO, fonte.FONINDUSO, fonte.FONGRUPO,
                        fonte.VINCODIGO});
        ASSERT_NE(ficha, nullptr) << f.ficha;
        EXPECT_EQ((*ficha)["FICHA"].asInteger(), f.ficha);
    }

    if (GetParam() < 2019) {
        EXPECT_EQ(c.qLocaliza10, nullptr);
        return;
    }
    ASSERT_NE(c.qLocaliza10, nullptr);
    c.qLocaliza10->garantirIndice("CONVENIO", "NUMCONV;DTASSI");
    const db::Row* convenio = c.qLocaliza10->procurar("CONVENIO", {"12/2019", "15/01/2019"});
    ASSERT_NE(convenio, nullptr);
    EXPECT_EQ((*convenio)["CONVENIO"].asInteger(), 1);
}

TEST_P(ConjuntosExecucaoTest, ThePlaceholderCreditorIsInsertedOnce) {
    auto placeholders = [&] { return banco.numero("SELECT COUNT(*) FROM DESFOR WHERE CODIF = 0"); };
    ASSERT_EQ(placeholders(), 0);
    abre();
    EXPECT_EQ(placeholders(), 1);
    db::Query nome(banco.conexao());
    nome.open(banco.transacao, "SELECT NOME, AUDESP_NUMERO FROM DESFOR WHERE CODIF = 0");
    EXPECT_EQ(nome.field("NOME").asText(), "SEM FORNECEDOR - ACERTAR MANUALMENTE");
    EXPECT_TRUE(nome.field("AUDESP_NUMERO").isNull());
    // The set was read again after the insert: the placeholder is among its rows.
    EXPECT_EQ(banco.conjuntos.qLocaliza5->linhas().front()["CODIF"].asInteger(), 0);

    // A placeholder the user renamed is the placeholder still: the next run inserts none.
    banco.conexao().execute(banco.transacao, "UPDATE DESFOR SET NOME = 'A CONFERIR' WHERE CODIF = 0");
    abre();
    EXPECT_EQ(placeholders(), 1);
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM DESFOR WHERE NOME = 'A CONFERIR'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Anos, ConjuntosExecucaoTest, testing::Values(2018, 2019),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// ---- Rows that tie on a searched key ----

// Two rows per set that agree on everything the importers search by; the one with the higher key
// is inserted first, so that only the order of the set decides.
const char* const Empates = R"(
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (8002, 1, '77', '77', '77', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (8001, 1, '77', '77', '77', 'N');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, EMPRESA_INCORP, MES_INCORP)
    VALUES (41, 70, 1001, '10.02.2019', 'OR', 100, 1, '02');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, EMPRESA_INCORP, MES_INCORP)
    VALUES (40, 70, 1001, '10.02.2019', 'OR', 100, 1, '02');
INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES (61, 'B', '11111111111');
INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES (60, 'A', '11111111111');
INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR, REGPADRAO) VALUES (52, 'OUTROS DOCUMENTOS', 'N');
INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR, REGPADRAO) VALUES (51, 'OUTROS DOCUMENTOS', 'N');
INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CODIGO_TCE) VALUES ('777-1', 1, '311201', '777');
INSERT INTO DESCON_DETALHE (CONTAD, CONTA, FONCODIGO, VINGRUPO) VALUES (902, '777-1', '01', '000');
INSERT INTO DESCON_DETALHE (CONTAD, CONTA, FONCODIGO, VINGRUPO) VALUES (901, '777-1', '01', '000');
INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, CODRENUMERO) VALUES ('1.9.9.9.99.99.00', '1.9.9.9.99.9.9.00', '19999999');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONCODIGO, VINGRUPO, FONINDUSO, FONGRUPO, VINCODIGO)
    VALUES (3902, 1, '1.9.9.9.99.99.00', 'N', '01', '000', '0', '00', '000');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONCODIGO, VINGRUPO, FONINDUSO, FONGRUPO, VINCODIGO)
    VALUES (3901, 1, '1.9.9.9.99.99.00', 'N', '01', '000', '0', '00', '000');
INSERT INTO CADCONV (CONVENIO, NUMCONV, DTASSI) VALUES (9, '77/2019', '01.03.2019');
INSERT INTO CADCONV (CONVENIO, NUMCONV, DTASSI) VALUES (8, '77/2019', '01.03.2019');
)";

class EmpatesDosConjuntosTest : public testing::Test {
protected:
    EmpatesDosConjuntosTest() : banco(2019, Empates) {
        AbrirConjuntosDoMes(banco.conjuntos, banco.conexao(), banco.transacao, 1, 2019, Marco);
        banco.conjuntos.EmpenhosNomeados({"70"});
    }

    // The key column of the row that the search on `campos` with `chave` gives.
    std::int64_t chaveEncontrada(ConjuntoConsulta& conjunto, const char* campos, const db::Params& chave,
                                 const char* colunaChave) {
        conjunto.garantirIndice(campos, campos);
        const db::Row* linha = conjunto.procurar(campos, chave);
        return linha ? (*linha)[colunaChave].asInteger() : -1;
    }

    BancoDaExecucao banco;
};

TEST_F(EmpatesDosConjuntosTest, TheRowWithTheLowestKeyOfItsTableWins) {
    ConjuntosExecucao& c = banco.conjuntos;
    EXPECT_EQ(chaveEncontrada(*c.qLocaliza, "EMPRESA;PODER;ORGAO;UNIDADE", {1, "77", "77", "77"}, "FICHA"), 8001);
    EXPECT_EQ(chaveEncontrada(*c.qLocaliza2, "EMPRESA_INCORP;NEMPG;DATAE", {1, 70, "10/02/2019"}, "PKEMP"), 40);
    EXPECT_EQ(chaveEncontrada(*c.qLocaliza5, "AUDESP_NUMERO", {"11111111111"}, "CODIF"), 60);
    EXPECT_EQ(chaveEncontrada(*c.qLocaliza6, "DESCR", {"OUTROS DOCUMENTOS"}, "CODIGO"), 51);
    EXPECT_EQ(chaveEncontrada(*c.qLocaliza7, "TIPO_CONTA;CONTA_TCE", {"CM", "777"}, "CONTAD"), 901);
    EXPECT_EQ(chaveEncontrada(*c.qLocaliza9, "DEDUCAO;CODRE", {"2", "19999999"}, "FICHA"), 3901);
    EXPECT_EQ(chaveEncontrada(*c.qLocaliza10, "NUMCONV", {"77/2019"}, "CONVENIO"), 8);
}

// ---- Revenue deductions ----

// A deduction (ficha 3101 of entity 1) of the revenue code of ficha 3001; the same revenue code
// also has a ficha of entity 2, with a lower number, and a second one of entity 1.
const char* const Deducoes = R"(
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONCODIGO, VINGRUPO, FONINDUSO, FONGRUPO, VINCODIGO)
    VALUES (2001, 2, '1.1.1.2.50.01.00', 'N', '01', '000', '0', '00', '000');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONCODIGO, VINGRUPO, FONINDUSO, FONGRUPO, VINCODIGO)
    VALUES (3101, 1, '9.1.1.1.2.50.01.00', 'N', '01', '000', '0', '00', '000');
INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF) VALUES (3101, '1.1.1.2.50.01.00');
)";

TEST(DeducoesDoConjuntoTest, ADeductionTakesTheRevenueFichaOfItsOwnEntity) {
    BancoDaExecucao banco(2019, Deducoes);
    // Two fichas of the code: the open does not fail.
    AbrirConjuntosDoMes(banco.conjuntos, banco.conexao(), banco.transacao, 1, 2019, Marco);
    ConjuntoConsulta& receitas = *banco.conjuntos.qLocaliza9;
    receitas.garantirIndice("DEDUCAO", "DEDUCAO;IDDEDUCAO;FICHADEDUZ");
    const db::Row* deducao = receitas.procurar("DEDUCAO", {"1", "1.", 3101});
    ASSERT_NE(deducao, nullptr);
    // Of fichas 3001 and 3002 of entity 1 (sources 100 and 101) the lowest; never 2001 of entity 2.
    EXPECT_EQ((*deducao)["FICHA"].asInteger(), 3001);
    EXPECT_EQ((*deducao)["FONCODIGO"].asText(), "01");
}

} // namespace
} // namespace tce::test
