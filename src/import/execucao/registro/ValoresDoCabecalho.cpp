/*
 * Wraps the plain converters so that a failure on a header value is reported at the header's line.
 * Each public function runs its conversion through DoCabecalho, which catches ConversionError,
 * stamps the line and rethrows.
 */
#include "import/execucao/registro/ValoresDoCabecalho.h"

#include "common/ConversionError.h"
#include "import/execucao/registro/CamposRegistro.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/registro/RegrasRegistro.h"

namespace tce::execucao {

namespace {

template <class Conversao>
auto DoCabecalho(const ContextoRegistro& ctx, Conversao&& conversao) {
    try {
        return conversao();
    } catch (ConversionError& erro) {
        // A zero linhaDoCabecalho leaves the error as it is, keeping whatever line it already
        // carried.
        if (ctx.linhaDoCabecalho != 0)
            erro.definirLinha(ctx.linhaDoCabecalho);
        // The bare throw rethrows the caught object itself, because it was caught by reference, so
        // the line just set travels with it.
        throw;
    }
}

} // namespace

int NumeroDoCabecalho(const ContextoRegistro& ctx, std::string_view texto) {
    return DoCabecalho(ctx, [&] { return Numero(texto); });
}

db::Value DataDoCabecalho(const ContextoRegistro& ctx, std::string_view ddmmyyyy) {
    return DoCabecalho(ctx, [&] { return DataDoRegistro(ddmmyyyy); });
}

std::string NumeroTextoDoCabecalho(const ContextoRegistro& ctx, std::string_view texto) {
    return DoCabecalho(ctx, [&] { return NumeroTexto(texto); });
}

} // namespace tce::execucao
