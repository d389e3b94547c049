/*
 * Puts the database back after a failed run and removes this connection's mark only when every
 * step succeeded.
 */
#include "engine/preparacao/RestauraBase.h"

#include <exception>

#include "db/Attachment.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/preparacao/MarcaDeExecucao.h"
#include "engine/preparacao/TravaEntidade.h"

namespace tce {

void RestauraBaseAposErro(db::Attachment& conexao, int entidade, const std::string& dataTrava) {
    // The trigger error is held so that the entity lock is still set; the error is rethrown before
    // the mark is removed.
    std::exception_ptr erroGatilhos;
    try {
        LIGA_TRIGGERS(conexao);
    } catch (...) {
        erroGatilhos = std::current_exception();
    }
    POE_TRAVA_ENTIDADE(conexao, "TRA", entidade, dataTrava);
    if (erroGatilhos)
        std::rethrow_exception(erroGatilhos);
    ApagaMarcaDestaConexao(conexao);
}

} // namespace tce
