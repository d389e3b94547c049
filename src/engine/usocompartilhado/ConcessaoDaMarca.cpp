/*
 * Reads the catalogue for the mark's tables, their owners and the rights PUBLIC holds on them,
 * then issues one GRANT for each table that lacks read and write, skipping the tables the
 * connected user neither owns nor administers.
 */
#include "engine/usocompartilhado/ConcessaoDaMarca.h"

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "db/Attachment.h"
#include "db/SqlText.h"
#include "engine/usocompartilhado/PrivilegiosNoCatalogo.h"
#include "engine/usocompartilhado/TabelasDaMarca.h"

namespace tce {

namespace {

std::set<std::string> Nomes() { return {TabelasDaMarca.begin(), TabelasDaMarca.end()}; }

} // namespace

void ConcedeATodos(db::Attachment& conexao, std::string_view tabela) {
    // The name is spliced into the statement text, so anything but a plain identifier is refused
    // before anything runs.
    if (!db::isPlainIdentifier(tabela))
        throw std::invalid_argument("nome de tabela inválido: " + std::string(tabela));
    conexao.execute("GRANT SELECT, INSERT, UPDATE, DELETE ON " + std::string(tabela) + " TO PUBLIC");
}

int ConcedeTabelasDaMarca(db::Attachment& conexao) {
    const auto existentes = Donos(conexao, TipoDeObjeto::Tabela, Nomes());
    const auto privilegios = Privilegios(conexao, {"PUBLIC"}, Nomes());
    std::optional<UsuarioConectado> usuario;
    int concedidas = 0;
    for (const auto& [tabela, dono] : existentes) {
        const auto dePublic = privilegios.find(tabela);
        if (dePublic != privilegios.end() && ConcedeOAcesso(dePublic->second, Acesso::LeituraEGravacao))
            continue;
        // The connected user is looked up only once some table needs a grant, and then only once
        // for the whole loop.
        if (!usuario)
            usuario = UsuarioDaConexao(conexao);
        if (!usuario->administrador() && usuario->nome != dono)
            continue; // only its owner or an administrator may grant it
        ConcedeATodos(conexao, tabela);
        ++concedidas;
    }
    return concedidas;
}

} // namespace tce
