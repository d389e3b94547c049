#pragma once
#include <string>

#include "engine/Mes.h"
#include "engine/TipoIncorporacao.h"

namespace tce {

// Every value of one run, as the window builds them and hands them to `Incorporar`, and what
// `Incorporar` hands on to the driver of the kind once it has set two of them straight: the folder
// gets a trailing separator and RefazerAbertura is false outside January. The years are the
// engine's (ExercicioAbertura, ExercicioAtual) as the window read them; nothing replaces them.
struct ParametrosIncorporacao {
    int CodigoEntidade = 0;                               // TABEMPRESA.EMPRESA
    int AnoAbertura = 0;                                  // the opening year, the exercise year - 1
    int AnoAtual = 0;                                     // the exercise year: selects the year module
    Mes IncorporarMes;                                    // 1-13
    TipoIncorporacao Tipo = TipoIncorporacao::Balancete;
    std::string PastaPlanilhas;                           // the incorporation folder with the CSV files
    bool RefazerAbertura = false;                         // January: the opening entries are redone
    bool AberturaPelo13Ant = false;                       // the month-13 option: a January trial balance
                                                          // made from the previous year's month-13 files
};

} // namespace tce
