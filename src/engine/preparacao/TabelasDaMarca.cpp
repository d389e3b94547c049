/*
 * Grants SELECT, INSERT, UPDATE and DELETE on the mark's tables to PUBLIC. Two queries read which
 * tables of TabelasDaMarca exist, with their owners, and PUBLIC's table-level privilege letters. A
 * table whose letters lack any of SIUD gets a grant, but only when the connected user owns it or
 * is an administrator. That user is looked up at most once, and only when some table needs a
 * grant.
 */
#include "engine/preparacao/TabelasDaMarca.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "db/Attachment.h"
#include "db/SqlText.h"
#include "db/Statement.h"
#include "engine/preparacao/DireitosDoUsuario.h"

namespace tce {

namespace {

// The rights every workstation needs on a table of the mark, as RDB$USER_PRIVILEGES records them.
constexpr const char* PrivilegiosDeTodos = "SIUD";

// These names fill the IN list whose size comes from parameterList(TabelasDaMarca.size()).
db::Params Nomes() {
    db::Params nomes;
    for (std::string_view tabela : TabelasDaMarca)
        nomes.emplace_back(std::string(tabela));
    return nomes;
}

// The tables of the mark that exist, each with its owner.
std::map<std::string, std::string> TabelasExistentes(db::Attachment& conexao) {
    std::map<std::string, std::string> donos;
    db::Statement consulta(conexao, "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS "
                                    "WHERE RDB$RELATION_NAME IN " + db::parameterList(TabelasDaMarca.size()));
    for (const db::Row& linha : consulta.fetchAll(Nomes()))
        donos[linha.at(0).asText()] = linha.at(1).isNull() ? std::string() : linha.at(1).asText();
    return donos;
}

// The privileges PUBLIC holds on each table of the mark (their letters).
std::map<std::string, std::string> PrivilegiosDePublic(db::Attachment& conexao) {
    std::map<std::string, std::string> privilegios;
    db::Statement consulta(conexao, "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$PRIVILEGE) FROM RDB$USER_PRIVILEGES "
                                    "WHERE RDB$USER = 'PUBLIC' AND RDB$FIELD_NAME IS NULL AND RDB$RELATION_NAME IN " +
                                        db::parameterList(TabelasDaMarca.size()));
    for (const db::Row& linha : consulta.fetchAll(Nomes()))
        privilegios[linha.at(0).asText()] += linha.at(1).asText();
    return privilegios;
}

bool ConcedidaATodos(const std::string& privilegios) {
    // True only when every letter of SIUD appears; for "SIU", find_first_not_of returns 3, so the
    // result is false. Order and extra letters do not matter.
    return std::string(PrivilegiosDeTodos).find_first_not_of(privilegios) == std::string::npos;
}

} // namespace

void ConcedeATodos(db::Attachment& conexao, std::string_view tabela) {
    // The name goes into the GRANT text, so only plain identifiers are accepted.
    if (!db::isPlainIdentifier(tabela))
        throw std::invalid_argument("nome de tabela inválido: " + std::string(tabela));
    conexao.execute("GRANT SELECT, INSERT, UPDATE, DELETE ON " + std::string(tabela) + " TO PUBLIC");
}

int ConcedeTabelasDaMarca(db::Attachment& conexao) {
    const auto existentes = TabelasExistentes(conexao);
    const auto privilegios = PrivilegiosDePublic(conexao);
    std::optional<UsuarioConectado> usuario;
    int concedidas = 0;
    // Tables that do not exist are absent from the map and get no grant.
    for (const auto& [tabela, dono] : existentes) {
        const auto dePublic = privilegios.find(tabela);
        if (dePublic != privilegios.end() && ConcedidaATodos(dePublic->second))
            continue;
        if (!usuario)
            usuario = UsuarioDaConexao(conexao);
        if (!usuario->administrador() && usuario->nome != dono)
            continue; // only its owner or an administrator may grant it
        ConcedeATodos(conexao, tabela);
        ++concedidas;
    }
    // The count is of GRANT statements run; skipped tables are not counted.
    return concedidas;
}

} // namespace tce
