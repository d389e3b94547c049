#include "common/DateTexts.h"

#include <cstdint>

#include "common/ConversionError.h"
#include "common/Date.h"
#include "common/PreencheZeroEsquerda.h"
#include "common/Trecho.h"
#include "common/TrimText.h"

namespace tce {

namespace {

// Wide enough that a year or month next to the limits of int can be stepped by one.
void requireCalendarYear(std::int64_t year) {
    if (year < 1 || year > 9999)
        throw ConversionError("Invalid argument to date encode");
}

} // namespace

std::string formataData(std::string_view data) {
    if (trimView(data).empty())
        return {};
    std::string result;
    result.reserve(10);
    result.append(Trecho(data, 1, 2)).append("/").append(Trecho(data, 3, 2)).append("/").append(Trecho(data, 5, 4));
    return result;
}

int Retorna_ultimo_dia_mes(int Wmes, int Wano) {
    // The day before the first day of the next month (a month above 12 means January of the
    // next year); both days must lie in the calendar.
    if (Wmes < 0)
        throw ConversionError("Invalid argument to date encode");
    const std::int64_t ano = Wano;
    requireCalendarYear(ano);
    if (Wmes >= 12) {
        requireCalendarYear(ano + 1);
        return 31;
    }
    if (Wmes == 0) {
        requireCalendarYear(ano - 1);
        return 31; // 31 December of the year before
    }
    return Date::daysInMonth(Wano, Wmes);
}

std::string RetornaDataInc(int Mes, int Ano) {
    const int mes = Mes > 12 ? 12 : Mes;
    return PreencheZeroEsquerda(Retorna_ultimo_dia_mes(mes, Ano), 2) + "/" + PreencheZeroEsquerda(mes, 2) + "/" +
           std::to_string(Ano);
}

} // namespace tce
