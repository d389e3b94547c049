/*
 * Puts the database back from inside an error handler. When that restore fails as well, it
 * rethrows the run's own first error with the pending-repair text appended, keeping the error's
 * kind where the handlers tell kinds apart.
 */
#include "engine/usocompartilhado/RestauraAposErro.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "common/ConversionError.h"
#include "db/DbError.h"
#include "engine/FatalStartupError.h"
#include "engine/MesMantido.h"
#include "engine/usocompartilhado/ExecucaoInterrompida.h"

namespace tce {

namespace {

// Joins the error's text and TextoRestauraNoProximoInicio with a CRLF line break between them.
std::string ComORestoNoProximoInicio(const char* texto) {
    return std::string(texto) + "\r\n" + TextoRestauraNoProximoInicio;
}

// Rebuilds the first error with the longer text. A DbError goes through withMessage, a
// ConversionError keeps its file and line, and any other std::exception becomes a runtime_error.
// An exception of none of these types propagates from the rethrow as it is.
[[noreturn]] void RelancaComRestauracaoPendente(const std::exception_ptr& primeiro) {
    try {
        std::rethrow_exception(primeiro);
    } catch (const db::DbError& erro) {
        throw erro.withMessage(ComORestoNoProximoInicio(erro.what()));
    } catch (const ConversionError& erro) {
        ConversionError comLugar(ComORestoNoProximoInicio(erro.what()));
        comLugar.definirLugar(erro.arquivo(), erro.linha());
        throw comLugar;
    } catch (const FatalStartupError&) {
        throw;
    } catch (const std::exception& erro) {
        throw std::runtime_error(ComORestoNoProximoInicio(erro.what()));
    }
}

} // namespace

void RestauraAposErro(db::Attachment& conexao, MarcaTravada& marca) {
    // Taken while the caller's handler is active, so the rethrow below names the run's error and
    // not the restore's.
    const std::exception_ptr primeiro = std::current_exception();
    try {
        RestauraEEncerra(conexao, marca);
        return;
    } catch (const FatalStartupError&) {
        throw;
    } catch (...) {
        // the mark stays: the next start repairs the database
    }
    RelancaComRestauracaoPendente(primeiro);
}

} // namespace tce
