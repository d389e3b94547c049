#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tce {

namespace db { class Attachment; }

// What the connected database user may do with a table or a generator, told by the system tables
// alone: nothing is tried, so nothing changes for other workstations. Firebird 3's rules:
// - an administrator of the database (SYSDBA, the database's owner, a connection in the role
//   RDB$ADMIN) may do everything;
// - the owner of a table or generator may do everything with it;
// - any other user reads and writes a table where it, its role or PUBLIC holds SELECT, INSERT,
//   UPDATE and DELETE, and each of these alone where it holds that privilege; uses a generator
//   (GEN_ID) with USAGE on it; alters a table (its columns,
//   indexes, triggers and check constraints) with the privilege ALTER ANY TABLE, a generator
//   (ALTER SEQUENCE ... RESTART) with ALTER ANY SEQUENCE; creates a table with CREATE TABLE.

enum class TipoDeObjeto { Tabela, Gerador };
// LeituraEGravacao is the four privileges of a table at once; Leitura, Insercao, Atualizacao and
// Exclusao are SELECT, INSERT, UPDATE and DELETE one by one.
enum class Acesso { LeituraEGravacao, Uso, Alteracao, Criacao, Leitura, Insercao, Atualizacao, Exclusao };

struct Direito {
    TipoDeObjeto tipo;
    Acesso acesso;
    std::string objeto; // upper case; Criacao: the table to be created
    bool operator==(const Direito&) const = default;
};

// The server's administrator, who may do everything in every database.
inline constexpr const char* UsuarioAdministrador = "SYSDBA";

// Who is connected: the user, its role ("NONE" without one) and the database's owner (read only
// for a user that is neither SYSDBA nor in the role RDB$ADMIN).
struct UsuarioConectado {
    std::string nome;
    std::string papel;
    std::string donoDaBase;
    bool administrador() const;
};
UsuarioConectado UsuarioDaConexao(db::Attachment& conexao);

// The first of `necessarios`, in their order, that the connected user lacks; nothing when it has
// them all. Reads the system tables in three queries, whatever the number of rights.
std::optional<Direito> DireitoQueFalta(db::Attachment& conexao, const std::vector<Direito>& necessarios);
// The same for `usuario`, the connected user as UsuarioDaConexao read it.
std::optional<Direito> DireitoQueFalta(db::Attachment& conexao, const UsuarioConectado& usuario,
                                       const std::vector<Direito>& necessarios);

// The owners of the tables (or generators) of `nomes` that exist, by name ("" where none is
// recorded).
std::map<std::string, std::string> Donos(db::Attachment& conexao, TipoDeObjeto tipo, const std::set<std::string>& nomes);
// The privileges that `detentores` (users, roles, PUBLIC) hold on each table or generator of
// `nomes`, as their letters in RDB$USER_PRIVILEGES, by name.
std::map<std::string, std::string> Privilegios(db::Attachment& conexao, const std::vector<std::string>& detentores,
                                               const std::set<std::string>& nomes);
// Whether those letters grant `acesso` on the object itself (LeituraEGravacao, Uso, and the
// privileges of a table one by one); Alteracao and Criacao are held on the object's class.
bool ConcedeOAcesso(const std::string& privilegios, Acesso acesso);

// The right in words, with the privilege that grants it: "o direito de alterar o gerador
// GEN_DESPES (ALTER ANY SEQUENCE)", "o direito de inserir na tabela DESPES (INSERT)".
std::string DescricaoDoDireito(const Direito& direito);

} // namespace tce
