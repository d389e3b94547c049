/*
 * Builds the pieces of the "not found" messages. LinhasDaMensagem joins whole lines with CR LF.
 * The other three render the unit, funding-source and application fields that DivideUnidade and
 * DivideFonte write into the context, so they show the values of the most recent split.
 */
#include "import/execucao/registro/MensagemExecucao.h"

#include "import/execucao/registro/ContextoRegistro.h"

namespace tce::execucao {

std::string LinhasDaMensagem(std::initializer_list<std::string_view> linhas) {
    std::string texto;
    for (std::string_view linha : linhas) {
        texto += linha;
        texto += "\r\n";
    }
    return texto;
}

// This ends in ", " as LinhaDaFonte does, while LinhaDaAplicacao ends in "."; joined in that
// order, the three read as one sentence.
std::string LinhaDaUnidade(int entidade, const ContextoRegistro& ctx) {
    return "Entidade: " + std::to_string(entidade) + ", Poder: " + ctx.poderAux + ", Órgão: " + ctx.orgaoAux +
           ", Unidade: " + ctx.unidadeAux + ", ";
}

std::string LinhaDaFonte(const ContextoRegistro& ctx) {
    return "Iduso (Fonte de Recurso): " + ctx.fonindusoAux + ", Grupo (Fonte de Recurso): " + ctx.fongrupoAux +
           ", Código (Fonte de Recurso): " + ctx.foncodigoAux + ", ";
}

std::string LinhaDaAplicacao(const ContextoRegistro& ctx) {
    return "Grupo (Código de Aplic.): " + ctx.vingrupoAux + ", Código (Código de Aplic.): " + ctx.vincodigoAux + ".";
}

} // namespace tce::execucao
