#include "import/execucao/Importadores.h"

// Built with the importers of its files; until then the record's columns are read and nothing else is done.
namespace tce::execucao {

void Empenho(Importacao&, const Registro&) {}
void EmpenhoPorFonte(Importacao&, const Registro&) {}
void EmpenhoPorCredor(Importacao&, const Registro&) {}
void ReforcoEmpenho(Importacao&, const Registro&) {}
void EmpAnulacao(Importacao&, const Registro&) {}
void EmpAnulacaoPorFonte(Importacao&, const Registro&) {}

} // namespace tce::execucao
