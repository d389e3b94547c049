#pragma once
#include <string>
#include <string_view>

namespace tce {

// A date written DDMMYYYY as "DD/MM/YYYY": characters 1-2, "/", 3-4, "/", 5-8 (a missing part is
// empty). Empty or all-blank text gives "".
std::string formataData(std::string_view data);

// The last day of month `Wmes` of `Wano`; a month above 12 (13, the year-end closing) gives 31.
// Throws ConversionError for a negative month, and when the month's last day or the first day
// of the month after it lies outside the years 1..9999.
int Retorna_ultimo_dia_mes(int Wmes, int Wano);

// The last day of the month as "DD/MM/YYYY"; a month above 12 counts as 12:
// (2, 2019) gives "28/02/2019", (13, 2018) gives "31/12/2018".
std::string RetornaDataInc(int Mes, int Ano);

} // namespace tce
