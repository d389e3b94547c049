/*
 * Appends one CHEQORD row to the given marked table and fills its fields. The row stays pending
 * until the table is saved.
 */
#include "import/execucao/importadores/DocumentoBancario.h"

#include "engine/consultas/TabelaMarcada.h"
#include "import/execucao/importadores/SubContaBancaria.h"

namespace tce::execucao {

void AnexaDocumentoBancario(TabelaMarcada& q, const ContaBancaria& conta, const db::Value& ordpg,
                            const db::Value& dtlan, const std::optional<std::int64_t>& contad,
                            const std::optional<std::int64_t>& tipoDocumento, const std::string& cheqn,
                            Money valor) {
    q.append();
    q.setField("CONTA", conta.CONTA);
    q.setField("CHEQORD", 0);
    q.setField("ORDPG", ordpg);
    q.setField("DTLAN", dtlan);
    // When the sub-account or the document kind is absent, the field is left as append created it.
    if (contad)
        q.setField("CONTAD", *contad);
    if (tipoDocumento)
        q.setField("TIPODOCFINAN", *tipoDocumento);
    q.setField("CHEQN", cheqn);
    q.setField("VALOR", valor);
    q.setField("COMP", "N");
}

} // namespace tce::execucao
