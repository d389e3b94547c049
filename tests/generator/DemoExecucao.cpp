/*
 * Builds the demo's execution month by taking the generator's coherent month for AnoDemoExecucao
 * and MesDemoExecucao and then editing it in place. EmpenhoSemFicha appends a commitment whose
 * classification has no seed budget line. ConveniosDaReceita then fills the agreement columns of
 * the per-source revenue and reversal records. Both edits must run after mesExecucao, because the
 * second one walks the records and the seed agreement that it produced.
 */
#include "generator/DemoExecucao.h"

#include "generator/GeradorExecucao.h"

namespace tce::test {

namespace {

// Appends EMP 10, 11 and 12 after the month's own EMP records. The header's vlBruto and the single
// source record both carry 850,00, so the commitment balances in itself.
void EmpenhoSemFicha(MesExecucao& mes) {
    mes.adicionar("EMP.CSV", "10")
        .com("codOrgao", "02")
        .com("codUnidadeSub", "02001")
        .com("codFuncao", "04")
        .com("codSubFuncao", "122")
        .com("codPrograma", "0004")
        .com("idAcao", "2001")
        .com("naturezaDespesa", "339014")
        .com("subElemento", "01")
        .com("nroEmpenho", NumeroEmpenhoSemFicha)
        .com("dtEmpenho", "05062019")
        .com("modalidadeEmpenho", "1")
        .com("vlBruto", "850,00")
        .com("especificacaoEmpenho", "Diárias de viagem sem ficha da despesa");
    mes.adicionar("EMP.CSV", "11")
        .com("codUnidadeSub", "02001")
        .com("nroEmpenho", NumeroEmpenhoSemFicha)
        .com("codFontRecursos", "100")
        .com("valorFonte", "850,00");
    mes.adicionar("EMP.CSV", "12")
        .com("codUnidadeSub", "02001")
        .com("nroEmpenho", NumeroEmpenhoSemFicha)
        .com("tipoDocumento", "1")
        .com("nroDocumento", "12345678909");
}

// The revenue records of a source (REC 11, ARC 21) name the seed's agreement, except the
// revenue of nature 11130311, which names one the seed lacks.
void ConveniosDaReceita(MesExecucao& mes) {
    struct Registros {
        const char* arquivo;
        const char* cabecalho; // the header with the nature
        const char* colunaNatureza;
        const char* porFonte;  // its records of a source
    };
    // at(0) throws std::out_of_range on a seed without agreements; the seed of mesExecucao always
    // holds one.
    const ConvenioSemente& convenio = mes.semente.convenios.at(0);
    for (const Registros& r : {Registros{"REC.CSV", "10", "naturezaReceita", "11"},
                               Registros{"ARC.CSV", "20", "naturezaReceitaEstornada", "21"}}) {
        // Holds the nature of the last header seen. Each record of a source follows its header, so
        // it takes the nature written above it.
        std::string natureza;
        for (RegistroExecucao& registro : mes.arquivo(r.arquivo).registros) {
            if (registro.tipo() == r.cabecalho)
                natureza = registro.valor(r.colunaNatureza);
            if (registro.tipo() != r.porFonte)
                continue;
            // Only nature 11130311 gets the agreement the seed lacks; every other per-source
            // record gets the seed's number and signing date.
            const bool inexistente = natureza == "11130311";
            registro.com("nroConvenio", inexistente ? ConvenioInexistente : convenio.numero)
                .com("dataAssinatura", inexistente ? DataConvenioInexistente : convenio.dataAssinatura);
        }
    }
}

} // namespace

MesExecucao mesExecucaoDemo() {
    MesExecucao mes = mesExecucao(AnoDemoExecucao, MesDemoExecucao);
    EmpenhoSemFicha(mes);
    ConveniosDaReceita(mes);
    return mes;
}

} // namespace tce::test
