#pragma once
#include <string>
#include <vector>

#include "engine/usocompartilhado/MarcaDeExecucao.h"

namespace tce {

// The product's tables that an execution run, an undo and an apportionment read and write, with
// the privileges each needs on every one, as the letters of RDB$USER_PRIVILEGES in this order:
// S (SELECT), I (INSERT), U (UPDATE), D (DELETE). The configured user's rights are checked against
// these before anything is written or switched (DireitosNecessarios.h, VerificacaoDeDireitos.h); a statement that reads or
// writes another table is one more entry here. The mark's own tables are not among them
// (TabelasDaMarca.h).
struct UsoDeTabela {
    std::string tabela;
    std::string privilegios; // "SIUD", or the part of it needed
    bool operator==(const UsoDeTabela&) const = default;
};

// What the restore of a run or an undo reads and writes (RestauraBase.h), also at the repair of
// one that died: the highest keys read (TabelasDasMaioresChaves), the counter row moved or set
// back (TabelaDoContador: read, inserted, updated, its rows removed and rebuilt) and the entity's
// lock date (TabelaDasTravas: read and updated).
std::vector<UsoDeTabela> TabelasDaRestauracao();

// What the operation reads and writes, in the order its steps do:
// - an undo (Desincorporacao): the month's rows of every marked table read and deleted, the links
//   to them in DESPES, EXTRA and ORDPAG updated, the later months read, then the restore;
// - a run (Incorporacao): the undo's (it removes the month's earlier run first), the marked tables
//   also inserted into and updated (the run's rows, edited once saved), the creditors (DESFOR), the
//   bank sub-accounts (DESCON_DETALHE) and the auxiliary registers read and inserted into, the
//   look-up tables read, and the entity marked incorporated (TABEMPRESA);
// - an apportionment (Rateio): the period's paid orders and what they join read, the orders
//   without a value updated, the period's rows of RATEIO_PAGAMENTO deleted and inserted.
// Each table once, the first time a step names it, with every privilege any step needs.
std::vector<UsoDeTabela> TabelasDaOperacao(OperacaoMarcada operacao);

} // namespace tce
