#include "engine/preparacao/EstatisticasDosIndices.h"

#include <string>

#include "common/TrimText.h"
#include "db/Attachment.h"
#include "db/SqlText.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace tce {

void AtualizaEstatisticasDosIndices(db::Attachment& conexao, std::span<const std::string_view> tabelas) {
    db::Transaction transacao(conexao);
    db::Statement indices(conexao, "SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$RELATION_NAME = ? "
                                   "AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0");
    for (const std::string_view tabela : tabelas) {
        for (const db::Row& indice : indices.fetchAll(transacao, {std::string(tabela)})) {
            const std::string nome(trimView(indice.at(0).asText()));
            conexao.execute(transacao, "SET STATISTICS INDEX " + db::quoteIdentifier(nome));
        }
    }
    transacao.commit();
}

} // namespace tce
