/*
 * Converts a month number of 1-13 into its name, two-digit marker, list item and last day; 13, the
 * closing, takes December's dates.
 */
#include "engine/Mes.h"

#include "common/ConversionError.h"
#include "common/PreencheZeroEsquerda.h"

namespace tce {

const std::array<std::string, 13> Meses = {
    "Janeiro", "Fevereiro", "Março",    "Abril",    "Maio",     "Junho",            "Julho",
    "Agosto",  "Setembro",  "Outubro",  "Novembro", "Dezembro", "13 - Encerramento"};

// Index 12 gives the closing; -1 or 13 fail the range check of DoNumero.
std::optional<Mes> Mes::DoIndice(int indice) {
    return DoNumero(indice + 1);
}

std::optional<Mes> Mes::DoNumero(int numero) {
    if (numero < 1 || numero > 13)
        return std::nullopt;
    return Mes(numero);
}

std::string Mes::marcador() const {
    return PreencheZeroEsquerda(numero_, 2);
}

const std::string& Mes::nome() const {
    return Meses[static_cast<std::size_t>(indice())];
}

std::string Mes::itemDaLista() const {
    // The closing's name already carries its number: 13 gives "13 - Encerramento", 2 gives "02 -
    // Fevereiro".
    return encerramento() ? nome() : marcador() + " - " + nome();
}

Date Mes::ultimoDia(int ano) const {
    const int mes = doCalendario();
    if (ano >= 1 && ano <= 9999)
        if (auto data = Date::make(ano, mes, Date::daysInMonth(ano, mes)))
            return *data;
    // The message always says day 31, even for a thirty-day month.
    throw ConversionError::invalidDate("31/" + std::to_string(mes) + "/" + std::to_string(ano));
}

} // namespace tce
