#include "import/execucao/Importadores.h"

// Built with the importers of its files; until then the record's columns are read and nothing else is done.
namespace tce::execucao {

void Liquidacao(Importacao&, const Registro&) {}
void LiquidacaoPorFonte(Importacao&, const Registro&) {}
void LiqAnulacao(Importacao&, const Registro&) {}
void LiqAnulacaoPorFonte(Importacao&, const Registro&) {}

} // namespace tce::execucao
