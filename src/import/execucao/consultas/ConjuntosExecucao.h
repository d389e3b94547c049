#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/consultas/ConjuntoConsulta.h"

namespace tce::db { class Attachment; class Transaction; }

namespace tce { class LeituraPorLista; }

namespace tce::execucao {

// The look-up sets of an execution run over the product database, opened for the entity and the
// month before the first file (AbrirParaExecucao). Entity and dates are bound parameters. Where several rows tie on
// a searched key, the first in the set's order wins: each query is ordered by its table's key, so
// that is the row with the lowest key.
//
// An importer declares the index it searches by once (ConjuntoConsulta::garantirIndice) and, where
// the search must see rows written earlier in the run, refreshes the set first (atualizar: a
// re-read only when the connection wrote since the last read).
class ConjuntosExecucao {
public:
    ConjuntosExecucao();
    ~ConjuntosExecucao();
    ConjuntosExecucao(const ConjuntosExecucao&) = delete;
    ConjuntosExecucao& operator=(const ConjuntosExecucao&) = delete;

    // The sets of a run of month `mes` ("01".."13") of `entidade`, before the run writes: opens
    // qLocaliza .. qLocaliza9 (2019: .. qLocaliza10), and makes sure the placeholder creditor
    // (DESFOR CODIF 0, "SEM FORNECEDOR - ACERTAR MANUALMENTE") exists, inserting it once when
    // missing. Every set reads, and the creditor is inserted, in the run's transaction `transacao`
    // (on `conexao`), which must outlive the sets' reads. The sets over the tables the run writes
    // (commitments, liquidations, parcels, paid orders) read again only the rows that carry the
    // run's markers, and of the rows that stood before the run hold only those of the keys told:
    // qLocaliza2 those of the commitment numbers told with EmpenhosNomeados, qLocaliza3 and
    // qLocaliza4 those of the commitments of the numbers told with LiquidacoesNomeadas, qLocaliza8
    // those of the order numbers told with OrdensNomeadas (their searches all name these keys).
    void AbrirParaExecucao(db::Attachment& conexao, db::Transaction& transacao, int entidade, int ano,
                           const std::string& mes);
    // After AbrirParaExecucao: qLocaliza8 reads the paid orders of the numbers `ordpgTce`
    // (ORDPG_TCE) that it does not hold yet.
    void OrdensNomeadas(const std::vector<std::string>& ordpgTce);
    // After AbrirParaExecucao: the commitments (qLocaliza2), or the liquidations and parcels
    // (qLocaliza3, qLocaliza4), of the commitment numbers `nempg` (whole numbers as text) that
    // they do not hold yet.
    void EmpenhosNomeados(const std::vector<std::string>& nempg);
    void LiquidacoesNomeadas(const std::vector<std::string>& nempg);
    // After AbrirParaExecucao: the reads of the run's rows again by the sets that grow with the run
    // (ConjuntoConsulta::aoRelerDaExecucao).
    void AoRelerDaExecucao(const std::function<void(const std::function<void()>&)>& envolver);
    // The end of a run: the sets forget its transaction (a later read sees what is committed).
    void FimDaExecucao();

    // The tables whose rows the sets of a run read by key (the commitments, liquidations, parcels
    // and paid orders with what they join), through their indexes.
    static constexpr std::string_view TabelasLidasPorChave[] = {"DESPES", "VIEWLIQ", "DESSUB", "DESDIS",
                                                                "ORDPAG", "SUBORD",  "CHEQORD"};

    std::unique_ptr<ConjuntoConsulta> qLocaliza;   // the entity's budget lines (DESDIS)
    std::unique_ptr<ConjuntoConsulta> qLocaliza2;  // the commitments the program incorporated for the entity
    // The entity's liquidations with their commitment; LIQSEQ_NUMERO is LIQSEQ_ORDCRONOL as an
    // integer (NULL when it is no whole number), to search liquidation numbers by value.
    std::unique_ptr<ConjuntoConsulta> qLocaliza3;
    // The entity's parcels (DESSUB) with liquidation and commitment; NUMLIQ_NUMERO is NUMLIQ_TCE as
    // an integer (NULL when it is no whole number).
    std::unique_ptr<ConjuntoConsulta> qLocaliza4;
    std::unique_ptr<ConjuntoConsulta> qLocaliza5;  // every creditor (DESFOR), index "AUDESP_NUMERO" (name "AUDESP_NUMERO")
    std::unique_ptr<ConjuntoConsulta> qLocaliza6;  // the financial document kinds
    std::unique_ptr<ConjuntoConsulta> qLocaliza7;  // the entity's bank accounts with their sub-accounts
    std::unique_ptr<ConjuntoConsulta> qLocaliza8;  // the entity's paid orders with parcels and cheques
    std::unique_ptr<ConjuntoConsulta> qLocaliza9;  // the entity's revenue and deduction fichas
    std::unique_ptr<ConjuntoConsulta> qLocaliza10; // the agreements (2019 only; null otherwise)

private:
    db::Transaction* transacao_ = nullptr;
    std::unique_ptr<LeituraPorLista> empenhosDosNumeros_; // NEMPG -> PKEMP
    std::set<std::string> numerosTraduzidos_;

    void abrir(db::Attachment& conexao, db::Transaction& transacao, int entidade, int ano);
    // `f` on each of qLocaliza .. qLocaliza10 that is open.
    template <class F>
    void ParaCadaConjuntoAberto(F&& f);
};

} // namespace tce::execucao
