// A value of a header record (type 10) that its group's later record converts: when it does not
// convert, the run ends naming the header's line, where the bad value stands, not the line of the
// record that converted it. A generated month of both years, one bad value at a time.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "generator/GeradorExecucao.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

struct ValorRuim {
    const char* nome;
    const char* arquivo;
    const char* coluna;
    const char* valor;
};

// gtest prints a case by its name alone.
void PrintTo(const ValorRuim& caso, std::ostream* os) { *os << caso.nome; }

constexpr const char* NumeroRuim = "1A";
constexpr const char* DataRuim = "3O062019"; // shown as '3O/06/2019'

class ValorDoCabecalho : public ::testing::TestWithParam<std::tuple<int, ValorRuim>> {};

// The number of the line (counted from 1) of the first header of `arquivo` followed by a record
// of its group, whose column is made bad.
std::size_t EstragaPrimeiroCabecalho(MesExecucao& mes, const ValorRuim& caso) {
    auto& registros = mes.arquivo(caso.arquivo).registros;
    for (std::size_t i = 0; i + 1 < registros.size(); ++i) {
        if (registros[i].tipo() == "10" && registros[i + 1].tipo() == "11") {
            registros[i].com(caso.coluna, caso.valor);
            return i + 1;
        }
    }
    ADD_FAILURE() << "no group of a header and its record in " << caso.arquivo;
    return 0;
}

TEST_P(ValorDoCabecalho, IsReportedWithTheHeadersLine) {
    const auto& [ano, caso] = GetParam();
    AmbienteExecucao ambiente(ano);
    MesExecucao mes = mesExecucao(ano, 6);
    const std::size_t linha = EstragaPrimeiroCabecalho(mes, caso);
    ambiente.escreverMes(mes);
    ambiente.ui.expectMessages(1);

    EXPECT_EQ(ambiente.incorporar(6), ResultadoIncorporacao::Falhou);
    ASSERT_EQ(ambiente.ui.messages.size(), 1u);
    const std::string& texto = ambiente.ui.messages.front().text;
    EXPECT_NE(texto.find("'" + std::string(caso.valor).substr(0, 2)), std::string::npos) << texto;
    EXPECT_TRUE(texto.ends_with("\r\rArquivo: " + std::string(caso.arquivo) + "\rLinha: " + std::to_string(linha) +
                                "\r\nO mês foi mantido como estava antes da incorporação."))
        << texto;
}

// Every value of a header that a record of its group converts; the liquidation number of LQD 10
// only in 2018 (2019 writes it as it stands).
const ValorRuim Casos[] = {
    {"EmpNumero", "EMP.CSV", "nroEmpenho", NumeroRuim},
    {"EmpData", "EMP.CSV", "dtEmpenho", DataRuim},
    {"AnlDataEmpenho", "ANL.CSV", "dtEmpenho", DataRuim},
    {"AnlDataAnulacao", "ANL.CSV", "dtAnulacao", DataRuim},
    {"RspExercicio", "RSP.CSV", "exercicioEmpenho", NumeroRuim},
    {"RspData", "RSP.CSV", "dtEmpenho", DataRuim},
    {"LqdNumeroEmpenho", "LQD.CSV", "nroEmpenho", NumeroRuim},
    {"LqdDataEmpenho", "LQD.CSV", "dtEmpenho", DataRuim},
    {"LqdData", "LQD.CSV", "dtLiquidacao", DataRuim},
    {"AlqNumeroEmpenho", "ALQ.CSV", "nroEmpenho", NumeroRuim},
    {"AlqDataEmpenho", "ALQ.CSV", "dtEmpenho", DataRuim},
    {"AlqNumero", "ALQ.CSV", "nroLiquidacao", NumeroRuim},
    {"AlqData", "ALQ.CSV", "dtLiquidacao", DataRuim},
    {"AlqDataAnulacao", "ALQ.CSV", "dtAnulacaoLiq", DataRuim},
    {"AopDataAnulacao", "AOP.CSV", "dtAnulacaoOP", DataRuim},
};

std::string Nome(const ::testing::TestParamInfo<std::tuple<int, ValorRuim>>& info) {
    return std::string(std::get<1>(info.param).nome) + "_" + std::to_string(std::get<0>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Cabecalhos, ValorDoCabecalho,
                         ::testing::Combine(::testing::Values(2018, 2019), ::testing::ValuesIn(Casos)), Nome);
INSTANTIATE_TEST_SUITE_P(Cabecalhos2018, ValorDoCabecalho,
                         ::testing::Combine(::testing::Values(2018),
                                            ::testing::Values(ValorRuim{"LqdNumero", "LQD.CSV", "nroLiquidacao",
                                                                        NumeroRuim})),
                         Nome);

} // namespace
} // namespace tce::test
