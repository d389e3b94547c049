#pragma once

namespace tce {

namespace db { class Attachment; }
class UserInterface;

// The program's start on the year database: the mark's tables granted to every user where an
// earlier build left them without the grant (and the connected user may grant), then an
// interrupted run's mark repaired (ReparaExecucaoInterrompida). A user that may not read the mark,
// may not complete an earlier build's table that holds a mark, or may not put back what an
// interrupted run switched, is told the right it lacks and the user to configure, and the start
// goes on with nothing touched: the window opens, and a run, an undo or an apportionment is
// refused (UsuarioPodeExecutar, VerificacaoDeDireitos.h) until the rights are there.
void PartidaNaBase(db::Attachment& conexao, UserInterface& ui);

} // namespace tce
