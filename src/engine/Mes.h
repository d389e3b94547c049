#pragma once
#include <array>
#include <compare>
#include <optional>
#include <string>

#include "common/Date.h"

namespace tce {

// The month names of the window and the messages, index 0-12: index i names month i + 1, index
// 12 the year-end closing ("13 - Encerramento").
extern const std::array<std::string, 13> Meses;

// The month of a run, 1 to 13, where 13 is the year-end closing, dated and filtered as December.
// It converts between the window's list index (0-12), the number (1-13), the marker text that
// MES_INCORP and the messages carry ("01" ... "13") and the last day of the month.
class Mes {
public:
    // January.
    constexpr Mes() = default;
    // Nothing outside 0-12.
    static std::optional<Mes> DoIndice(int indice);
    // Nothing outside 1-13.
    static std::optional<Mes> DoNumero(int numero);

    int indice() const { return numero_ - 1; }
    int numero() const { return numero_; }
    // "01" ... "13".
    std::string marcador() const;
    // The month of the calendar, 1-12: the closing counts as December.
    int doCalendario() const { return numero_ > 12 ? 12 : numero_; }
    bool janeiro() const { return numero_ == 1; }
    bool encerramento() const { return numero_ == 13; }
    // "Janeiro" ... "Dezembro", "13 - Encerramento".
    const std::string& nome() const;
    // The item of the window's month list: "01 - Janeiro" ... "12 - Dezembro", "13 - Encerramento".
    std::string itemDaLista() const;
    // The last day of the month in `ano` (31 December for the closing). Throws ConversionError for a
    // year outside 1-9999.
    Date ultimoDia(int ano) const;

    constexpr auto operator<=>(const Mes&) const = default;

private:
    explicit constexpr Mes(int numero) : numero_(numero) {}
    int numero_ = 1;
};

} // namespace tce
