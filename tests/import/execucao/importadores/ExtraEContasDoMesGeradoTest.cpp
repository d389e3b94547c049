// The extra-budgetary movement and the bank transfers of a generated month of each year, read
// with all fifteen files: the rows they give and no message of their files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/GeradorExecucao.h"
#include "import/execucao/LinhaDoArquivo.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

using Linhas = std::vector<std::string>;

class ExtraEContasDoMesGerado : public ::testing::TestWithParam<int> {};

TEST_P(ExtraEContasDoMesGerado, GiveTheirRowsAndNoMessage) {
    const int ano = GetParam();
    const std::string junho = "/06/" + std::to_string(ano);
    AmbienteExecucao amb(ano);
    amb.ui.allowMessages(true);
    amb.escreverMes(mesExecucao(ano, 6));
    ASSERT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);

    for (const std::string& mensagem : amb.dm.ListaDeErros())
        for (const char* arquivo : {"Arquivo EXT", "Arquivo AEX", "Arquivo CTB"})
            EXPECT_NE(mensagem.rfind(arquivo, 0), 0u) << mensagem;

    // The new kind 1050 (the seed's kinds end at 2); 1001 and 1003 are the seed's.
    EXPECT_EQ(resumoLinhas(amb, "SELECT CODIGO, CODIGO_TCE, CODSUBTIPO, DESCR_SUBTIPO FROM TIPO_EXTRA WHERE CODIGO > 2"),
              Linhas{"3|1050|4|ISS retido"});
    // The payment of kind 1001 from source 100 (ficha 501) with its IRRF withholding (ficha 504),
    // and its partial cancellation (the carried-over commitments, on the 3211 lines, are "EX" too:
    // OPS.CSV pays them).
    EXPECT_EQ(resumoLinhas(amb, "SELECT A.ORDPG_TCE, A.DATAE, A.CODIF, A.VALOR, A.DESCO, D.FICHA, D.NEMPG > 0, "
                                "L.NUMSUB, P.NUMSUB, C.CONTA, C.CONTAD, C.TIPODOCFINAN, C.VALOR, R.FICHA, R.VALOR "
                                "FROM ORDPAG A JOIN SUBORD S ON S.ORDPG = A.ORDPG JOIN DESPES D ON D.PKEMP = S.PKEMP "
                                "JOIN DESDIS F ON F.FICHA = D.FICHA "
                                "JOIN VIEWLIQ L ON L.PKEMP = D.PKEMP JOIN DESSUB P ON P.PKEMP = D.PKEMP "
                                "AND P.NUMSUB = S.NUMSUB JOIN CHEQORD C ON C.ORDPG = A.ORDPG "
                                "LEFT JOIN DESCSUB R ON R.PKEMP = S.PKEMP AND R.NUMSUB = S.NUMSUB "
                                "WHERE D.TPEM = 'EX' AND F.BALCO NOT LIKE '3211%' ORDER BY A.ORDPG"),
              (Linhas{"600901|20" + junho + "|4|450|20|501|1|1|1|10234-5|2|3|430|504|20",
                      "600802|26" + junho + "|4|-50|0|501|1|1|2|10234-5|2|-|-50|-|-"}));
    // The transfer of 5.000,00 from 10234 (source 100) to 20456 (source 118), written from both
    // sides.
    EXPECT_EQ(resumoLinhas(amb, "SELECT CONTAORIGEM, CONTADORIGEM, CONTADESTINO, CONTADDESTINO, VALOR, DTLAN "
                                "FROM TRANSFERENCIA"),
              Linhas{"10234-5|2|20456-7|4|5000|30" + junho});
}

INSTANTIATE_TEST_SUITE_P(Anos, ExtraEContasDoMesGerado, ::testing::Values(2018, 2019),
                         ::testing::PrintToStringParamName());

} // namespace
} // namespace tce::test
