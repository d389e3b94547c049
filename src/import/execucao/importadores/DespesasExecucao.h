#pragma once
#include <string>
#include <string_view>

#include "db/Value.h"
#include "import/execucao/importadores/Importacao.h"

namespace tce::db { class Row; }

// The commitment rows (DESPES) of the execution files: the rows a group appended and their
// creditor, and the search for a commitment the program incorporated, with the
// message of a search that finds nothing.
namespace tce::execucao {

// Notes a DESPES row that a source record of the group appended (EMP 11, RSP 11): `achou`
// becomes true and the row joins the group's rows.
void DespesaDoGrupo(ContextoRegistro& ctx, int pkemp);

// The creditor record of a group (EMP 12, RSP 12). When the group stored a row and the creditor
// whose AUDESP_NUMERO is `nroDocumento` exists (qLocaliza5), every DESPES row of the group gets
// its CODIF, whether still pending or saved already (a commitment with several sources, or a
// balance with both parts, has one creditor on all its rows). Otherwise nothing changes and
// nothing is reported.
void CredorDoGrupo(Importacao& imp, std::string_view nroDocumento);

// The commitment that the program incorporated for the entity (qLocaliza2) with number `nempg`,
// date `data` (DataDoRegistro), the group's unit (poderAux, orgaoAux, unidadeAux) and the
// record's source (the five source fields of the context). With `rproc` ("N", or "X" for a line
// without RPROC; the 2019 liquidations) only on budget lines of that kind. The set is read again
// first when something was written since it was last read. Several rows with the key: the one
// with the lowest PKEMP. nullptr when there is none; the row stays valid until the next read.
const db::Row* ProcuraEmpenho(Importacao& imp, int nempg, const db::Value& data, std::string_view rproc = {});

// The message of a commitment not found: `cabecalho` ("Arquivo ANL: "), then the number and date
// of the commitment as shown to the user, the entity, the unit and the source of the context.
std::string EmpenhoNaoEncontrado(std::string_view cabecalho, std::string_view numero, std::string_view data,
                                 int entidade, const ContextoRegistro& ctx);

} // namespace tce::execucao
