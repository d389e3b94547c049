/*
 * Builds the lock-date text from Retorna_ultimo_dia_mes.
 */
#include "engine/preparacao/DataTrava.h"

#include <algorithm>

#include "common/DateTexts.h"

namespace tce {

std::string DataDaTrava(int mes, int exercicio) {
    // Month 13 becomes 12; months 1 to 12 pass unchanged.
    const int mesDoCalendario = std::min(mes, 12);
    return std::to_string(Retorna_ultimo_dia_mes(mesDoCalendario, exercicio)) + "/" +
           std::to_string(mesDoCalendario) + "/" + std::to_string(exercicio);
}

} // namespace tce
