#pragma once
#include <string>
#include <string_view>

namespace tce::execucao {

class ConsultasExecucao;

// Look-up-or-insert of the product's small registers, on the cached queries of the run: a code
// not found is appended with a name asking the user to complete it ("Acertar Manualmente..."),
// found by the next search of the run and written by salvaTabelasAuxiliares. Each returns the
// code as passed. Searched as passed (not trimmed); stored trimmed (the power code unchanged).
std::string Existe_TabPoder(ConsultasExecucao& consultas, std::string_view PODER, std::string_view nome);
std::string Existe_Foninduso(ConsultasExecucao& consultas, std::string_view foninduso);
std::string Existe_Fongrupo(ConsultasExecucao& consultas, std::string_view fongrupo);
std::string Existe_Foncodigo(ConsultasExecucao& consultas, std::string_view foncodigo);
std::string Existe_vingrupo(ConsultasExecucao& consultas, std::string_view vingrupo);
// Makes sure of the group first, then of the pair.
std::string Existe_vincodigo(ConsultasExecucao& consultas, std::string_view vingrupo, std::string_view vincodigo);

// The CODIGO (as text) of the extra-budgetary type whose CODIGO_TCE is `codExt`, else of the one
// whose CODSUBTIPO equals `subTipo` by integer value ("0001" finds 1), else ''.
std::string Existe_TipoExtra(ConsultasExecucao& consultas, std::string_view codExt, std::string_view subTipo);
// The EXTRA (ficha number, as text) of the entity's extra-budgetary ficha with these five source
// codes bound to type `codTipoExtra`, else ''. Codes compare as typed equality: text equal to
// text, an empty code equal only to an empty code, NULL never equal to ''. `tipo` and
// `descricao` are not used.
std::string Existe_FichaExtra(ConsultasExecucao& consultas, int entidade, std::string_view tipo,
                              std::string_view foninduso, std::string_view fongrupo, std::string_view foncodigo,
                              std::string_view vingrupo, std::string_view vincodigo, std::string_view descricao,
                              std::string_view codTipoExtra);

} // namespace tce::execucao
