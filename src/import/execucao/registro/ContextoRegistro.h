#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "common/FonteRecurso.h"

namespace tce::execucao {

// The record context of the execution files: what a header record (mostly type 10) keeps for the
// detail records of its group, and the flags that gate them. Every field is '' (and every flag
// false) after LimpaCampos. The header records call it (through IniciaGrupo) right after reading
// their columns; the driver also clears the context at the start of every run and of every file, so a
// detail record without its header never works on another group's values.
struct ContextoRegistro {
    // Unit triple of the group (unit-code split).
    std::string poderAux, orgaoAux, unidadeAux;
    // Classification of the commitment.
    std::string funcaoAux, subfuncaoAux, programaAux, projativAux, acaoAux;
    std::string categoriaAux, grupoAux, modalidadeAux, elementoAux;
    std::string desdobroFichaAux, desdobroEmpenhoAux;
    // The five source-of-funds parts of the current source record (funding-source split).
    std::string fonindusoAux, fongrupoAux, foncodigoAux, vingrupoAux, vincodigoAux;
    std::string tpemAux;
    std::string especifEmpAux;
    // Commitment, its cancellation, liquidation and its cancellation concerned.
    std::string nroEmpenhoAux, dtEmpenhoAux;
    std::string nroAnulaEmpAux, dtAnulaEmpAux;
    std::string nroLiqAux, dtLiqAux;
    std::string nroAnulaLiqAux, dtAnulaLiqAux, justifAnulaLiqAux;
    std::string exercicioEmpenhoAux;
    // Payment order, its bank document, withholdings, the bank sub-account's source and payment
    // cancellation.
    std::string nroOpAux, dtPagamentoAux, vlOpAux, docFornecedorAux, tipoDocOpAux, nroDocOpAux;
    std::string dtEmissaoDocAux, vlDocOPAux, vlRetencaoAux;
    std::string fonindusoCTBAux, fongrupoCTBAux, foncodigoCTBAux, vingrupoCTBAux, vincodigoCTBAux;
    std::string nroAnulaOPAux, dtAnulaPagamentoAux, justifAnulaOPAux;
    // Revenue nature and deduction flags.
    std::string naturezaReceitaAux, eDeducaoAux, idDeducaoAux;
    // Kind of the liquidation (2019 files only).
    std::string tpLiqAux;

    // PKEMP of every DESPES row the group's source records appended (EMP 11, RSP 11), in order:
    // the creditor record of the group (EMP 12, RSP 12) sets the creditor on each of them.
    std::vector<int> despesasDoGrupo;

    // A source record of the group stored a row (EMP 11, RSP 11, OPS 11); gates EMP 12, RSP 12,
    // OPS 12 and OPS 13.
    bool achou = false;
    // A bank document of the group found its bank account (OPS 12, EXT 31); gates OPS 13, EXT 32.
    bool achouConta = false;
    // An EXT 30 of the group was accepted; gates EXT 31 and EXT 32.
    bool ext30Aceito = false;
    // An EXT 31 of the group was accepted; gates EXT 32.
    bool ext31Aceito = false;

    // The line of the header record that started the group (0 before any): a value it left here
    // that a later record cannot convert is reported on that line (ValoresDoCabecalho.h).
    std::size_t linhaDoCabecalho = 0;

    // Every field '' and every flag false.
    void LimpaCampos() { *this = ContextoRegistro{}; }
    // The five source codes of the bank sub-account of a payment's bank document (OPS 12, EXT 31).
    void GuardaFonteBancaria(const FonteRecurso& f) {
        foncodigoCTBAux = f.FONCODIGO;
        vingrupoCTBAux = f.VINGRUPO;
        fongrupoCTBAux = f.FONGRUPO;
        fonindusoCTBAux = f.FONINDUSO;
        vincodigoCTBAux = f.VINCODIGO;
    }
    // A header record starts its group: LimpaCampos, then its line (its number in the file).
    void IniciaGrupo(std::size_t linha) {
        LimpaCampos();
        linhaDoCabecalho = linha;
    }
};

} // namespace tce::execucao
