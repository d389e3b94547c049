#pragma once
#include <string>

#include "engine/IncorporacaoCancelada.h"

namespace tce {

// Said after a run that was cancelled or failed: the month's rows are those it held before the
// run (the run's one transaction was rolled back, or the run had written nothing yet).
inline constexpr const char* TextoMesMantido = "O mês foi mantido como estava antes da incorporação.";

// The end dialog of a run that the user stopped with "Cancelar".
inline std::string TextoFimCancelado() {
    return std::string(TextoIncorporacaoCancelada) + "\r\n" + TextoMesMantido;
}

// Said after a run whose month was committed and whose end (the triggers switched on, the lock
// date set, the mark removed) then failed.
inline constexpr const char* TextoMesIncorporado = "O mês foi incorporado.";

// Said when, after an error, the database could not be put back: the run's mark stays, and the
// next start repairs it.
inline constexpr const char* TextoRestauraNoProximoInicio =
    "Os gatilhos, os geradores e a data de trava da entidade serão restaurados na próxima vez que o programa "
    "for iniciado.";

} // namespace tce
