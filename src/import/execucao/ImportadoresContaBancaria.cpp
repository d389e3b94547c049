#include "import/execucao/Importadores.h"

// Built with the importers of its files; until then the record's columns are read and nothing else is done.
namespace tce::execucao {

void SaldoContaBancariaPorFonte(Importacao&, const Registro&) {}
void MovimentacaoContaBancaria(Importacao&, const Registro&) {}

} // namespace tce::execucao
