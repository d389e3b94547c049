// A generated month's commitments, earlier years' commitments, liquidations and their
// cancellations (ORGAO.CSV to ALQ.CSV, the later files empty) incorporated through the engine's
// entry for 2018 and 2019: the rows of each table and a few chosen rows.
#include <gtest/gtest.h>

#include <set>

#include "generator/GeradorExecucao.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

using Linhas = std::vector<std::string>;

std::string Texto(const db::Value& valor) {
    if (valor.isNull())
        return "-";
    return valor.isMoney() ? valor.asMoney().toString() : valor.asText();
}

// The generated June of `ano` with only ORGAO.CSV to ALQ.CSV.
MesExecucao MesDaFamilia(int ano) {
    static const std::set<std::string> Arquivos = {"ORGAO.CSV", "EMP.CSV", "ANL.CSV", "RSP.CSV", "LQD.CSV", "ALQ.CSV"};
    MesExecucao mes = mesExecucao(ano, 6);
    for (auto& arquivo : mes.arquivos)
        if (!Arquivos.contains(arquivo.nome))
            arquivo.registros.clear();
    return mes;
}

class EmpenhoLiquidacaoFimAFim : public ::testing::TestWithParam<int> {
protected:
    int ano() const { return GetParam(); }
    std::string anterior() const { return std::to_string(GetParam() - 1); }

    // Each row of the select as its values joined by "|".
    Linhas resumos(std::string_view sql, const db::Params& parametros = {}) {
        Linhas resultado;
        for (const db::Row& linha : ambiente.linhas(sql, parametros)) {
            std::string texto;
            for (std::size_t i = 0; i < linha.size(); ++i)
                texto += (i == 0 ? "" : "|") + Texto(linha.at(i));
            resultado.push_back(texto);
        }
        return resultado;
    }

    void SetUp() override {
        ambiente.escreverMes(MesDaFamilia(ano()));
        // No dialog: every line has its columns and converts.
        ASSERT_EQ(ambiente.incorporar(6), ResultadoIncorporacao::Concluida);
    }

    AmbienteExecucao ambiente{GetParam()};
};

TEST_P(EmpenhoLiquidacaoFimAFim, WritesEveryRowOfTheMonth) {
    EXPECT_TRUE(ambiente.dm.ListaDeErros().empty());
    // Three commitments with two sources each, a reinforcement, a cancellation, an earlier year's
    // commitment with both balances.
    EXPECT_EQ(ambiente.contar("SELECT COUNT(*) FROM DESPES WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '06'"), 10);
    // Seven liquidations (three commitments with two sources, the unprocessed balance) and a
    // cancellation; 2019 also the processed balance's liquidation of 31 December.
    EXPECT_EQ(ambiente.contar("SELECT COUNT(*) FROM VIEWLIQ WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '06'"),
              ano() >= 2019 ? 9 : 8);
    // 2018: a parcel per liquidation row; 2019: the payments create them.
    EXPECT_EQ(ambiente.contar("SELECT COUNT(*) FROM DESSUB WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '06'"),
              ano() >= 2019 ? 0 : 8);
}

TEST_P(EmpenhoLiquidacaoFimAFim, CommitmentsCarryTheirCreditorReinforcementAndCancellation) {
    EXPECT_EQ(resumos("SELECT NEMPG, FICHA, CODIF, TPEM, REFORCO, CASE WHEN PKEMPA IS NULL THEN '-' ELSE "
                      "(SELECT B.FICHA FROM DESPES B WHERE B.PKEMP = A.PKEMPA) END, VADEM, ANULA FROM DESPES A "
                      "WHERE A.EMPRESA_INCORP = 1 AND A.NEMPG IN (600001, 600002, 600003) ORDER BY A.PKEMP"),
              (Linhas{"600001|1001|3|OR|-|-|1500,0000|-", "600001|1002|3|OR|-|-|500,0000|-",
                      "600002|1003|2|ES|-|-|800,0000|-", "600002|1004|2|ES|-|-|1200,0000|-",
                      "600003|1005|1|GL|-|-|300,0000|-", "600003|1006|1|GL|-|-|700,0000|-",
                      "600001|1001|3|OR|S|1001|200,0000|-", "600002|1004|2|AN|-|1004|-200,0000|-200,0000"}));
}

TEST_P(EmpenhoLiquidacaoFimAFim, EarlierYearsBalancesAndTheirLiquidations) {
    EXPECT_EQ(resumos("SELECT FICHA, CODIF, ANO_RESTO, CATEC_ANT, CODLO_ANT, TPEM, VAORIGINAL, VADEM FROM DESPES "
                      "WHERE EMPRESA_INCORP = 1 AND NEMPG = 600901 ORDER BY PKEMP"),
              (Linhas{"1901|2|" + anterior() + "|3.3.90.39.00|020201|EX|5000,0000|1000,0000",
                      "1902|2|" + anterior() + "|3.3.90.39.00|020201|EX|5000,0000|2000,0000"}));
    // 2019: the processed balance is liquidated on 31 December, the kind-2 liquidation of the month
    // goes to the unprocessed balance; 2018 has no kind in the key: it takes the lowest key.
    const Linhas esperadas =
        ano() >= 2019 ? Linhas{"1901|1|1|31/12/" + anterior() + "|1000,0000", "1902|1|600004|12/06/2019|2000,0000"}
                      : Linhas{"1901|1|600004|12/06/2018|2000,0000"};
    EXPECT_EQ(resumos("SELECT D.FICHA, V.NUMSUB, V.LIQSEQ_ORDCRONOL, V.DATAE, V.VADEM FROM VIEWLIQ V "
                      "INNER JOIN DESPES D ON D.PKEMP = V.PKEMP WHERE D.NEMPG = 600901 AND V.MES_INCORP = '06' "
                      "ORDER BY V.PKEMP, V.NUMSUB"),
              esperadas);
}

TEST_P(EmpenhoLiquidacaoFimAFim, LiquidationCancellationPointsAtTheLiquidationAndItsParcel) {
    EXPECT_EQ(resumos("SELECT D.FICHA, V.NUMSUB, V.LIQSEQ_ORDCRONOL, V.NUMSUBA, V.DATAE, V.VADEM, V.ANULA, V.PRODU "
                      "FROM VIEWLIQ V INNER JOIN DESPES D ON D.PKEMP = V.PKEMP WHERE D.NEMPG = 600003 "
                      "ORDER BY V.PKEMP, V.NUMSUB"),
              (Linhas{"1005|1|600003|-|12/06/" + std::to_string(ano()) + "|300,0000|-|Serviços de manutenção",
                      "1006|1|600003|-|12/06/" + std::to_string(ano()) + "|700,0000|-|Serviços de manutenção",
                      "1006|2|600003|1|13/06/" + std::to_string(ano()) + "|-100,0000|-100,0000|Liquidação a maior"}));
    const Linhas parcelas{"1005|1|1|1|600003|-|300,0000|-", "1006|1|1|1|600003|-|700,0000|-",
                          "1006|2|2|1|600003|1|-100,0000|-100,0000"};
    EXPECT_EQ(resumos("SELECT D.FICHA, S.NUMSUB, S.PARCELA, S.NUMLIQ, S.NUMLIQ_TCE, S.NUMSUBA, S.VADEM, S.ANULA "
                      "FROM DESSUB S INNER JOIN DESPES D ON D.PKEMP = S.PKEMP WHERE D.NEMPG = 600003 "
                      "ORDER BY S.PKEMP, S.NUMSUB"),
              ano() >= 2019 ? Linhas{} : parcelas);
}

INSTANTIATE_TEST_SUITE_P(Anos, EmpenhoLiquidacaoFimAFim, ::testing::Values(2018, 2019),
                         ::testing::PrintToStringParamName());

class NumeroInvalidoFimAFim : public ::testing::TestWithParam<int> {};

// A liquidation whose commitment number is no number ends the run through the engine's error
// path, naming the file and the line of the header record where the number stands; the month's
// transaction is rolled back, so the commitments the earlier group saved are gone too; the
// triggers are on again and the lock date is set.
TEST_P(NumeroInvalidoFimAFim, EndsTheRunWithTheFileAndLineAndKeepsTheMonthAsItWas) {
    const int ano = GetParam();
    AmbienteExecucao ambiente(ano);
    MesExecucao mes = MesDaFamilia(ano);
    ArquivoExecucao& lqd = mes.arquivo("LQD.CSV");
    ASSERT_EQ(lqd.registros.at(3).tipo(), "10");
    lqd.registros.at(3).com("nroEmpenho", "6OOOO2");
    ambiente.escreverMes(mes);
    ambiente.ui.expectMessage("Houve erros na incorporação! Entrar em Contato com suporte!\r\n'6OOOO2' is not a "
                              "valid integer value\r\rArquivo: LQD.CSV\rLinha: 4\r\nO mês foi mantido como estava "
                              "antes da incorporação.");
    EXPECT_EQ(ambiente.incorporar(6), ResultadoIncorporacao::Falhou);
    EXPECT_EQ(ambiente.contar("SELECT COUNT(*) FROM DESPES WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '06'"), 0);
    EXPECT_EQ(ambiente.contar("SELECT COUNT(*) FROM VIEWLIQ WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '06'"), 0);
    EXPECT_TRUE(ambiente.gatilhosInativos().empty());
    EXPECT_EQ(ambiente.trava(), "30/06/" + std::to_string(ano));
}

INSTANTIATE_TEST_SUITE_P(Anos, NumeroInvalidoFimAFim, ::testing::Values(2018, 2019),
                         ::testing::PrintToStringParamName());

} // namespace
} // namespace tce::test
