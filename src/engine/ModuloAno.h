#pragma once
#include <string>
#include <vector>

#include "engine/ParametrosIncorporacao.h"
#include "engine/ResultadoIncorporacao.h"
#include "engine/TipoIncorporacao.h"

namespace tce {

// A year module (DMIncorporacao_2017, DMIncorporacao_2018, DMIncorporacao_2019) as the engine
// sees it: the kinds and files of one exercise year and the drivers they go to. The import layer
// implements it; the program registers one per year with the engine at start-up
// (DMIncorporacao::RegistrarModuloAno).
class ModuloAno {
public:
    virtual ~ModuloAno() = default;

    // The exercise year the module serves.
    virtual int Ano() const = 0;

    // The year's kinds of incorporation; the item index is the kind (TipoIncorporacao).
    virtual std::vector<std::string> PreencherTiposIncorporacao() const = 0;
    bool OfereceTipo(TipoIncorporacao tipo) const {
        return static_cast<int>(tipo) >= 0 &&
               static_cast<std::size_t>(tipo) < PreencherTiposIncorporacao().size();
    }

    // True when the kind's files lie in the folder (`PastaPlanilhas` ends with a separator);
    // otherwise shows which one is missing and gives false. A kind without files gives true.
    virtual bool VerificaArquivos(TipoIncorporacao Tipo, const std::string& PastaPlanilhas) = 0;

    // Runs the kind (one the year offers) with `parametros` as Incorporar set them straight: the
    // trial balance goes to its driver after its file check (Falhou when BALANCETE.CSV is
    // missing); the execution kind runs inside its frame (import/execucao/IncorporarExecucao.h),
    // which shows the errors of the run itself.
    virtual ResultadoIncorporacao Incorporar(TipoIncorporacao tipo, const ParametrosIncorporacao& parametros) = 0;
};

} // namespace tce
