// The demo's execution remittance (tools/CriarDemo.cpp) as a new user meets it in the window: its
// ZIP, written as the demo writes it, incorporated for entity 1 in June 2019 with only the
// inconsistencies its data is meant to show on the LOG tab, apportioned when the window offers it,
// and undone with "Desincorporar" to the database as it was.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "import/execucao/JanelaExecucao.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "generator/DemoExecucao.h"

namespace tce::test {
namespace {

using Linhas = std::vector<std::string>;

// The two deliberate inconsistencies, as the LOG tab lists them.
const Linhas LogDaDemo = {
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

// Rows of the marked tables that carry entity 1 and June.
std::int64_t LinhasDoMes(AmbienteExecucao& amb) {
    std::int64_t linhas = 0;
    for (std::string_view tabela : TabelasMarcadas)
        linhas += amb.contar("SELECT COUNT(*) FROM " + std::string(tabela) +
                             " WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '06'");
    return linhas;
}

TEST(DemoExecucao, IncorporatesWithItsDeliberateInconsistenciesIsApportionedAndUndone) {
    AmbienteExecucao amb(AnoDemoExecucao);
    JanelaExecucao janela(amb, mesExecucaoDemo());

    amb.ui.answers = {true, true}; // confirm the run; apportion the month
    amb.ui.expectMessage("Fim da incorporação do mês de Junho");
    amb.ui.expectMessage(
        "Houveram algumas inconsistências ao incorporar que podem ter deixado a incorporação incompleta!\r\n"
        "Verifique, e se necessário, desincorpore o mês em questão, faça os ajustes e incorpore novamente!");
    amb.ui.expectMessage("FIM DO RATEIO");
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();

    EXPECT_EQ(janela.form.log, LogDaDemo);
    EXPECT_GT(LinhasDoMes(amb), 0);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESPES WHERE NEMPG = 600010"), 0);
    // The other revenue lines name the seed's agreement.
    EXPECT_GT(amb.contar("SELECT COUNT(*) FROM RECEIT WHERE EMPRESA_INCORP = 1 AND CONVENIO = 1"), 0);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM ORDPAG WHERE EMPRESA_INCORP = 1 AND COMP = 'N'"), 0);

    amb.ui.answers = {true};
    amb.ui.expectMessage("Desincorporação realizada com sucesso!");
    janela.controlador.btnDesincorporarClick();
    janela.controlador.AguardarTrabalho();
    EXPECT_EQ(LinhasDoMes(amb), 0);
    EXPECT_TRUE(amb.gatilhosInativos().empty());
}

} // namespace
} // namespace tce::test
