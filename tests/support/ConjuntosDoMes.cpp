/*
 * These helpers open an execution run's look-up sets and name the keys of a file's lines, the same
 * way the driver does. Opening turns the month number into its marker through Mes::DoNumero.
 * Naming passes the year's record-type table to NomearChaves.
 */
#include "support/ConjuntosDoMes.h"

#include "engine/Mes.h"
#include "import/execucao/ChavesNomeadas.h"
#include "import/execucao/LayoutExecucao.h"

namespace tce::test {

void AbrirConjuntosDoMes(execucao::ConjuntosExecucao& conjuntos, db::Attachment& conexao, db::Transaction& transacao,
                         int entidade, int ano, int mes) {
    conjuntos.AbrirParaExecucao(conexao, transacao, entidade, ano, Mes::DoNumero(mes)->marcador());
}

void NomearChavesDasLinhas(execucao::ConjuntosExecucao& conjuntos, std::string_view arquivo,
                           const std::vector<std::string>& linhas, int ano) {
    execucao::NomearChaves(conjuntos, arquivo, linhas, execucao::TiposRegistroExecucao(), ano);
}

} // namespace tce::test
