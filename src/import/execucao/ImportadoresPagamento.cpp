#include "import/execucao/Importadores.h"

// Built with the importers of its files; until then the record's columns are read and nothing else is done.
namespace tce::execucao {

void Pagamento(Importacao&, const Registro&) {}
void PagamentoPorFonte(Importacao&, const Registro&) {}
void MovimentacaoOrdemPag(Importacao&, const Registro&) {}
void RetencoesCompensacoes(Importacao&, const Registro&) {}
void PagAnulacao(Importacao&, const Registro&) {}
void PagAnulacaoPorFonte(Importacao&, const Registro&) {}

} // namespace tce::execucao
