#include "generator/DemoExecucao.h"

#include "generator/GeradorExecucao.h"

namespace tce::test {

MesExecucao mesExecucaoDemo() {
    MesExecucao mes = mesExecucao(AnoDemoExecucao, MesDemoExecucao);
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
    return mes;
}

} // namespace tce::test
