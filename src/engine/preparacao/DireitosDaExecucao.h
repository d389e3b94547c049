#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/preparacao/DireitosDoUsuario.h"
#include "engine/preparacao/MarcaDeExecucao.h"
#include "engine/preparacao/TabelasDasOperacoes.h"

namespace tce {

namespace db { class Attachment; }
class UserInterface;

// What the configured database user needs for a run, an undo or an apportionment, found out
// before anything is written or switched, so that a user without a right is told which one and
// which user to configure, in place of a run that stops half-way on the database's refusal.
//
// - The mark (MarcaDeExecucao.h), for all three: read and write on every table of TabelasDaMarca
//   (created with the grant to every user; one an earlier build made without it is granted at the
//   start by a user that may: ConcedeTabelasDaMarca); where an earlier build's table of marks
//   lacks a part, the rights to complete it (alter MARCA_INCORP, create the tables missing), as
//   writing or probing a mark completes it first.
// - The schema patch (PatchEsquema.h), for a run and an undo: alter each marked table that still
//   lacks a marker column or its marker index, create the mark's tables that are missing.
// - The switches and their undoing (Gatilhos.h, Geradores.h, RestauraBase.h), for a run and an
//   undo, and for the repair of an interrupted one: alter the tables whose triggers and check
//   constraints are switched, use and alter (restart) every generator re-aligned, and the
//   privileges on the tables the restore reads and writes (TabelasDaRestauracao).
// - The privileges on the product's tables the operation itself reads and writes
//   (TabelasDaOperacao), for all three.
// An apportionment switches nothing; it needs the switches' rights only where it would repair an
// interrupted run first.

// The rights of `usos` on the tables the database has, one by one (SELECT, INSERT, UPDATE,
// DELETE), in their order; a table the database lacks needs none.
std::vector<Direito> DireitosDasTabelas(db::Attachment& conexao, const std::vector<UsoDeTabela>& usos);
std::vector<Direito> DireitosDaMarca(db::Attachment& conexao);
std::vector<Direito> DireitosDaConclusao(db::Attachment& conexao);
std::vector<Direito> DireitosDoPatch(db::Attachment& conexao);
std::vector<Direito> DireitosDaRestauracao(db::Attachment& conexao);

// Before a run (Incorporacao), an undo (Desincorporacao) or an apportionment (Rateio) changes
// anything, its schema patch and its mark included: whether the configured user has every right
// it needs. False, after telling the user the first right missing, the user to configure and
// where, when it has not; then nothing has been written.
bool UsuarioPodeExecutar(db::Attachment& conexao, UserInterface& ui, OperacaoMarcada operacao);

// The program's start on the year database: the mark's tables granted to every user where an
// earlier build left them without the grant (and the connected user may grant), then an
// interrupted run's mark repaired (ReparaExecucaoInterrompida). A user that may not read the mark,
// may not complete an earlier build's table that holds a mark, or may not put back what an
// interrupted run switched, is told the right it lacks and the user
// to configure, and the start goes on with nothing touched: the window opens, and a run, an undo
// or an apportionment is refused (UsuarioPodeExecutar) until the rights are there.
void PartidaNaBase(db::Attachment& conexao, UserInterface& ui);

// The texts. `usuario` names the configured user (never its password); `operacao` is what needs
// the right ("a incorporação").
std::string MensagemSemDireito(const UsuarioConectado& usuario, const Direito& direito, const std::string& operacao);
std::string MensagemMarcaInacessivel(const UsuarioConectado& usuario, const Direito& direito);
std::string MensagemReparoSemDireito(const UsuarioConectado& usuario, const Direito& direito,
                                     const MarcaDeExecucao& marca);

} // namespace tce
