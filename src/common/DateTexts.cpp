#include "common/DateTexts.h"

#include "common/ConversionError.h"
#include "common/Date.h"
#include "common/PreencheZeroEsquerda.h"
#include "common/Trecho.h"
#include "common/TrimText.h"

namespace tce {

namespace {

void requireCalendarYear(int year) {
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
    // The day before the first day of the next month.
    const int nextMonth = Wmes + 1;
    if (nextMonth > 12) {
        requireCalendarYear(Wano + 1);
        return 31;
    }
    requireCalendarYear(Wano);
    if (nextMonth < 1)
        throw ConversionError("Invalid argument to date encode");
    if (nextMonth == 1)
        return 31; // 31 December of the year before
    return Date::daysInMonth(Wano, Wmes);
}

std::string RetornaDataInc(int Mes, int Ano) {
    const int mes = Mes > 12 ? 12 : Mes;
    return PreencheZeroEsquerda(Retorna_ultimo_dia_mes(mes, Ano), 2) + "/" + PreencheZeroEsquerda(mes, 2) + "/" +
           std::to_string(Ano);
}

} // namespace tce
