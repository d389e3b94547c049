/*
 * Reads a removed month back through the marker columns of every marked table, so the database
 * collects the record versions the removal left; the variant beside the window hands the same
 * reads to DMBaseDados::LeAoLado.
 */
#include "engine/desincorporacao/RecolheMesRemovido.h"

#include <string>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "engine/DMBaseDados.h"
#include "engine/Mes.h"
#include "engine/consultas/TabelasMarcadas.h"

namespace tce {

void RecolheMesRemovido(db::Attachment& conexao, int entidade, int mes) {
    // The month's marker text, the value matched against ColunaMesMarcador in each table.
    const std::string marcador = Mes::DoNumero(mes).value().marcador();
    for (const std::string_view tabela : TabelasMarcadas) {
        try {
            db::Statement leitura(conexao, "SELECT COUNT(*) FROM " + std::string(tabela) + " WHERE " +
                                               std::string(ColunaEntidadeMarcador) + " = ? AND " +
                                               std::string(ColunaMesMarcador) + " = ?");
            // The count itself is never used, since reading the rows is what triggers the
            // collection; a DbError on one table is swallowed so the remaining tables are still
            // read.
            leitura.fetchAll({entidade, marcador});
        } catch (const db::DbError&) {
        }
    }
}

void RecolheMesRemovidoAoLado(DMBaseDados& base, int entidade, int mes) {
    // The lambda copies entidade and mes, since it may run after this call has returned.
    base.LeAoLado([entidade, mes](db::Attachment& conexao) { RecolheMesRemovido(conexao, entidade, mes); });
}

} // namespace tce
