// The bank accounts file (CTB.CSV) imported by a run, in both layouts: the transfers between two
// accounts of the entity become TRANSFERENCIA rows, one per transfer whether one or both of its
// halves are reported; every other record writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "import/execucao/LinhaDoArquivo.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

using Linhas = std::vector<std::string>;

// The demo's accounts of entity 1: 10234 (CONTA 10234-5, sub-accounts 2 for source 100 and 3 for
// 101), 20456 (20456-7, sub-account 4 for 118) and the cash account CAIXA-1 (court code CAIXA,
// sub-account 1). The tests add 40111 (40111-0), a bank account without any sub-account.
constexpr const char* ContaSemSubConta =
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, BALCO_TCE, NOME_COMPLETO, CODIGO_TCE) "
    "VALUES ('40111-0', 1, '311201', '111110601', 'BANCO SEM SUBCONTAS', '40111');\n";

// A line of record 21: the line's account and source, the kind, the amount, the other account
// and its source.
struct Movimento {
    std::string conta, fonte, tipo, valor, outraConta, outraFonte;
};

// A TRANSFERENCIA row as "origin CONTA|CONTAD|destination CONTA|CONTAD|VALOR".
struct CasoTransferencia {
    std::string nome;
    std::vector<Movimento> movimentos;
    Linhas transferencias;
    Linhas mensagens;
};

std::string MensagemSemConta(const std::string& conta) {
    return "Arquivo CTB: \r\nNão foi encontrada na base uma conta bancária (exceto CAIXA) com as seguintes "
           "informações: \r\nEntidade: 1, Conta: " +
           conta + ". \r\n";
}

const Movimento Saida500{"10234", "100", "06", "500,00", "20456", "118"};
const Movimento Entrada500{"20456", "118", "05", "500,00", "10234", "100"};
const std::string De10234Para20456 = "10234-5|2|20456-7|4|";

std::vector<CasoTransferencia> Casos() {
    return {
        {"TheExitAndTheEntryOfOneTransferMakeOneRow", {Saida500, Entrada500}, {De10234Para20456 + "500"}, {}},
        {"WhicheverHalfComesFirst", {Entrada500, Saida500}, {De10234Para20456 + "500"}, {}},
        {"HalvesOfDifferentAmountsAreTwoTransfers",
         {Saida500, {"20456", "118", "05", "400,00", "10234", "100"}},
         {De10234Para20456 + "500", De10234Para20456 + "400"},
         {}},
        {"AnEntryAloneHasTheOtherAccountAsOrigin",
         {{"20456", "118", "05", "300,00", "10234", "100"}},
         {De10234Para20456 + "300"},
         {}},
        {"AnExitAloneHasItsOwnAccountAsOrigin",
         {{"20456", "118", "06", "300,00", "10234", "101"}},
         {"20456-7|4|10234-5|3|300"},
         {}},
        // Two genuine transfers of the same amount between the same accounts in one month.
        {"TwoEqualTransfersStayTwoRows", {Saida500, Saida500, Entrada500, Entrada500},
         {De10234Para20456 + "500", De10234Para20456 + "500"},
         {}},
        {"TwoEqualExitsWithoutEntriesAreTwoRows", {Saida500, Saida500},
         {De10234Para20456 + "500", De10234Para20456 + "500"},
         {}},
        {"AnUnmatchedHalfWaitsForItsPartnerAcrossOtherTransfers",
         {Saida500, {"10234", "101", "06", "500,00", "20456", "118"}, Entrada500},
         {De10234Para20456 + "500", "10234-5|3|20456-7|4|500"},
         {}},
        // Only the codes 05 and 06 are transfers.
        {"OtherKindsWriteNothing",
         {{"10234", "100", "01", "500,00", "20456", "118"},
          {"10234", "100", "5", "500,00", "20456", "118"},
          {"10234", "100", "0", "500,00", "20456", "118"},
          {"10234", "100", "6", "500,00", "20456", "118"},
          {"10234", "100", "05, 06", "500,00", "20456", "118"},
          {"10234", "100", "", "500,00", "20456", "118"}},
         {},
         {}},
        // The other account named without its source is not ready; it never takes the source of
        // the line before.
        {"TheOtherAccountWithoutItsSourceIsNotReady",
         {Saida500, {"10234", "100", "06", "700,00", "20456", ""}},
         {De10234Para20456 + "500"},
         {}},
        {"ANonBankAccountIsLogged",
         {{"10234", "100", "06", "500,00", "CAIXA", "100"}, {"99999", "100", "05", "500,00", "10234", "100"},
          {"10234", "100", "06", "500,00", "", ""}, {"40111", "100", "06", "500,00", "10234", "100"}},
         {},
         {MensagemSemConta("CAIXA"), MensagemSemConta("99999"), MensagemSemConta(""), MensagemSemConta("40111")}},
    };
}

struct CasoAno {
    CasoTransferencia caso;
    int ano;
};

void PrintTo(const CasoAno& caso, std::ostream* os) { *os << caso.caso.nome << " " << caso.ano; }

std::vector<CasoAno> CasosDosAnos() {
    std::vector<CasoAno> casos;
    for (int ano : {2018, 2019})
        for (auto& caso : Casos())
            casos.push_back({caso, ano});
    return casos;
}

std::string DiaDeJunho(int ano) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "2806%04d", ano);
    return texto;
}

// Record 21 of the year's layout; in 2019 with a description of the movement, which changes
// nothing.
std::string Linha21(int ano, const Movimento& m) {
    RegistroExecucao registro(layoutExecucao("CTB.CSV", "21", ano));
    registro.com("codCTB", m.conta)
        .com("codFontRecursos", m.fonte)
        .com("tipoEntrSaida", m.tipo)
        .com("valorEntrSaida", m.valor)
        .com("codCTBTransf", m.outraConta)
        .com("codFonteCTBTransf", m.outraFonte);
    if (ano >= 2019)
        registro.com("dscOutrasMov", "Transferência");
    return registro.texto();
}

// The lines of CTB.CSV: every record type; the movements of an account and source follow their
// balance record 20 (which clears the record context), then come records 22, 30, 31, 40 and 50.
Linhas ArquivoCtb(int ano, const std::vector<Movimento>& movimentos) {
    Linhas linhas{linhaExecucao(ano, "CTB.CSV", "10", {})};
    const Movimento* anterior = nullptr;
    for (const Movimento& m : movimentos) {
        if (anterior == nullptr || anterior->conta != m.conta || anterior->fonte != m.fonte)
            linhas.push_back(linhaExecucao(ano, "CTB.CSV", "20", {{"codCTB", m.conta}, {"codFontRecursos", m.fonte}}));
        linhas.push_back(Linha21(ano, m));
        anterior = &m;
    }
    for (const char* tipo : {"22", "30", "31", "40"})
        linhas.push_back(linhaExecucao(ano, "CTB.CSV", tipo, {}));
    linhas.push_back(linhaExecucao(ano, "CTB.CSV", "50", {{"dataSituacao", DiaDeJunho(ano)}}));
    return linhas;
}

std::unique_ptr<AmbienteExecucao> Rodar(int ano, int mes, const Linhas& ctb) {
    auto amb = std::make_unique<AmbienteExecucao>(ano, AmbienteExecucao::Marcadores::NoTemplate, ContaSemSubConta);
    amb->ui.allowMessages(true);
    amb->escreverArquivos({{"CTB.CSV", ctb}});
    EXPECT_EQ(amb->incorporar(mes), ResultadoIncorporacao::Concluida);
    return amb;
}

class TransferenciaBancaria : public ::testing::TestWithParam<CasoAno> {};

TEST_P(TransferenciaBancaria, RowsAndMessages) {
    const auto& [caso, ano] = GetParam();
    auto amb = Rodar(ano, 6, ArquivoCtb(ano, caso.movimentos));

    EXPECT_EQ(resumoLinhas(*amb, "SELECT CONTAORIGEM, CONTADORIGEM, CONTADESTINO, CONTADDESTINO, VALOR "
                                 "FROM TRANSFERENCIA ORDER BY NTRANSF"),
              caso.transferencias);
    EXPECT_EQ(amb->dm.ListaDeErros(), caso.mensagens);
    EXPECT_EQ(amb->contar("SELECT COUNT(*) FROM DESCON_DETALHE"), 5);
}

INSTANTIATE_TEST_SUITE_P(Casos, TransferenciaBancaria, ::testing::ValuesIn(CasosDosAnos()),
                         [](const ::testing::TestParamInfo<CasoAno>& info) {
                             return info.param.caso.nome + "_" + std::to_string(info.param.ano);
                         });

class ContaBancariaTest : public ::testing::TestWithParam<int> {
protected:
    int ano() const { return GetParam(); }
};

TEST_P(ContaBancariaTest, ATransferRowCarriesTheRunsMarkersAndTheLastDayOfTheMonth) {
    for (int mes : {2, 13}) {
        auto amb = Rodar(ano(), mes, ArquivoCtb(ano(), {Saida500}));
        const std::string dtlan = (mes == 2 ? "28/02/" : "31/12/") + std::to_string(ano());
        const std::string marcador = mes == 2 ? "02" : "13";
        EXPECT_EQ(resumoLinhas(*amb, "SELECT NTRANSF, CONTAORIGEM, CONTADORIGEM, CONTADESTINO, CONTADDESTINO, VALOR, "
                                     "NOME, TRANSF_COMPLETA, DTLAN, CHEQN, TIPODOCFINAN, EMPRESA_INCORP, MES_INCORP "
                                     "FROM TRANSFERENCIA"),
                  Linhas{"1|10234-5|2|20456-7|4|500|Transferência entre contas|"
                         "Transferência entre contas: 10234-5 -> 20456-7|" +
                         dtlan + "|-|-|1|" + marcador})
            << mes;
    }
}

TEST_P(ContaBancariaTest, AMissingSubAccountIsInsertedOnceForBothAccountsOfATransfer) {
    // 10234 has no sub-account for the source 118, 20456 none for 100.
    auto amb = Rodar(ano(), 6,
                     ArquivoCtb(ano(), {{"10234", "118", "06", "500,00", "20456", "100"},
                                        {"20456", "100", "05", "500,00", "10234", "118"},
                                        {"10234", "118", "06", "200,00", "20456", "100"}}));

    EXPECT_EQ(resumoLinhas(*amb, "SELECT CONTAD, CONTA, DESCRICAO, BALCO_TAVO, BALCO_TCE, FONINDUSO, FONGRUPO, "
                                 "FONCODIGO, VINGRUPO, VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO, "
                                 "CONTADNUM FROM DESCON_DETALHE WHERE CONTAD > 5 ORDER BY CONTAD"),
              (Linhas{"6|10234-5|BANCO DO BRASIL - MOVIMENTO|311201|111110601|2|21|01|018|000|110|0|0|0|0|-",
                      "7|20456-7|CAIXA ECONÔMICA FEDERAL - FUNDEB|311201|111110601|0|00|01|000|000|110|0|0|0|0|-"}));
    EXPECT_EQ(resumoLinhas(*amb, "SELECT CONTAORIGEM, CONTADORIGEM, CONTADESTINO, CONTADDESTINO, VALOR "
                                 "FROM TRANSFERENCIA ORDER BY NTRANSF"),
              (Linhas{"10234-5|6|20456-7|7|500", "10234-5|6|20456-7|7|200"}));
    EXPECT_EQ(amb->dm.ListaDeErros(), Linhas{});
}

TEST_P(ContaBancariaTest, ARunAgainStartsWithoutTheHalvesOfTheRunBefore) {
    auto amb = Rodar(ano(), 6, ArquivoCtb(ano(), {{"10234", "118", "06", "500,00", "20456", "118"}}));
    ASSERT_EQ(amb->contar("SELECT COUNT(*) FROM TRANSFERENCIA"), 1);

    // The same month again with only the other half: the earlier run is removed first, and the
    // half waits for no row of that run; the sub-account inserted by the first run is found.
    amb->escreverArquivos({{"CTB.CSV", ArquivoCtb(ano(), {{"20456", "118", "05", "500,00", "10234", "118"}})}});
    EXPECT_EQ(amb->incorporar(6), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(resumoLinhas(*amb, "SELECT CONTAORIGEM, CONTADORIGEM, CONTADESTINO, CONTADDESTINO, VALOR, MES_INCORP "
                                 "FROM TRANSFERENCIA"),
              Linhas{"10234-5|6|20456-7|4|500|06"});
    EXPECT_EQ(amb->contar("SELECT COUNT(*) FROM DESCON_DETALHE"), 6);
}

// What a record 21 converts, and when: its own source always (before its kind is looked at), the
// other account's source only for a transfer, the amount only when both sub-accounts are ready.
struct CasoConversao {
    std::string nome;
    Movimento movimento;
    bool falha;
};

class ConversaoDaMovimentacao : public ::testing::TestWithParam<CasoConversao> {};

TEST_P(ConversaoDaMovimentacao, EndsTheRunWithTheFileAndLineOrNot) {
    const CasoConversao& caso = GetParam();
    auto amb = std::make_unique<AmbienteExecucao>(2019);
    amb->ui.allowMessages(true);
    amb->escreverArquivos({{"CTB.CSV", {linhaExecucao(2019, "CTB.CSV", "10", {}), Linha21(2019, caso.movimento)}}});
    EXPECT_EQ(amb->incorporar(6), caso.falha ? ResultadoIncorporacao::Falhou : ResultadoIncorporacao::Concluida);
    const bool mostrouOLugar =
        !amb->ui.messages.empty() &&
        amb->ui.messages.front().text.ends_with("\r\rArquivo: CTB.CSV\rLinha: 2\r\nO mês foi mantido como estava antes da incorporação.");
    EXPECT_EQ(mostrouOLugar, caso.falha);
    EXPECT_EQ(amb->contar("SELECT COUNT(*) FROM TRANSFERENCIA"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConversaoDaMovimentacao,
    ::testing::Values(CasoConversao{"SourceOfAReceipt", {"10234", "1x0", "01", "500,00", "", ""}, true},
                      CasoConversao{"OtherSourceOfATransfer", {"10234", "100", "06", "500,00", "20456", "ab"}, true},
                      CasoConversao{"OtherSourceOfAReceipt", {"10234", "100", "01", "500,00", "20456", "ab"}, false},
                      CasoConversao{"AmountOfAReadyTransfer", {"10234", "100", "06", "cinco", "20456", "118"}, true},
                      CasoConversao{"AmountTowardsAnUnknownAccount", {"10234", "100", "06", "cinco", "99999", "118"},
                                    false}),
    [](const ::testing::TestParamInfo<CasoConversao>& info) { return info.param.nome; });

INSTANTIATE_TEST_SUITE_P(Anos, ContaBancariaTest, ::testing::Values(2018, 2019), ::testing::PrintToStringParamName());

} // namespace
} // namespace tce::test
