#pragma once
#include <array>
#include <string_view>

namespace tce {

// The tables of the run mark's machinery (MarcaDeExecucao.h). Every workstation reads, locks and
// writes them, whatever database user it is configured with, so each is created writable by
// every user of the database (ConcessaoDaMarca.h). A table added to the machinery is one more
// entry here: the repair of its grant (ConcedeTabelasDaMarca) and the check of the configured
// user's rights (DireitosNecessarios.h) follow this list.
inline constexpr std::array<std::string_view, 2> TabelasDaMarca = {"MARCA_INCORP", "MARCA_INCORP_TRAVA"};

} // namespace tce
