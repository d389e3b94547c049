// The extra-budgetary movement (EXT.CSV, AEX.CSV) imported by a run of month 6, in both layouts:
// the kinds of items, the payments with their commitment chain, bank documents, withholdings and
// cancellations, with the rows and messages they give.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "import/execucao/LinhaDoArquivo.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

using Linhas = std::vector<std::string>;

// The seed of every execution month: kinds 1 (court code 1001, INSS, sub-type 1) and 2 (1003,
// IRRF, sub-type 3), each with a ficha per source: 501 .. 503 (kind 1, sources 100, 101, 118),
// 504 .. 506 (kind 2). Creditor 1 is the entity (its CNPJ), 4 the INSS. The bank account 10234
// has the sub-accounts 2 (source 100) and 3 (101), the account 20456 the sub-account 4 (118).
constexpr const char* CnpjInss = "29979036000140";

const std::string MensagemSemTipoNaFicha(const std::string& codEXT) {
    return "Arquivo EXT: \r\nNão foi encontrada na base uma ficha extra com as seguintes informações: \r\n"
           "Entidade: 1, Código da Extra TCE: " +
           codEXT + ".\r\n";
}

// The ficha message for the source 142 (FONINDUSO 3, FONGRUPO 32, FONCODIGO 01, VINGRUPO 042).
std::string MensagemSemFicha142(const std::string& codigoTce) {
    return "Arquivo EXT: \r\nNão foi encontrada na base uma ficha extra com as seguintes informações: \r\n"
           "Entidade: 1, \r\n"
           "Iduso (Fonte de Recurso): 3, Grupo (Fonte de Recurso): 32, Código (Fonte de Recurso): 01, \r\n"
           "Grupo (Código de Aplic.): 042, Código (Código de Aplic.): 000, \r\n"
           "Vinculada a um “Tipo da Extra” de código: " +
           codigoTce + ".\r\n";
}

std::string MensagemSemConta(const std::string& conta) {
    return "Arquivo EXT: \r\nNão foi encontrada na base uma conta bancária com as seguintes informações: \r\n"
           "Entidade: 1, Conta: " +
           conta + ". \r\n";
}

std::string MensagemSemPagamento(const std::string& nroOP) {
    return "Arquivo AEX: \r\nNão foi encontrada na base nem na remessa atual um pagamento EXTRA com as seguintes "
           "informações: \r\nEntidade: 1, Ordpg_TCE: " +
           nroOP + ".\r\n";
}

// A ficha of kind 1 for the source 142, whose parts the registers lack (FONINDUSO 3, FONGRUPO 32,
// VINGRUPO 042 and its VINCODIGO 000); kind 2 has none for it. A kind 3 (court code 1099,
// sub-type 99) with a ficha for the source 100 only.
constexpr const char* FichaInss142 =
    "INSERT INTO TIPO_EXTRA (CODIGO, CODIGO_TCE, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, DESCR_DESDOBRA) "
    "VALUES (3, '1099', 1, 99, 0, 'OUTRA', 'OUTRA');\n"
    "INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA) "
    "VALUES (602, 1, '218810199', '0', '00', '01', '000', '000', 3);\n"
    "INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA) "
    "VALUES (601, 1, '218810101', '3', '32', '01', '042', '000', 1);\n"
    "INSERT INTO DESDIS (FICHA, EMPRESA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, EXTRA, BALCO) "
    "VALUES (601, 1, '3', '32', '01', '042', '000', 'S', '218810101');\n";

class ExtraTest : public ::testing::TestWithParam<int> {
protected:
    int ano() const { return GetParam(); }

    // Day `dia` of June of the year, as the files write it and as a date reads back.
    std::string dia(int d) const {
        char texto[16];
        std::snprintf(texto, sizeof texto, "%02d06%04d", d, ano());
        return texto;
    }
    std::string data(int d) const {
        const std::string ddmmyyyy = dia(d);
        return ddmmyyyy.substr(0, 2) + "/06/" + ddmmyyyy.substr(4);
    }

    std::string ext10(const std::string& codEXT, const std::string& tipoLancamento, const std::string& subTipo,
                      const std::string& desdobra, const std::string& descricao) const {
        return linhaExecucao(ano(), "EXT.CSV", "10",
                             {{"codEXT", codEXT}, {"tipoLancamento", tipoLancamento}, {"subTipo", subTipo},
                              {"desdobraSubTipo", desdobra}, {"descExtraOrc", descricao}});
    }
    std::string ext30(const std::string& codEXT, const std::string& fonte, const std::string& nroOP,
                      const std::string& unidade = "02001", const std::string& documento = CnpjInss,
                      const std::string& valor = "450,00") const {
        return linhaExecucao(ano(), "EXT.CSV", "30",
                             {{"codEXT", codEXT}, {"codFontRecursos", fonte}, {"nroOP", nroOP},
                              {"codUnidadeSub", unidade}, {"dtPagamento", dia(20)},
                              {"nroDocumentoCredor", documento}, {"vlOP", valor},
                              {"especificacaoOP", "Recolhimento do INSS retido"}});
    }
    std::string ext31(const std::string& codCTB = "10234", const std::string& fonte = "100",
                      const std::string& tipoDocumento = "3", const std::string& valor = "430,00") const {
        return linhaExecucao(ano(), "EXT.CSV", "31",
                             {{"tipoDocumentoOP", tipoDocumento}, {"nroDocumento", "000123"}, {"codCTB", codCTB},
                              {"codFonteCTB", fonte}, {"dtEmissao", dia(21)}, {"vlDocumento", valor}});
    }
    std::string ext32(const std::string& tipoRetencao = "0003", const std::string& valor = "20,00") const {
        return linhaExecucao(ano(), "EXT.CSV", "32",
                             {{"tipoRetencao", tipoRetencao}, {"descricaoRetencao", "IRRF"}, {"vlRetencao", valor}});
    }
    std::string aex10(const std::string& nroOP, const std::string& nroAnulacao, const std::string& valor) const {
        return linhaExecucao(ano(), "AEX.CSV", "10",
                             {{"nroOP", nroOP}, {"dtPagamento", dia(20)}, {"nroAnulacaoOP", nroAnulacao},
                              {"dtAnulacaoOP", dia(26)}, {"vlAnulacaoOP", valor}});
    }

    // Runs month 6 with these lines of EXT.CSV and AEX.CSV (the other files empty) on a database
    // that also holds `script`.
    AmbienteExecucao& rodar(const Linhas& ext, const Linhas& aex = {}, const std::string& script = "") {
        amb_ = std::make_unique<AmbienteExecucao>(ano(), AmbienteExecucao::Marcadores::NoTemplate, script);
        amb_->ui.allowMessages(true);
        amb_->escreverArquivos(
            {{"ORGAO.CSV", {linhaExecucao(ano(), "ORGAO.CSV", "10", {})}}, {"EXT.CSV", ext}, {"AEX.CSV", aex}});
        EXPECT_EQ(amb_->incorporar(6), ResultadoIncorporacao::Concluida);
        return *amb_;
    }
    const std::vector<std::string>& erros() const { return amb_->dm.ListaDeErros(); }
    std::vector<std::string> resumo(std::string_view sql) { return resumoLinhas(*amb_, sql); }
    std::int64_t contar(std::string_view sql) { return amb_->contar(sql); }

    std::unique_ptr<AmbienteExecucao> amb_;
};

// ---- EXT 10: kinds of extra-budgetary items ----

TEST_P(ExtraTest, AKindNoFichaOfTheEntityCarriesIsAddedAtEveryRecordAndFoundByNoPayment) {
    rodar({ext10("1001", "01", "0001", "0000", "INSS retido"), ext10("1050", "01", "0004", "0000", "ISS retido"),
           ext10("1050", "01", "0004", "0000", "ISS retido"), ext10("1060", "4", "x", "0,5", "Outro"),
           ext30("1050", "100", "90001")});

    EXPECT_EQ(resumo("SELECT CODIGO, CODIGO_TCE, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, DESCR_DESDOBRA, "
                     "EMPRESA_INCORP, MES_INCORP FROM TIPO_EXTRA ORDER BY CODIGO"),
              (Linhas{"1|1001|1|1|0|INSS RETIDO|INSS RETIDO|-|-", "2|1003|1|3|0|IRRF RETIDO|IRRF RETIDO|-|-",
                      "3|1050|1|4|0|ISS retido|ISS retido|1|06", "4|1050|1|4|0|ISS retido|ISS retido|1|06",
                      "5|1060|4|0|0|Outro|Outro|1|06"}));
    EXPECT_EQ(erros(), Linhas{MensagemSemTipoNaFicha("1050")});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ORDPAG"), 0);
}

// The kind EXT 10 saves at once goes with the month's rollback when a later line ends the run.
TEST_P(ExtraTest, ANewKindIsRolledBackWithTheMonthWhenTheRunEndsOnAnAmountThatIsNoNumber) {
    amb_ = std::make_unique<AmbienteExecucao>(ano());
    amb_->ui.allowMessages(true);
    amb_->escreverArquivos({{"EXT.CSV",
                             {ext10("1050", "01", "0004", "0000", "ISS retido"), ext30("1001", "100", "90001"),
                              ext30("1001", "100", "90002", "02001", CnpjInss, "abc")}}});
    EXPECT_EQ(amb_->incorporar(6), ResultadoIncorporacao::Falhou);
    ASSERT_EQ(amb_->ui.messages.size(), 1u);
    EXPECT_TRUE(amb_->ui.messages[0].text.ends_with("\r\rArquivo: EXT.CSV\rLinha: 3\r\nO mês foi mantido como estava antes da incorporação."))
        << amb_->ui.messages[0].text;
    EXPECT_EQ(resumo("SELECT CODIGO, CODIGO_TCE FROM TIPO_EXTRA WHERE CODIGO > 2"), Linhas{});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ORDPAG"), 0);
}

// ---- EXT 30, 31, 32 and AEX 10: a payment and its cancellation ----

TEST_P(ExtraTest, APaymentIsACommitmentOfTypeEXWithItsLiquidationParcelOrderBankDocumentAndWithholding) {
    rodar({ext10("1001", "01", "0001", "0000", "INSS retido"), ext30("1001", "100", "90001"), ext31(), ext32()},
          {aex10("90001", "1", "50,00")});
    const std::string produ = "Recolhimento do INSS retido";

    EXPECT_EQ(erros(), Linhas{});
    EXPECT_EQ(resumo("SELECT ORDPG, ORDPGSEQ, ORDPG_TCE, EMPRESA, DATAE, VENCI, DTPAG, COMP, CODIF, PRODU, VALOR, "
                     "DESCO, EMPRESA_INCORP, MES_INCORP FROM ORDPAG ORDER BY ORDPG"),
              (Linhas{"1|1|90001|1|" + data(20) + "|" + data(20) + "|" + data(20) + "|S|4|" + produ + "|450|20|1|06",
                      "2|2|1|1|" + data(26) + "|" + data(26) + "|" + data(26) + "|S|4|" + produ + "|-50|0|1|06"}));
    EXPECT_EQ(resumo("SELECT PKEMP, NEMPG, FICHA, TPEM, DATAE, CODIF, PRODU, VADEM, SUBEM, DESCO, VAPAG, ANULA, "
                     "SUBEMPENHADO, LICIT, EVGRUPO, EVCODIGO, FRI, FRG, FRC, VINGRUPO, VINCODIGO, EMPRESA_INCORP, "
                     "MES_INCORP FROM DESPES"),
              Linhas{"1|1|501|EX|" + data(20) + "|4|" + produ +
                     "|450|0|0|0|0|0|DISPENSA|001|001|0|00|01|000|000|1|06"});
    EXPECT_EQ(resumo("SELECT PKEMP, NUMSUB, NEMPF, IE, NEMPV, FASE, DATAE, VENCI, PRODU, VADEM, EMPRESA_INCORP, "
                     "MES_INCORP FROM VIEWLIQ"),
              Linhas{"1|1|0|0|0|0|" + data(20) + "|" + data(20) + "|" + produ + "|450|1|06"});
    EXPECT_EQ(resumo("SELECT PKEMP, NUMSUB, PARCELA, NUMLIQ, NUMLIQ_TCE, NUMSUBA, NEMPF, IE, NEMPV, FASE, DATAE, "
                     "VENCI, PRODU, VADEM, ANULA, EMPRESA_INCORP, MES_INCORP FROM DESSUB ORDER BY NUMSUB"),
              (Linhas{"1|1|1|1|-|-|0|0|0|0|" + data(20) + "|" + data(20) + "|" + produ + "|450|-|1|06",
                      "1|2|2|1|-|1|-|-|-|-|" + data(26) + "|" + data(26) + "|" + produ + "|-50|-50|1|06"}));
    EXPECT_EQ(resumo("SELECT PKEMP, NUMSUB, ORDPG, COMP, EMPRESA_INCORP, MES_INCORP FROM SUBORD ORDER BY ORDPG"),
              (Linhas{"1|1|1|N|1|06", "1|2|2|N|1|06"}));
    EXPECT_EQ(resumo("SELECT ORDPG, CONTA, CONTAD, DTLAN, TIPODOCFINAN, CHEQN, VALOR, COMP, EMPRESA_INCORP, "
                     "MES_INCORP FROM CHEQORD ORDER BY ORDPG"),
              (Linhas{"1|10234-5|2|" + data(21) + "|3|000123|430|N|1|06", "2|10234-5|2|-|-|-|-50|N|1|06"}));
    EXPECT_EQ(resumo("SELECT PKEMP, NUMSUB, FICHA, VALOR, COMP, CONTA, CONTAD, EMPRESA_INCORP, MES_INCORP "
                     "FROM DESCSUB"),
              Linhas{"1|1|504|20|N|10234-5|2|1|06"});
    EXPECT_GT(contar("SELECT COUNT(*) FROM CHEQORD WHERE CHEQORD > 0"), 1);
}

TEST_P(ExtraTest, BankDocumentsAndWithholdingsActOnlyAfterAnAcceptedPaymentOfTheirGroup) {
    rodar({// before any payment of the file
           ext31(), ext32(),
           // an accepted payment with its document and withholding
           ext30("1001", "100", "90001"), ext31(), ext32(),
           // a payment of a kind bound to no ficha: its records 31 and 32 are only read
           ext30("7777", "100", "90002"), ext31(), ext32(),
           // an accepted payment with a withholding but no bank document of its own
           ext30("1001", "100", "90003"), ext32(),
           // an accepted payment whose bank account is unknown: its withholding is only read
           ext30("1001", "100", "90004"), ext31("99999"), ext32()},
          {aex10("90004", "1", "10,00")});

    EXPECT_EQ(resumo("SELECT ORDPG_TCE, DESCO FROM ORDPAG ORDER BY ORDPG"),
              (Linhas{"90001|20", "90003|0", "90004|0"}));
    EXPECT_EQ(resumo("SELECT ORDPG, VALOR FROM CHEQORD ORDER BY ORDPG"), Linhas{"1|430"});
    EXPECT_EQ(resumo("SELECT PKEMP, VALOR FROM DESCSUB"), Linhas{"1|20"});
    EXPECT_EQ(erros(), (Linhas{MensagemSemTipoNaFicha("7777"), MensagemSemConta("99999"), MensagemSemPagamento("90004")}));
}

TEST_P(ExtraTest, WhatIsNotFoundIsLoggedAndWritesNothing) {
    rodar({// no ficha of kind 1099 for the source 142
           ext30("1099", "142", "90001"),
           // kind 1001 has one: the payment is accepted and the source's parts enter the registers
           ext30("1001", "142", "90002"), ext31(),
           // a withholding code that no kind carries
           ext32("0009"),
           // IRRF (kind 1003) has no ficha for the payment's source
           ext32("0003")},
          {}, FichaInss142);

    EXPECT_EQ(erros(), (Linhas{MensagemSemFicha142("1099"),
                               "Arquivo EXT: \r\nNão foi encontrada na base um “Tipo da Extra” com as seguintes "
                               "informações: \r\nTipo da Retenção: 0009, Vinculado a uma ficha extra da Entidade: 1.\r\n",
                               MensagemSemFicha142("1003")}));
    EXPECT_EQ(resumo("SELECT ORDPG_TCE FROM ORDPAG"), Linhas{"90002"});
    EXPECT_EQ(resumo("SELECT FICHA, FRI, FRG, FRC, VINGRUPO, VINCODIGO FROM DESPES"),
              Linhas{"601|3|32|01|042|000"});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DESCSUB"), 0);
    EXPECT_EQ(resumo("SELECT FONINDUSO, DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '3'"),
              Linhas{"3|Acertar Manualmente..."});
    EXPECT_EQ(resumo("SELECT FONGRUPO, FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '32'"),
              Linhas{"32|Acertar Manualmente..."});
    EXPECT_EQ(resumo("SELECT VINGRUPO, VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '042'"),
              Linhas{"042|Acertar Manualmente..."});
    EXPECT_EQ(resumo("SELECT VINGRUPO, VINCODIGO, VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '042'"),
              Linhas{"042|000|Acertar Manualmente..."});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FONCODIGO"), 1);
}

TEST_P(ExtraTest, TheCreditorIsTheDocumentsOrTheEntitysOwnOrThePlaceholder) {
    rodar({ext30("1001", "100", "90001", "02001", CnpjInss), ext30("1001", "100", "90002", "02001", ""),
           ext30("1001", "100", "90003", "02001", "11111111111111")});

    EXPECT_EQ(resumo("SELECT A.ORDPG_TCE, A.CODIF, B.CODIF FROM ORDPAG A JOIN SUBORD S ON S.ORDPG = A.ORDPG "
                     "JOIN DESPES B ON B.PKEMP = S.PKEMP ORDER BY A.ORDPG"),
              (Linhas{"90001|4|4", "90002|1|1", "90003|0|0"}));
    EXPECT_EQ(resumo("SELECT PKEMP, NEMPG FROM DESPES ORDER BY PKEMP"), (Linhas{"1|1", "2|2", "3|3"}));
}

TEST_P(ExtraTest, AMissingSubAccountIsInsertedOnceAndEachDocumentKindFindsItsRow) {
    // Kinds 1 cheque, 2 DOC, 3 TED, 4 bank debit, 5 cash, 99 other; 7 is none of them: the kind
    // with the lowest code.
    Linhas ext;
    for (const char* tipo : {"1", "2", "3", "4", "5", "99", "7"}) {
        ext.push_back(ext30("1001", "118", std::string("9000") + tipo));
        ext.push_back(ext31("10234", "118", tipo));
    }
    rodar(ext);

    EXPECT_EQ(erros(), Linhas{});
    EXPECT_EQ(resumo("SELECT CONTAD, CONTA, DESCRICAO, BALCO_TAVO, BALCO_TCE, FONINDUSO, FONGRUPO, FONCODIGO, "
                     "VINGRUPO, VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO FROM DESCON_DETALHE "
                     "WHERE CONTAD > 5"),
              Linhas{"6|10234-5|BANCO DO BRASIL - MOVIMENTO|311201|111110601|2|21|01|018|000|110|0|0|0|0"});
    EXPECT_EQ(resumo("SELECT TIPODOCFINAN, CONTA, CONTAD FROM CHEQORD ORDER BY ORDPG"),
              (Linhas{"1|10234-5|6", "2|10234-5|6", "3|10234-5|6", "4|10234-5|6", "5|10234-5|6", "99|10234-5|6",
                      "1|10234-5|6"}));
}

TEST_P(ExtraTest, TwoCancellationsOfOneOrderTakeTheNextParcelNumbersAndAnUnknownOrderIsLogged) {
    rodar({ext30("1001", "100", "90001"), ext31()},
          {aex10("90001", "1", "50,00"), aex10("90001", "2", "30,00"), aex10("90009", "3", "10,00")});

    EXPECT_EQ(resumo("SELECT NUMSUB, PARCELA, NUMSUBA, VADEM FROM DESSUB ORDER BY NUMSUB"),
              (Linhas{"1|1|-|450", "2|2|1|-50", "3|3|1|-30"}));
    EXPECT_EQ(resumo("SELECT ORDPG, ORDPG_TCE, VALOR FROM ORDPAG ORDER BY ORDPG"),
              (Linhas{"1|90001|450", "2|1|-50", "3|2|-30"}));
    EXPECT_EQ(resumo("SELECT PKEMP, NUMSUB, ORDPG FROM SUBORD ORDER BY ORDPG"),
              (Linhas{"1|1|1", "1|2|2", "1|3|3"}));
    EXPECT_EQ(erros(), Linhas{MensagemSemPagamento("90009")});
}

// Where the database gives a bank document's kind and number defaults, the document of a
// cancellation still has neither.
TEST_P(ExtraTest, TheBankDocumentOfACancellationHasNoKindAndNoNumberWhateverTheDefaults) {
    rodar({ext30("1001", "100", "90001"), ext31()}, {aex10("90001", "1", "50,00")},
          "ALTER TABLE CHEQORD ALTER COLUMN TIPODOCFINAN SET DEFAULT 7;\n"
          "ALTER TABLE CHEQORD ALTER COLUMN CHEQN SET DEFAULT 'S/N';\n");
    EXPECT_EQ(resumo("SELECT TIPODOCFINAN, CHEQN, VALOR FROM CHEQORD ORDER BY ORDPG"),
              (Linhas{"3|000123|430", "-|-|-50"}));
}

INSTANTIATE_TEST_SUITE_P(Anos, ExtraTest, ::testing::Values(2018, 2019), ::testing::PrintToStringParamName());

// ---- EXT 30: the power of a unit of five characters ----

struct CasoPoder {
    std::string unidade;
    int poderesNovos;
};

class PoderDoPagamentoExtra : public ::testing::TestWithParam<CasoPoder> {};

// An entity of organ type 4 (power "04", not in the register): a unit of five characters adds the
// power, one of eight does not; even when the payment's kind is then not found.
TEST_P(PoderDoPagamentoExtra, AUnitOfFiveCharactersAddsTheEntitysPowerWhenMissing) {
    AmbienteExecucao amb(2019, AmbienteExecucao::Marcadores::NoTemplate,
                         "UPDATE TABEMPRESA SET TIPO = 4 WHERE EMPRESA = 1;\n");
    amb.ui.allowMessages(true);
    amb.escreverArquivos({{"EXT.CSV",
                           {linhaExecucao(2019, "EXT.CSV", "30",
                                          {{"codEXT", "7777"}, {"codUnidadeSub", GetParam().unidade}})}}});
    ASSERT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(resumoLinhas(amb, "SELECT PODER, NOME FROM TABPODER WHERE PODER = '04'"),
              std::vector<std::string>(GetParam().poderesNovos, "04|Acertar Manualmente..."));
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM TABPODER"), 2 + GetParam().poderesNovos);
}

INSTANTIATE_TEST_SUITE_P(Unidades, PoderDoPagamentoExtra,
                         ::testing::Values(CasoPoder{"02001", 1}, CasoPoder{"02003001", 0}, CasoPoder{"0200", 0}),
                         [](const ::testing::TestParamInfo<CasoPoder>& info) { return "Unidade" + info.param.unidade; });

} // namespace
} // namespace tce::test
