/*
 * Runs the three closing steps after a failure: generators, triggers and the entity lock. Each
 * step runs under its own catch, so one failing does not skip the others, and the first error
 * caught is rethrown at the end.
 */
#include "engine/usocompartilhado/RestauraBase.h"

#include <exception>

#include "db/Attachment.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/preparacao/Geradores.h"
#include "engine/preparacao/TravaEntidade.h"

namespace tce {

void RestauraBase(db::Attachment& conexao, int entidade, int exercicio, const std::string& dataTrava,
                  bool mesGravado) {
    std::exception_ptr primeiroErro;
    // Only the first failure is kept and later ones are dropped, so the error thrown names the
    // earliest step that failed.
    auto tenta = [&](auto&& passo) {
        try {
            passo();
        } catch (...) {
            if (!primeiroErro)
                primeiroErro = std::current_exception();
        }
    };
    tenta([&] {
        if (mesGravado)
            AjustaGeradores(conexao, exercicio);
        else
            RestauraGeradores(conexao, exercicio);
    });
    tenta([&] { LIGA_TRIGGERS(conexao); });
    tenta([&] { POE_TRAVA_ENTIDADE(conexao, "TRA", entidade, dataTrava); });
    if (primeiroErro)
        std::rethrow_exception(primeiroErro);
}

} // namespace tce
