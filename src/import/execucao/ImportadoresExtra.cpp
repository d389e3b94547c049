#include "import/execucao/Importadores.h"

// Built with the importers of its files; until then the record's columns are read and nothing else is done.
namespace tce::execucao {

void Extra(Importacao&, const Registro&) {}
void PagamentosExtra(Importacao&, const Registro&) {}
void MovimOrdemPagamentoExtra(Importacao&, const Registro&) {}
void Retencoes(Importacao&, const Registro&) {}
void PagamentoExtraAnulado(Importacao&, const Registro&) {}

} // namespace tce::execucao
