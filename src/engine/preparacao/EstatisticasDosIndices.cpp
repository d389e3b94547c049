#include "engine/preparacao/EstatisticasDosIndices.h"

#include <cstdint>
#include <string>
#include <vector>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/SqlText.h"
#include "db/Statement.h"

namespace tce {

namespace {

// What Firebird puts into the status of a statement it refuses besides a lock conflict, whatever
// wraps it ("unsuccessful metadata update", the statement): "no permission for ... access",
// "object ... is in use".
constexpr std::intptr_t SemPermissao = 335544352;
constexpr std::intptr_t ObjetoEmUso = 335544453;

// A refusal of the statement; never a cancel, a lost connection or another failure.
bool Recusado(const db::DbError& erro) {
    if (erro.cancelled() || erro.has(db::DbError::CancelledCode))
        return false;
    return erro.lockConflict() || erro.has(SemPermissao) || erro.has(ObjetoEmUso);
}

// The names of the active indexes of `tabelas`, in one query.
std::vector<std::string> IndicesAtivos(db::Attachment& conexao, std::span<const std::string_view> tabelas) {
    db::Params parametros;
    for (const std::string_view tabela : tabelas)
        parametros.emplace_back(std::string(tabela));
    db::Statement consulta(conexao, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME IN " +
                                        db::parameterList(tabelas.size()) +
                                        " AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0 ORDER BY RDB$INDEX_NAME");
    std::vector<std::string> nomes;
    for (const db::Row& indice : consulta.fetchAll(parametros))
        nomes.push_back(indice.at(0).asText());
    return nomes;
}

} // namespace

void AtualizaEstatisticasDosIndices(db::Attachment& conexao, std::span<const std::string_view> tabelas) {
    if (tabelas.empty())
        return;
    AtualizaEstatisticas(conexao, IndicesAtivos(conexao, tabelas));
}

void AtualizaEstatisticas(db::Attachment& conexao, std::span<const std::string> indices) {
    for (const std::string& nome : indices) {
        try {
            conexao.execute("SET STATISTICS INDEX " + db::quoteIdentifier(nome));
        } catch (const db::DbError& erro) {
            if (!Recusado(erro))
                throw;
            // Refused (a user without the right, a table in use): the index keeps what it had.
        }
    }
}

} // namespace tce
