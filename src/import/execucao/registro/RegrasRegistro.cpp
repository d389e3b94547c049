/*
 * Implements the rules shared by the execution importers: padding codes, splitting the unit and
 * funding-source codes into the record context, parsing dates, amounts and integers, and choosing
 * NUMSUB by probing a cache query. The splits write into ContextoRegistro, so later messages and
 * look-ups read the same values.
 */
#include "import/execucao/registro/RegrasRegistro.h"

#include "common/ConversionError.h"
#include "common/DateTexts.h"
#include "common/FonteRecurso.h"
#include "common/IntegerText.h"
#include "common/PreencheZeroEsquerda.h"
#include "common/TrimText.h"
#include "db/Query.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"

namespace tce::execucao {

std::string DoisDigitos(std::string_view codigo) {
    return PreencheZeroEsquerda(codigo, 2);
}

void DivideUnidade(ContextoRegistro& ctx, std::string_view codOrgao, std::string_view codUnidadeSub) {
    const std::string_view unidade = trimView(codUnidadeSub);
    // Example: codOrgao "3" and codUnidadeSub "02 05" give poder "03", orgao "02" and unidade
    // "05".
    if (unidade.size() == 5) {
        ctx.poderAux = DoisDigitos(codOrgao);
        ctx.orgaoAux = DoisDigitos(unidade.substr(0, 2));
        ctx.unidadeAux = DoisDigitos(unidade.substr(3, 2)); // the third character is not used
    } else if (unidade.size() == 8) {
        // Example: "01.02.03" gives poder "01", orgao "02" and unidade "03"; the separators at
        // positions 3 and 6 are skipped.
        ctx.poderAux = DoisDigitos(unidade.substr(0, 2));
        ctx.orgaoAux = DoisDigitos(unidade.substr(3, 2));
        ctx.unidadeAux = DoisDigitos(unidade.substr(6, 2));
    }
}

void DivideFonte(ContextoRegistro& ctx, std::string_view codFontRecursos) {
    FonteRecurso fonte = splitFonteRecurso(codFontRecursos);
    ctx.foncodigoAux = std::move(fonte.FONCODIGO);
    ctx.vingrupoAux = std::move(fonte.VINGRUPO);
    ctx.fongrupoAux = std::move(fonte.FONGRUPO);
    ctx.fonindusoAux = std::move(fonte.FONINDUSO);
    ctx.vincodigoAux = std::move(fonte.VINCODIGO);
}

std::string Data(std::string_view ddmmyyyy) {
    return formataData(ddmmyyyy);
}

Money Valor(std::string_view texto) {
    // Money::parse signals failure with an empty result, so the throw is reached only when the
    // text does not parse, and its message quotes the text as given.
    if (auto valor = Money::parse(texto))
        return *valor;
    throw ConversionError("'" + std::string(texto) + "' is not a valid floating point value");
}

int Numero(std::string_view texto) {
    return StrToInt(texto);
}

std::string NumeroTexto(std::string_view texto) {
    return std::to_string(Numero(texto));
}

int ProximoNumsub(db::Query& cache, int pkemp, int maiorNumsub) {
    // The index the run's qViewliq and qDessub keep; declared here for any other cache.
    constexpr std::string_view indice = ConsultasExecucao::IndiceNumsub;
    // The index is declared on first use, so the first call on a cache builds it and later calls
    // reuse it.
    if (!cache.hasIndex(indice))
        cache.addIndex(indice, "PKEMP;NUMSUB");
    int numsub = maiorNumsub + 1;
    // Example: maiorNumsub 4, with (pkemp, 5) and (pkemp, 6) already appended in the run, gives 7;
    // numbers taken by rows appended earlier in the run are never handed out twice.
    while (cache.containsKey(indice, {pkemp, numsub}))
        ++numsub;
    return numsub;
}

} // namespace tce::execucao
