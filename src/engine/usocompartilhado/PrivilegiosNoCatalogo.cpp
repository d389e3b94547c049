/*
 * Answers, from Firebird's system tables, whether the connected user holds each needed right, and
 * describes a right in Portuguese. UsuarioDaConexao reads the user and role, and the database
 * owner only when not already an administrator. DireitoQueFalta then reads the owners of the
 * objects (Donos) and the privileges granted to the user, PUBLIC and the role (Privilegios). It
 * returns the first needed right that neither ownership nor those privileges cover.
 */
#include "engine/usocompartilhado/PrivilegiosNoCatalogo.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "db/Attachment.h"
#include "db/SqlText.h"
#include "db/Statement.h"

namespace tce {

namespace {

constexpr const char* PapelAdministrador = "RDB$ADMIN";

// The names under which Firebird records the privileges ALTER ANY and CREATE of a kind of object.
const char* NomeDaClasse(TipoDeObjeto tipo) { return tipo == TipoDeObjeto::Tabela ? "SQL$TABLES" : "SQL$GENERATORS"; }

// The privileges in RDB$USER_PRIVILEGES that grant an access to a user that does not own the
// object; Criacao and Alteracao are held on the object's class.
std::string PrivilegiosDoAcesso(Acesso acesso) {
    // Each access maps to the privilege letters it needs, all of which must be present. Read and
    // write needs all four of S, I, U and D.
    switch (acesso) {
    case Acesso::LeituraEGravacao: return "SIUD";
    case Acesso::Uso: return "G";
    case Acesso::Alteracao: return "L";
    case Acesso::Criacao: return "C";
    case Acesso::Leitura: return "S";
    case Acesso::Insercao: return "I";
    case Acesso::Atualizacao: return "U";
    case Acesso::Exclusao: return "D";
    }
    return {};
}

bool NaClasse(Acesso acesso) { return acesso == Acesso::Alteracao || acesso == Acesso::Criacao; }

// The letters may come in any order and may repeat: "USID" contains "SIUD". An empty requirement
// is always met.
bool Contem(const std::string& letras, const std::string& exigidas) {
    return std::all_of(exigidas.begin(), exigidas.end(),
                       [&](char letra) { return letras.find(letra) != std::string::npos; });
}

} // namespace

std::map<std::string, std::string> Donos(db::Attachment& conexao, TipoDeObjeto tipo, const std::set<std::string>& nomes) {
    std::map<std::string, std::string> donos;
    // An empty set returns before any query, so no "IN ()" is ever built.
    if (nomes.empty())
        return donos;
    const bool tabela = tipo == TipoDeObjeto::Tabela;
    const std::string coluna = tabela ? "RDB$RELATION_NAME" : "RDB$GENERATOR_NAME";
    db::Statement consulta(conexao, "SELECT TRIM(" + coluna + "), TRIM(RDB$OWNER_NAME) FROM " +
                                        (tabela ? "RDB$RELATIONS" : "RDB$GENERATORS") + " WHERE " + coluna +
                                        " IN " + db::parameterList(nomes.size()));
    // A name missing from the catalogue gets no entry. A null owner is stored as an empty string,
    // which never matches a user name.
    for (const db::Row& linha : consulta.fetchAll(db::Params(nomes.begin(), nomes.end())))
        donos[linha.at(0).asText()] = linha.at(1).isNull() ? std::string() : linha.at(1).asText();
    return donos;
}

std::map<std::string, std::string> Privilegios(db::Attachment& conexao, const std::vector<std::string>& detentores,
                                               const std::set<std::string>& nomes) {
    std::map<std::string, std::string> privilegios;
    // Without holders or names nothing is granted, and no query runs.
    if (detentores.empty() || nomes.empty())
        return privilegios;
    db::Statement consulta(conexao, "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$PRIVILEGE) FROM RDB$USER_PRIVILEGES "
                                    "WHERE RDB$USER IN " + db::parameterList(detentores.size()) +
                                    " AND RDB$FIELD_NAME IS NULL AND RDB$RELATION_NAME IN " +
                                    db::parameterList(nomes.size()));
    db::Params parametros(detentores.begin(), detentores.end());
    parametros.insert(parametros.end(), nomes.begin(), nomes.end());
    // Letters from every holder and every row pile up under the object. For example, "SI" granted
    // to the user and "UD" to PUBLIC give "SIUD", which covers read and write.
    for (const db::Row& linha : consulta.fetchAll(parametros))
        privilegios[linha.at(0).asText()] += linha.at(1).asText();
    return privilegios;
}

bool ConcedeOAcesso(const std::string& privilegios, Acesso acesso) {
    return Contem(privilegios, PrivilegiosDoAcesso(acesso));
}

bool UsuarioConectado::administrador() const {
    // The database owner counts as an administrator only once donoDaBase has been read. An empty
    // owner never matches.
    return nome == UsuarioAdministrador || papel == PapelAdministrador || (!donoDaBase.empty() && nome == donoDaBase);
}

UsuarioConectado UsuarioDaConexao(db::Attachment& conexao) {
    const db::Row linha = db::Statement(conexao, "SELECT TRIM(CURRENT_USER), TRIM(CURRENT_ROLE) FROM RDB$DATABASE")
                              .executeReturning()
                              .value();
    UsuarioConectado usuario{linha.at(0).asText(), linha.at(1).asText(), {}};
    // Here donoDaBase is still empty, so the test is on the name and the role alone, and an
    // administrator's owner field stays empty.
    if (usuario.administrador())
        return usuario; // the monitoring tables, whose first read in a transaction costs, not needed
    const db::Row dono = db::Statement(conexao, "SELECT TRIM(MON$OWNER) FROM MON$DATABASE").executeReturning().value();
    usuario.donoDaBase = dono.at(0).isNull() ? std::string() : dono.at(0).asText();
    return usuario;
}

std::optional<Direito> DireitoQueFalta(db::Attachment& conexao, const std::vector<Direito>& necessarios) {
    if (necessarios.empty())
        return std::nullopt;
    return DireitoQueFalta(conexao, UsuarioDaConexao(conexao), necessarios);
}

std::optional<Direito> DireitoQueFalta(db::Attachment& conexao, const UsuarioConectado& usuario,
                                       const std::vector<Direito>& necessarios) {
    // An administrator lacks no right, and no catalogue query is made.
    if (necessarios.empty() || usuario.administrador())
        return std::nullopt;
    std::map<TipoDeObjeto, std::set<std::string>> objetos;
    std::set<std::string> consultados;
    for (const Direito& direito : necessarios) {
        objetos[direito.tipo].insert(direito.objeto);
        // Alteracao and Criacao are looked up on the class name (SQL$TABLES or SQL$GENERATORS),
        // not on the object. Every other access is looked up on the object itself.
        consultados.insert(NaClasse(direito.acesso) ? NomeDaClasse(direito.tipo) : direito.objeto);
    }
    const auto tabelas = Donos(conexao, TipoDeObjeto::Tabela, objetos[TipoDeObjeto::Tabela]);
    const auto geradores = Donos(conexao, TipoDeObjeto::Gerador, objetos[TipoDeObjeto::Gerador]);
    const auto privilegios = Privilegios(conexao, {usuario.nome, "PUBLIC", usuario.papel}, consultados);
    for (const Direito& direito : necessarios) {
        const auto& donos = direito.tipo == TipoDeObjeto::Tabela ? tabelas : geradores;
        const auto dono = donos.find(direito.objeto);
        // Owning the object covers every access except Criacao, which is always checked against
        // the class.
        if (direito.acesso != Acesso::Criacao && dono != donos.end() && dono->second == usuario.nome)
            continue;
        const auto concedidos = privilegios.find(NaClasse(direito.acesso) ? NomeDaClasse(direito.tipo) : direito.objeto);
        // Rights are checked in the order given, and the first one not covered is returned.
        if (concedidos == privilegios.end() || !ConcedeOAcesso(concedidos->second, direito.acesso))
            return direito;
    }
    return std::nullopt;
}

std::string DescricaoDoDireito(const Direito& direito) {
    const bool tabela = direito.tipo == TipoDeObjeto::Tabela;
    const std::string objeto = (tabela ? "a tabela " : "o gerador ") + direito.objeto;
    const std::string naObjeto = (tabela ? "na tabela " : "no gerador ") + direito.objeto;
    switch (direito.acesso) {
    case Acesso::LeituraEGravacao:
        return "permissão de leitura e gravação (SELECT, INSERT, UPDATE e DELETE) " + naObjeto;
    case Acesso::Uso:
        return "permissão de uso (USAGE) " + naObjeto;
    case Acesso::Alteracao:
        return "o direito de alterar " + objeto + (tabela ? " (ALTER ANY TABLE)" : " (ALTER ANY SEQUENCE)");
    case Acesso::Criacao:
        return "o direito de criar " + objeto + " (CREATE TABLE)";
    case Acesso::Leitura:
        return "o direito de ler " + objeto + " (SELECT)";
    case Acesso::Insercao:
        return "o direito de inserir " + naObjeto + " (INSERT)";
    case Acesso::Atualizacao:
        // The "d" joined to "a tabela X" or "o gerador X" gives "da tabela X" or "do gerador X".
        return "o direito de atualizar as linhas d" + objeto + " (UPDATE)";
    case Acesso::Exclusao:
        return "o direito de excluir as linhas d" + objeto + " (DELETE)";
    }
    return objeto;
}

} // namespace tce
