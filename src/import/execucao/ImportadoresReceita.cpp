#include "import/execucao/Importadores.h"

// Built with the importers of its files; until then the record's columns are read and nothing else is done.
namespace tce::execucao {

void Receita(Importacao&, const Registro&) {}
void ReceitaPorFonte(Importacao&, const Registro&) {}
void EstornoReceita(Importacao&, const Registro&) {}
void EstornoReceitaPorFonte(Importacao&, const Registro&) {}

} // namespace tce::execucao
