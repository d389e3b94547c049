#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "db/CachedTable.h"
#include "engine/consultas/TabelaMarcada.h"
#include "engine/preparacao/Geradores.h"

namespace tce {
class DMIncorporacao;
namespace db { class Attachment; class Transaction; }
}

namespace tce::execucao {

struct ContextoExecucao;

// The cached queries of an execution run: the importers append (and edit) rows in memory, and the
// save routines write a file's group of tables after the file, all in the run's one transaction,
// which the run commits once at its end. Rows appended to the marked tables carry the run's
// entity and month.
//
// The shared save rule: pending rows are applied in the run's transaction, every row tried. When
// the database refuses any row, the user is shown an error naming the table and the database's
// reason and that the month was kept as it was (the LOG gets the same line), ErrosApply counts the
// refused rows and every later save of the run does nothing: the run then ends and rolls its
// transaction back. After a successful save the applied rows stay in their query as saved rows, so
// later searches and the NUMSUB rule see them.
class ConsultasExecucao {
public:
    ConsultasExecucao(DMIncorporacao& dm, ContextoExecucao& run);
    ~ConsultasExecucao();

    // Opens every query for the run of `entidade` and month `mes` (1-13) on `conexao`, discarding
    // what an earlier run left, sets the key counters of the run context from the highest keys the
    // transaction sees (`maiores`: PK_Despes = MAX(DESPES.PKEMP), MAX_Nempg = MAX(DESPES.NEMPG),
    // PK_Ordpag = MAX(ORDPAG.ORDPG), PK_TipoExtra = MAX(TIPO_EXTRA.CODIGO)) and sets ErrosApply
    // back to 0. Everything reads and writes in the run's transaction `transacao`, which must
    // outlive the run's saves. qExtra and qTipoExtra are ordered by their keys (EXTRA; CODIGO, then
    // EXTRA), so a search takes the lowest.
    void preparaQuerys(db::Attachment& conexao, db::Transaction& transacao, int entidade, int mes,
                       const MaioresChaves& maiores);

    // The save routines (each applies its queries in this order).
    void salvaDespes();             // qDespes
    void salvaLiq();                // qViewliq
    void salvaDessub();             // qDessub
    // The run's orders still open (COMP 'N') marked paid in the cache (COMP 'S', DTPAG = DATAE),
    // then qOrdpag, qDescSub, qSubOrd, qCheqOrd; when the save did not fail, the last order is
    // the current row of qOrdpag.
    void salvaPagamentos();
    void salvaFonte_CodAplicacao(); // qFoninduso, qFongrupo, qFoncodigo, qVingrupo, qVincodigo
    void salvaUnidade();            // qTabPoder
    void salvaTipoExtra();          // qTipoExtra (inserted into TIPO_EXTRA only)
    void salvaTransfBancaria();     // qTransfBancaria
    void salvaReceita();            // qReceit, qOrdCre
    // salvaFonte_CodAplicacao, salvaUnidade, salvaTipoExtra.
    void salvaTabelasAuxiliares();

    // Reads qTipoExtra again (the rows of the entity's fichas as the database holds them now); the
    // index fields and named indexes stay.
    void releTipoExtra();

    // The end of a run: its connection and transaction are forgotten; nothing is saved or read
    // again until the next preparaQuerys.
    void FimDaExecucao();
    // Told how far each apply of the save routines is: rows tried, rows pending when it began.
    void definirAoGravar(db::CachedTable::ApplyProgress aoGravar) { aoGravar_ = std::move(aoGravar); }

    // Forgets the pending rows of every query (a cancelled run).
    void CancelarPendentes();
    // A save of the run was refused (and the user told).
    bool falhou() const;

    // The named index "NUMSUB" over "PKEMP;NUMSUB" that qViewliq and qDessub keep over every row of
    // the run, applied or pending: the NUMSUB rule probes it.
    static constexpr std::string_view IndiceNumsub = "NUMSUB";

    // Marked tables, opened empty (key -1).
    std::unique_ptr<TabelaMarcada> qDespes, qViewliq, qDessub, qOrdpag, qDescSub, qSubOrd, qCheqOrd;
    std::unique_ptr<TabelaMarcada> qTransfBancaria, qReceit, qOrdCre;
    // qTipoExtra: the TIPO_EXTRA rows bound to the entity's extra-budgetary fichas (joined with
    // EXTRA); appended rows go to TIPO_EXTRA.
    std::unique_ptr<TabelaMarcada> qTipoExtra;
    // The entity's extra-budgetary fichas outside 3237 and 3211; searched only.
    std::unique_ptr<db::CachedTable> qExtra;
    // Auxiliary registers (no markers): TABPODER, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO,
    // VINCODIGO, indexed on their codes.
    std::unique_ptr<db::CachedTable> qTabPoder, qFoninduso, qFongrupo, qFoncodigo, qVingrupo, qVincodigo;

private:
    void exigirPreparadas() const;
    // The shared save rule over `consultas`, in their order; false when a row was refused.
    bool salvar(std::initializer_list<db::CachedTable*> consultas);
    // The refused rows of `consulta` reported.
    void relataRecusa(const db::CachedTable& consulta, int recusadas);
    // The orders of the run still open marked paid in the cache (COMP 'S', DTPAG = DATAE).
    void marcaOrdensPagas();

    DMIncorporacao& dm_;
    ContextoExecucao& run_;
    db::Attachment* conexao_ = nullptr;
    db::Transaction* transacao_ = nullptr;
    int entidade_ = 0;
    int mes_ = 1;
    db::CachedTable::ApplyProgress aoGravar_;
};

} // namespace tce::execucao
