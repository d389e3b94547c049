/*
 * Describes how the execution files are read and saved: each file's record types with their column
 * counts for 2018 and 2019 and the importer per type, and the save groups that follow each file.
 * TiposRegistroExecucao hands the type table out as a span, which is what the driver dispatches
 * lines by unless a test supplies its own. GrupoDeSalvamento maps a file name and a year to the
 * saves to run after that file, taken from the first group listing the file.
 */
#include "import/execucao/LayoutExecucao.h"

#include <algorithm>
#include <array>

#include "import/execucao/importadores/Importadores.h"

namespace tce::execucao {

namespace {

// The record types of the fifteen files: file, type, N in 2018, N in 2019, importer (nullptr: the
// columns are only read). ORGAO.CSV has none: the driver only takes the entity's CNPJ from it.
constexpr auto Tipos = std::to_array<TipoRegistroExecucao>({
    {"EMP.CSV", "10", 35, 35, Empenho},
    {"EMP.CSV", "11", 4, 4, EmpenhoPorFonte},
    {"EMP.CSV", "12", 4, 4, EmpenhoPorCredor},
    {"EMP.CSV", "20", 8, 8, ReforcoEmpenho},

    {"ANL.CSV", "10", 9, 9, EmpAnulacao},
    {"ANL.CSV", "11", 5, 5, EmpAnulacaoPorFonte},

    {"RSP.CSV", "10", 11, 11, Restos},
    {"RSP.CSV", "11", 5, 5, RestosPorFonte},
    {"RSP.CSV", "12", 3, 3, RestosPorCredor},
    {"RSP.CSV", "20", 17, 17, nullptr}, // MovimentacaoRestos
    {"RSP.CSV", "21", 3, 3, nullptr},   // MovimentacaoRestosPorFonte
    {"RSP.CSV", "22", 3, 3, nullptr},   // MovimentacaoRestosPorCredor

    {"LQD.CSV", "10", 10, 10, Liquidacao},
    {"LQD.CSV", "11", 3, 3, LiquidacaoPorFonte},
    {"LQD.CSV", "12", 4, 4, nullptr}, // DespesaExercAnt

    {"ALQ.CSV", "10", 12, 12, LiqAnulacao},
    {"ALQ.CSV", "11", 3, 3, LiqAnulacaoPorFonte},
    {"ALQ.CSV", "12", 4, 4, nullptr}, // AnulacaoDespExercAnt

    {"OPS.CSV", "10", 7, 7, Pagamento},
    {"OPS.CSV", "11", 15, 15, PagamentoPorFonte},
    {"OPS.CSV", "12", 8, 8, MovimentacaoOrdemPag},
    {"OPS.CSV", "13", 4, 4, RetencoesCompensacoes},
    {"OPS.CSV", "14", 4, 4, nullptr}, // ValorExtraAntecipadoFolhaPgto

    {"AOP.CSV", "10", 9, 9, PagAnulacao},
    {"AOP.CSV", "11", 8, 8, PagAnulacaoPorFonte},

    {"OBELAC.CSV", "10", 12, 12, nullptr}, // OutrasBaixasEmp
    {"OBELAC.CSV", "11", 3, 3, nullptr},   // OutrasBaixasEmpPorFonte

    {"AOB.CSV", "10", 13, 13, nullptr}, // OutrasBaixasEmpAnulacao
    {"AOB.CSV", "11", 3, 3, nullptr},   // OutrasBaixasEmpAnulacaoPorFonte

    {"EXT.CSV", "10", 6, 6, Extra},
    {"EXT.CSV", "20", 9, 9, nullptr}, // SaldoExtraPorFonte
    {"EXT.CSV", "30", 11, 11, PagamentosExtra},
    {"EXT.CSV", "31", 8, 8, MovimOrdemPagamentoExtra},
    {"EXT.CSV", "32", 4, 4, Retencoes},

    {"AEX.CSV", "10", 8, 8, PagamentoExtraAnulado},

    {"CTB.CSV", "10", 14, 14, nullptr}, // ContaBancaria
    {"CTB.CSV", "20", 5, 5, SaldoContaBancariaPorFonte},
    {"CTB.CSV", "21", 8, 9, MovimentacaoContaBancaria},
    {"CTB.CSV", "22", 5, 6, nullptr}, // ReceitaPorContaBancaria
    {"CTB.CSV", "30", 5, 5, nullptr}, // SaldoBancarioAgentesArrecadadores
    {"CTB.CSV", "31", 6, 6, nullptr}, // SaldoBancarioAgentesArrecadadoresPorFonte
    {"CTB.CSV", "40", 5, 5, nullptr}, // AlteracaoContasBancarias
    {"CTB.CSV", "50", 4, 4, nullptr}, // EncerramentoReativacaoContaBancaria

    {"REC.CSV", "10", 6, 6, Receita},
    {"REC.CSV", "11", 4, 7, ReceitaPorFonte},

    {"ARC.CSV", "10", 8, 8, nullptr}, // CorrecaoReceita
    {"ARC.CSV", "11", 4, 7, nullptr}, // RecReduzidasPorFonte
    {"ARC.CSV", "12", 4, 7, nullptr}, // RecAcrescidasPorFonte
    {"ARC.CSV", "20", 6, 6, EstornoReceita},
    {"ARC.CSV", "21", 4, 7, EstornoReceitaPorFonte},
});

// A save group: the files it follows and its saves in each year. A file belongs to the first
// group that lists it.
struct GrupoSalvamento {
    // At most three files per group; the CTB.CSV group fills a single slot.
    std::array<std::string_view, 3> arquivos;
    // Used for every year before 2019, not only 2018 itself.
    std::vector<Salvamento> salvamentos2018;
    // Only the first group differs between the years: EMP.CSV, ANL.CSV and RSP.CSV save Despes
    // alone before 2019, then Despes, Liq and Dessub from 2019 on.
    std::vector<Salvamento> salvamentos2019;
};

// A function-local static, built once on the first call with thread-safe initialisation and shared
// by every later call.
const std::vector<GrupoSalvamento>& Grupos() {
    using enum Salvamento;
    static const std::vector<GrupoSalvamento> grupos = {
        {{"EMP.CSV", "ANL.CSV", "RSP.CSV"}, {Despes}, {Despes, Liq, Dessub}},
        {{"LQD.CSV", "ALQ.CSV"}, {Liq, Dessub}, {Liq, Dessub}},
        {{"OPS.CSV", "AOP.CSV"}, {Dessub, Pagamentos}, {Dessub, Pagamentos}},
        {{"EXT.CSV", "AEX.CSV"}, {Despes, Liq, Dessub, Pagamentos}, {Despes, Liq, Dessub, Pagamentos}},
        {{"CTB.CSV"}, {TransfBancaria}, {TransfBancaria}},
        {{"REC.CSV", "ARC.CSV"}, {Receita}, {Receita}},
    };
    return grupos;
}

} // namespace

// The span views the constexpr array, which lives for the whole program, so it meets
// definirTiposRegistro's rule that the types outlive the driver's runs.
std::span<const TipoRegistroExecucao> TiposRegistroExecucao() {
    return Tipos;
}

// For example, ("LQD.CSV", 2020) finds the second group and, since 2020 >= 2019, returns {Liq,
// Dessub}, while ("EMP.CSV", 2018) returns {Despes}.
std::vector<Salvamento> GrupoDeSalvamento(std::string_view arquivo, int ano) {
    // The groups are searched in order and the name must match exactly, including case, so a file
    // listed twice would only get its first group's saves.
    for (const auto& grupo : Grupos())
        if (std::ranges::find(grupo.arquivos, arquivo) != grupo.arquivos.end())
            return ano >= 2019 ? grupo.salvamentos2019 : grupo.salvamentos2018;
    // A file in no group, such as ORGAO.CSV, gets an empty list, so no save runs after it.
    return {};
}

} // namespace tce::execucao
