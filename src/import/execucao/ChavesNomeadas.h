#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/execucao/LayoutExecucao.h"

namespace tce::execucao {

class ConjuntosExecucao;

// Tells the look-up sets of a run (opened with AbrirParaExecucao) the keys that the searches of
// the lines of file `arquivo` name, before those lines reach their importers, so that the sets
// hold of the rows that stood before the run those of the keys the month names: the order numbers
// that the file's cancellations search (OrdensNomeadas), then the commitment numbers that its
// records search by (EmpenhosNomeados, LiquidacoesNomeadas). `linhas` are the file's lines as
// loaded (LeituraDeArquivo::Linhas()); the records are read by the columns of `tipos` in the
// layout of exercise year `ano`. Nothing for a file whose searches name no such key.
void NomearChaves(ConjuntosExecucao& conjuntos, std::string_view arquivo, const std::vector<std::string>& linhas,
                  std::span<const TipoRegistroExecucao> tipos, int ano);

} // namespace tce::execucao
