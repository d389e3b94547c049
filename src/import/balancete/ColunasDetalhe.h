#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tce::db { class CachedTable; }

// Column rules that several registers of BALANCETE.CSV share.
namespace tce::balancete {

// FONCODIGO, VINGRUPO, VINCODIGO, FONINDUSO and FONGRUPO of the row by the funding-source split of
// the court's source code.
void EscreveFonteRecurso(db::CachedTable& q, std::string_view codFontRecursos);

// The product's unit code CODLO from organ and unit code: a unit code of up to four characters is
// the organ (2 digits) and the whole unit (4 digits); a longer one whose third character is "0"
// is the organ and its characters 1-2 and 4-5 (2 digits each); any other has no CODLO.
std::optional<std::string> CodigoUnidade(std::string_view codOrgao, std::string_view codUnidadeSub);
// Sets CODLO when the unit code gives one.
void EscreveUnidade(db::CachedTable& q, std::string_view codOrgao, std::string_view codUnidadeSub);

// CDCATEC: the nature of expenditure followed by the sub-element, or by "00" when it is blank,
// with points (c.g.mm.ee.dd).
std::string CategoriaDespesa(std::string_view naturezaDespesa, std::string_view subElemento);

// CDACAO: the sub-action to at least 4 digits, "0000" when it is blank.
std::string SubAcao(std::string_view idSubAcao);

} // namespace tce::balancete
