#pragma once
#include <string>

#include "engine/Mes.h"
#include "engine/TipoIncorporacao.h"

namespace tce {

// What the window hands to `Incorporar` for one run, and what `Incorporar` hands on to the driver
// of the kind once it has set it straight: the folder with a trailing separator, RefazerAbertura
// false outside January, and the years those of the engine's run state (ExercicioAbertura,
// ExercicioAtual). The month-13 option is run state (DMIncorporacao::AberturaPelo13Ant), set by
// the window before the run.
struct ParametrosIncorporacao {
    int CodigoEntidade = 0;                               // TABEMPRESA.EMPRESA
    int AnoAbertura = 0;                                  // the opening year, the exercise year - 1
    int AnoAtual = 0;                                     // the exercise year: selects the year module
    Mes IncorporarMes;                                    // 1-13
    TipoIncorporacao Tipo = TipoIncorporacao::Balancete;
    std::string PastaPlanilhas;                           // the incorporation folder with the CSV files
    bool RefazerAbertura = false;                         // January: the opening entries are redone
};

} // namespace tce
