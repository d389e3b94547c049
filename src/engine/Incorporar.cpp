/*
 * Keeps the engine's year modules and starts a run by handing it to the module of its year, after
 * normalising the parameters and resetting the run's shared state.
 */
#include <algorithm>

#include "common/ComSeparadorFinal.h"
#include "engine/DMIncorporacao.h"
#include "engine/ModuloAno.h"

namespace tce {

// At most one module per year: registering a year again replaces the earlier module, and the newer
// one goes to the end.
void DMIncorporacao::RegistrarModuloAno(ModuloAno& modulo) {
    auto mesmoAno = [&](const ModuloAno* m) { return m->Ano() == modulo.Ano(); };
    std::erase_if(modulosAno_, mesmoAno);
    modulosAno_.push_back(&modulo);
}

ModuloAno* DMIncorporacao::ModuloDoAno(int ano) const {
    for (ModuloAno* modulo : modulosAno_)
        if (modulo->Ano() == ano)
            return modulo;
    return nullptr;
}

ResultadoIncorporacao DMIncorporacao::Incorporar(ParametrosIncorporacao parametros) {
    parametros.PastaPlanilhas = ComSeparadorFinal(std::move(parametros.PastaPlanilhas));
    if (!parametros.IncorporarMes.janeiro())
        parametros.RefazerAbertura = false; // the question concerns January only
    MesIncorporacao = parametros.IncorporarMes.marcador();
    EntidadeIncorporacao = parametros.CodigoEntidade;
    // Cleared before the module check, so a run that is refused also leaves no earlier warnings
    // behind.
    AvisosDoFim.clear();

    ModuloAno* modulo = ModuloDoAno(parametros.AnoAtual);
    if (modulo == nullptr || !modulo->OfereceTipo(parametros.Tipo))
        return ResultadoIncorporacao::Falhou;
    const ResultadoIncorporacao resultado = modulo->Incorporar(parametros.Tipo, parametros);
    if (resultado == ResultadoIncorporacao::Cancelada)
        EncerrarCancelamento(); // the run has stopped: the label says so
    return resultado;
}

} // namespace tce
