/*
 * Implements the year module that hands each incorporation kind to a driver built from the same
 * engine and year description. The execution kind is offered, and its files checked, only when the
 * description's execucao flag is set. Incorporar checks BALANCETE's file before the trial-balance
 * driver runs, while the execution kind goes straight to IncorporarExecucao. ModulosAno builds the
 * three modules and registers each with the engine.
 */
#include "import/DMIncorporacaoAno.h"

#include <span>

#include "engine/DMIncorporacao.h"
#include "engine/arquivos/LeituraDeArquivo.h"
#include "import/execucao/IncorporarExecucao.h"

namespace tce {

// descricao_ is a reference, so the description must outlive the module; ModulosAno passes the
// namespace-scope year constants.
TDMIncorporacaoAno::TDMIncorporacaoAno(DMIncorporacao& dm, const DescricaoAno& descricao)
    : dm_(dm), descricao_(descricao), balancete_(dm, descricao), execucao_(dm, descricao) {}

const std::vector<std::string>& TDMIncorporacaoAno::arquivosExecucao() {
    return execucao::DriverExecucao::arquivosExecucao();
}

std::vector<std::string> TDMIncorporacaoAno::PreencherTiposIncorporacao() const {
    std::vector<std::string> tipos = {"Movimento Contábil Diário Razão ( BALANCETE )"};
    if (descricao_.execucao)
        tipos.push_back("Execução Orçamentária e Extras ( ACOMPANHAMENTO MENSAL )");
    return tipos;
}

bool TDMIncorporacaoAno::VerificaArquivos(TipoIncorporacao Tipo, const std::string& PastaPlanilhas) {
    // The list is static so that the span taken from it still points to live storage after the
    // call.
    static const std::vector<std::string> arquivosBalancete = {balancete::DriverBalancete::Arquivo};
    // The span stays empty for a kind this year lacks, so no file name is passed on.
    std::span<const std::string> arquivos;
    if (Tipo == TipoIncorporacao::Balancete)
        arquivos = arquivosBalancete;
    else if (Tipo == TipoIncorporacao::Execucao && descricao_.execucao)
        arquivos = arquivosExecucao();
    return VerificaArquivosNaPasta(dm_, PastaPlanilhas, arquivos);
}

ResultadoIncorporacao TDMIncorporacaoAno::Incorporar(TipoIncorporacao tipo, const ParametrosIncorporacao& parametros) {
    switch (tipo) {
    case TipoIncorporacao::Balancete:
        if (!VerificaArquivos(TipoIncorporacao::Balancete, parametros.PastaPlanilhas))
            return ResultadoIncorporacao::Falhou;
        return balancete_.IncorporacaoMovContabDiarioBalancete(parametros);
    case TipoIncorporacao::Execucao:
        return execucao::IncorporarExecucao(dm_, *this, execucao_, parametros);
    }
    // Reached only for a tipo outside the two enumerators.
    return ResultadoIncorporacao::Falhou;
}

// ---- The program's year modules ----

ModulosAno::ModulosAno(DMIncorporacao& dm)
    : DMIncorporacao_2017(dm, DescricaoAno2017), DMIncorporacao_2018(dm, DescricaoAno2018),
      DMIncorporacao_2019(dm, DescricaoAno2019) {
    // The members are fully constructed before the body runs, and they are registered in year
    // order.
    dm.RegistrarModuloAno(DMIncorporacao_2017);
    dm.RegistrarModuloAno(DMIncorporacao_2018);
    dm.RegistrarModuloAno(DMIncorporacao_2019);
}

} // namespace tce
