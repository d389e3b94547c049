#include <algorithm>
#include <filesystem>

#include "engine/DMIncorporacao.h"
#include "engine/ModuloAno.h"
#include "engine/RotinasIncorporacao.h"

namespace tce {

namespace {

constexpr int TipoBalancete = 0;
constexpr int TipoExecucao = 1;

std::string ComSeparadorFinal(std::string pasta) {
    constexpr char separador = std::filesystem::path::preferred_separator;
    if (pasta.empty() || pasta.back() != separador)
        pasta += separador;
    return pasta;
}

std::string DoisDigitos(int mes) {
    std::string texto = std::to_string(mes);
    return texto.size() < 2 ? "0" + texto : texto;
}

// The execution kind: its frame (entity marked as incorporated, marker columns, lock date,
// triggers, removal of an earlier run, cached queries, generators) and its driver come with the
// execution import. Until then the run says so instead of ending as if it had incorporated.
[[noreturn]] void IncorporarExecucao(DMIncorporacao& /*dm*/, ModuloAno& /*modulo*/, int /*CodigoEntidade*/,
                                     int /*IncorporarMes*/, const std::string& /*PastaPlanilhas*/) {
    throw RotinaIndisponivel("IncorporacaoExecucaoOrcamentariaExtra");
}

} // namespace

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

void DMIncorporacao::Incorporar(int CodigoEntidade, int /*AnoAbertura*/, int AnoAtual, int IncorporarMes,
                                int TipoIncorporacao, std::string PastaPlanilhas, bool RefazerAbertura) {
    PastaPlanilhas = ComSeparadorFinal(std::move(PastaPlanilhas));
    IncorporarMes = IncorporarMes + 1;
    if (IncorporarMes > 1)
        RefazerAbertura = false; // the question concerns January only
    MesIncorporacao = DoisDigitos(IncorporarMes);
    EntidadeIncorporacao = CodigoEntidade;

    ModuloAno* modulo = ModuloDoAno(AnoAtual);
    if (modulo == nullptr)
        return;
    if (TipoIncorporacao == TipoBalancete)
        modulo->IncorporacaoMovContabDiarioBalancete(CodigoEntidade, ExercicioAbertura, ExercicioAtual,
                                                     IncorporarMes, PastaPlanilhas, RefazerAbertura);
    else if (TipoIncorporacao == TipoExecucao && modulo->PreencherTiposIncorporacao().size() > TipoExecucao)
        IncorporarExecucao(*this, *modulo, CodigoEntidade, IncorporarMes, PastaPlanilhas);
}

} // namespace tce
