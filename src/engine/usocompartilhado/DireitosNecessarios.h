#pragma once
#include <vector>

#include "engine/usocompartilhado/PrivilegiosNoCatalogo.h"
#include "engine/usocompartilhado/TabelasDasOperacoes.h"

namespace tce {

namespace db { class Attachment; }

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

} // namespace tce
