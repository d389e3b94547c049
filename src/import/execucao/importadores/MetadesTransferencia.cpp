/*
 * Matches each transfer line against waiting rows of the opposite direction, keeping a count per
 * key and direction.
 */
#include "import/execucao/importadores/MetadesTransferencia.h"

namespace tce::execucao {

bool MetadesTransferencia::juntar(const Chave& chave, Sentido sentido) {
    const Sentido outro = sentido == Sentido::Entrada ? Sentido::Saida : Sentido::Entrada;
    auto parceiro = aguardando_.find({chave, outro});
    if (parceiro != aguardando_.end()) {
        // Erasing at zero keeps a later line from joining a row that is already complete.
        if (--parceiro->second == 0)
            aguardando_.erase(parceiro);
        return true;
    }
    ++aguardando_[{chave, sentido}];
    return false;
}

} // namespace tce::execucao
