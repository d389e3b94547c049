// The demo's execution remittance (tools/CriarDemo.cpp) as a new user meets it in the window:
// incorporated for entity 1 in June 2019 with only the inconsistencies its data is meant to show
// in the LOG; apportioned; undone, leaving nothing of the month.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Desincorporacao.h"
#include "engine/RateioGeral.h"
#include "engine/TabelasMarcadas.h"
#include "generator/DemoExecucao.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

class DemoExecucao : public ::testing::Test {
protected:
    void SetUp() override {
        ambiente.escreverMes(mesExecucaoDemo());
        ASSERT_EQ(ambiente.incorporar(MesDemoExecucao), ResultadoIncorporacao::Concluida);
    }

    // The rows of the marked tables that carry the demo's entity and month.
    std::int64_t linhasDoMes() {
        std::int64_t linhas = 0;
        for (std::string_view tabela : TabelasMarcadas)
            linhas += ambiente.contar("SELECT COUNT(*) FROM " + std::string(tabela) +
                                      " WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '06'");
        return linhas;
    }

    AmbienteExecucao ambiente{AnoDemoExecucao};
};

TEST_F(DemoExecucao, LogsOnlyItsDeliberateInconsistencies) {
    const std::vector<std::string> esperadas = {
        "Arquivo EMP, Empenho nro. 600010\r\n"
        "Não foi encontrada na base uma ficha da despesa com as seguintes informações: \r\n"
        "Entidade: 1, Poder: 02, Órgão: 02, Unidade: 01, \r\n"
        "Função: 04, SubFunção: 122, Programa: 0004, Proj/Ativ: 2001, Ação: 0000, \r\n"
        "Categoria: 3, Grupo: 3, Modalidade: 90, Elemento: 14, Desdobro: 00, \r\n"
        "Iduso (Fonte de Recurso): 0, Grupo (Fonte de Recurso): 00, Código (Fonte de Recurso): 01, \r\n"
        "Grupo (Código de Aplic.): 000, Código (Código de Aplic.): 000.\r\n",
        "Arquivo REC: \r\nNão foi encontrado o convênio número 99/2019 da data de 15/01/2019. \r\n"
        "Ficha da Receita: 3004.\r\n",
    };
    EXPECT_EQ(ambiente.dm.ListaDeErros(), esperadas);
    EXPECT_EQ(ambiente.contar("SELECT COUNT(*) FROM DESPES WHERE NEMPG = 600010"), 0);
    EXPECT_GT(ambiente.contar("SELECT COUNT(*) FROM RECEIT WHERE EMPRESA_INCORP = 1 AND CONVENIO = 1"), 0);
}

// The window offers both after the run: the apportionment of June ends without an error, and
// the undo takes every row of the month out again.
TEST_F(DemoExecucao, IsApportionedAndUndoneFromTheWindow) {
    EXPECT_GT(ambiente.contar("SELECT COUNT(*) FROM ORDPAG WHERE EMPRESA_INCORP = 1 AND COMP = 'S'"), 0);
    ambiente.ui.expectMessage("FIM DO RATEIO");
    RATEIO_GERAL(ambiente.dm, "01.06.2019", "30.06.2019");

    ambiente.ui.expectMessage("Desincorporação realizada com sucesso!");
    desincorporacao(ambiente.dm, 1, MesDemoExecucao, "1 - PREFEITURA MUNICIPAL DE SERRA AZUL");
    EXPECT_EQ(linhasDoMes(), 0);
}

} // namespace
} // namespace tce::test
