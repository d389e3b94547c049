// Fuzz target: dates written as text and the last day of a month (Date, formataData,
// Retorna_ultimo_dia_mes, RetornaDataInc).
//
// The whole input is read as a date text; an input "<month>;<year>" also gives the two whole
// numbers for the month routines, and the first eight bytes give two raw ints.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "common/ConversionError.h"
#include "common/Date.h"
#include "common/DateTexts.h"
#include "common/IntegerText.h"
#include "common/TrimText.h"

using namespace tce;

namespace {

// The digits of a date part without leading zeros ("0019" gives "19", "000" gives "0").
std::string_view SemZerosAEsquerda(std::string_view parte) {
    const auto primeiro = parte.find_first_not_of('0');
    return primeiro == std::string_view::npos ? parte.substr(parte.empty() ? 0 : parte.size() - 1) : parte.substr(primeiro);
}

void VerificarData(const Date& data) {
    FUZZ_CHECK(data.year() >= 1 && data.year() <= 9999);
    FUZZ_CHECK(data.month() >= 1 && data.month() <= 12);
    FUZZ_CHECK(data.day() >= 1 && data.day() <= Date::daysInMonth(data.year(), data.month()));
    FUZZ_CHECK(Date::parseDMY(data.toDMY()) == data);
    FUZZ_CHECK(Date::parseDMY(data.toDottedDMY()) == data);
    FUZZ_CHECK(Date::fromFirebirdDayNumber(data.firebirdDayNumber()) == data);
}

// A date read from "D/M/Y" holds exactly the numbers written, never a value wrapped around.
void VerificarPartes(std::string_view texto, const Date& data) {
    const auto primeiro = texto.find_first_of("/.");
    const auto segundo = texto.find(texto[primeiro], primeiro + 1);
    FUZZ_CHECK(SemZerosAEsquerda(texto.substr(0, primeiro)) == std::to_string(data.day()));
    FUZZ_CHECK(SemZerosAEsquerda(texto.substr(primeiro + 1, segundo - primeiro - 1)) == std::to_string(data.month()));
    FUZZ_CHECK(SemZerosAEsquerda(texto.substr(segundo + 1)) == std::to_string(data.year()));
}

// The last day of the month as the calendar gives it, computed wide: the day before the first
// of the next month (a month above 12 means January of the next year); nothing when either day
// lies outside the years 1..9999 or the month is negative.
std::optional<int> UltimoDiaDoCalendario(int mes, int ano) {
    const auto noCalendario = [](std::int64_t a) { return a >= 1 && a <= 9999; };
    const std::int64_t a = ano;
    if (mes < 0 || !noCalendario(a))
        return std::nullopt;
    if (mes >= 12)
        return noCalendario(a + 1) ? std::optional(31) : std::nullopt;
    if (mes == 0)
        return noCalendario(a - 1) ? std::optional(31) : std::nullopt;
    return Date::daysInMonth(ano, mes);
}

void VerificarUltimoDia(int mes, int ano) {
    const auto esperado = UltimoDiaDoCalendario(mes, ano);
    try {
        const int dia = Retorna_ultimo_dia_mes(mes, ano);
        FUZZ_CHECK(esperado && dia == *esperado);
    } catch (const ConversionError&) {
        FUZZ_CHECK(!esperado);
    }
    try {
        const std::string texto = RetornaDataInc(mes, ano);
        if (mes >= 1) {
            const auto data = Date::parseDMY(texto);
            FUZZ_CHECK(data.has_value());
            FUZZ_CHECK(data->month() == (mes > 12 ? 12 : mes) && data->year() == ano);
        }
    } catch (const ConversionError&) {
    }
}

} // namespace

FUZZ_ENTRY {
    const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);

    if (const auto data = Date::parseDMY(texto)) {
        VerificarData(*data);
        VerificarPartes(texto, *data);
    }
    if (const auto data = Date::parseDDMMYYYY(texto)) {
        VerificarData(*data);
        FUZZ_CHECK(formataData(texto) == data->toDMY());
    }
    const std::string formatada = formataData(texto);
    FUZZ_CHECK(formatada.empty() == trimView(texto).empty());
    FUZZ_CHECK(formatada.size() <= 10);

    if (const auto separador = texto.find(';'); separador != std::string_view::npos) {
        try {
            VerificarUltimoDia(StrToInt(texto.substr(0, separador)), StrToInt(texto.substr(separador + 1)));
        } catch (const ConversionError&) {
        }
    }
    if (tamanho >= 2 * sizeof(int)) {
        int mes = 0, ano = 0;
        std::memcpy(&mes, dados, sizeof mes);
        std::memcpy(&ano, dados + sizeof mes, sizeof ano);
        VerificarUltimoDia(mes, ano);
    }
    return 0;
}
