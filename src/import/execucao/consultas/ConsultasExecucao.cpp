/*
 * Holds the cached tables an execution run writes and the auxiliary registers it extends, and
 * flushes their pending rows to the database. preparaQuerys must come first: it binds the
 * connection, transaction, entity and month, seeds the run's key counters, opens each written
 * table empty and each register whole. The salva routines then apply pending rows in the run's
 * transaction; the first refused row raises ErrosApply, after which every later save returns
 * without writing. CancelarPendentes drops what is still pending, and FimDaExecucao unbinds the
 * connection so that further saves throw.
 */
#include "import/execucao/consultas/ConsultasExecucao.h"

#include <stdexcept>

#include "db/Attachment.h"
#include "db/SqlText.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/DMIncorporacao.h"
#include "engine/MesMantido.h"
#include "import/execucao/ContextoExecucao.h"

namespace tce::execucao {

namespace {

// The marked tables of the run: each opened empty (no table uses -1 as a key).
struct ConsultaMarcada {
    // A pointer to member, so one loop over ConsultasMarcadas creates and opens each table member.
    std::unique_ptr<TabelaMarcada> ConsultasExecucao::*consulta;
    const char* tabela;
    const char* sql;
};

// Every query asks for key -1, so each table opens with no rows and holds only what the run adds
// to it.
constexpr ConsultaMarcada ConsultasMarcadas[] = {
    {&ConsultasExecucao::qDespes, "DESPES", "SELECT A.* FROM DESPES A WHERE A.PKEMP = -1"},
    {&ConsultasExecucao::qViewliq, "VIEWLIQ", "SELECT A.* FROM VIEWLIQ A WHERE A.PKEMP = -1"},
    {&ConsultasExecucao::qDessub, "DESSUB", "SELECT A.* FROM DESSUB A WHERE A.PKEMP = -1"},
    {&ConsultasExecucao::qOrdpag, "ORDPAG", "SELECT A.* FROM ORDPAG A WHERE A.ORDPG = -1"},
    {&ConsultasExecucao::qDescSub, "DESCSUB", "SELECT A.* FROM DESCSUB A WHERE A.PKEMP = -1"},
    {&ConsultasExecucao::qSubOrd, "SUBORD", "SELECT A.* FROM SUBORD A WHERE A.PKEMP = -1"},
    {&ConsultasExecucao::qCheqOrd, "CHEQORD", "SELECT A.* FROM CHEQORD A WHERE A.CHEQORD = -1"},
    {&ConsultasExecucao::qTransfBancaria, "TRANSFERENCIA", "SELECT A.* FROM TRANSFERENCIA A WHERE A.NTRANSF = -1"},
    {&ConsultasExecucao::qReceit, "RECEIT", "SELECT A.* FROM RECEIT A WHERE A.NLANC = -1"},
    {&ConsultasExecucao::qOrdCre, "ORDCRE", "SELECT A.* FROM ORDCRE A WHERE A.ORDCRE = -1"},
};

// The auxiliary registers, read whole and indexed on their codes.
struct RegistroAuxiliar {
    std::unique_ptr<db::CachedTable> ConsultasExecucao::*consulta;
    const char* sql;
    const char* indice;
};

// qVincodigo is indexed on group and code together.
constexpr RegistroAuxiliar RegistrosAuxiliares[] = {
    {&ConsultasExecucao::qTabPoder, "SELECT * FROM TABPODER", "PODER"},
    {&ConsultasExecucao::qFoninduso, "SELECT * FROM FONINDUSO", "FONINDUSO"},
    {&ConsultasExecucao::qFongrupo, "SELECT * FROM FONGRUPO", "FONGRUPO"},
    {&ConsultasExecucao::qFoncodigo, "SELECT * FROM FONCODIGO", "FONCODIGO"},
    {&ConsultasExecucao::qVingrupo, "SELECT * FROM VINGRUPO", "VINGRUPO"},
    {&ConsultasExecucao::qVincodigo, "SELECT * FROM VINCODIGO", "VINGRUPO;VINCODIGO"},
};

// Ordered by key, so that a search takes the ficha or kind with the lowest key.
const char* const SqlExtra =
    "SELECT * FROM EXTRA WHERE (BALCO NOT LIKE '3237%' AND BALCO NOT LIKE '3211%') AND EMPRESA = ? ORDER BY EXTRA";
// Kinds with CODTIPO 4 are left out; a kind with several extra fichas gives one row per ficha,
// lowest EXTRA first.
const char* const SqlTipoExtra = "SELECT * FROM TIPO_EXTRA A INNER JOIN EXTRA B ON B.COD_TIPOEXTRA = A.CODIGO "
                                 "WHERE B.EMPRESA = ? AND A.CODTIPO <> 4 ORDER BY A.CODIGO, B.EXTRA";

// TextoDoErro("DESPES", 1, m) gives "O banco de dados recusou 1 registro da tabela DESPES: m";
// with 2 the noun becomes "registros".
std::string TextoDoErro(const std::string& tabela, int recusadas, const std::string& motivo) {
    return "O banco de dados recusou " + std::to_string(recusadas) + (recusadas == 1 ? " registro" : " registros") +
           " da tabela " + tabela + ": " + motivo;
}

} // namespace

ConsultasExecucao::ConsultasExecucao(DMIncorporacao& dm, ContextoExecucao& run) : dm_(dm), run_(run) {}

ConsultasExecucao::~ConsultasExecucao() = default;

// ---- Preparing ----

void ConsultasExecucao::preparaQuerys(db::Attachment& conexao, db::Transaction& transacao, int entidade, int mes,
                                      const MaioresChaves& maiores) {
    conexao_ = &conexao;
    transacao_ = &transacao;
    entidade_ = entidade;
    mes_ = mes;
    // Cleared so that a failure recorded by an earlier run does not block this run's saves.
    run_.ErrosApply = 0;

    // The run's key counters start from the highest keys the caller found before the run.
    run_.PK_Despes = static_cast<int>(maiores.pkemp);
    run_.MAX_Nempg = static_cast<int>(maiores.nempg);
    run_.PK_Ordpag = static_cast<int>(maiores.ordpg);
    run_.PK_TipoExtra = static_cast<int>(maiores.codigoTipoExtra);

    for (const ConsultaMarcada& c : ConsultasMarcadas) {
        auto& consulta = this->*c.consulta;
        consulta = std::make_unique<TabelaMarcada>(conexao, c.tabela, entidade, mes);
        consulta->open(transacao, c.sql);
    }
    // A second index so that liquidations and parcels can be found by commitment key and NUMSUB.
    qViewliq->addIndex(IndiceNumsub, "PKEMP;NUMSUB");
    qDessub->addIndex(IndiceNumsub, "PKEMP;NUMSUB");

    for (const RegistroAuxiliar& r : RegistrosAuxiliares) {
        auto& consulta = this->*r.consulta;
        consulta = std::make_unique<db::CachedTable>(conexao);
        consulta->open(transacao, r.sql);
        consulta->setIndexFields(r.indice);
    }

    qExtra = std::make_unique<db::CachedTable>(conexao);
    qExtra->open(transacao, SqlExtra, {entidade});
    // TIPO_EXTRA is a marked table, unlike EXTRA, because salvaTipoExtra writes it.
    qTipoExtra = std::make_unique<TabelaMarcada>(conexao, "TIPO_EXTRA", entidade, mes);
    // Called last: releTipoExtra checks conexao_ and reads transacao_ and entidade_, all set
    // above.
    releTipoExtra();
}

void ConsultasExecucao::releTipoExtra() {
    exigirPreparadas();
    // Opening again reads the kinds anew in the run's transaction.
    qTipoExtra->open(*transacao_, SqlTipoExtra, {entidade_});
}

// After this, salvar and releTipoExtra throw logic_error and CancelarPendentes returns at once.
void ConsultasExecucao::FimDaExecucao() {
    conexao_ = nullptr;
    transacao_ = nullptr;
}

void ConsultasExecucao::exigirPreparadas() const {
    if (!conexao_)
        throw std::logic_error("the execution run's cached queries were not prepared");
}

// ---- Saving ----

void ConsultasExecucao::salvaDespes() { salvar({qDespes.get()}); }
void ConsultasExecucao::salvaLiq() { salvar({qViewliq.get()}); }
void ConsultasExecucao::salvaDessub() { salvar({qDessub.get()}); }

void ConsultasExecucao::salvaPagamentos() {
    // Orders are marked only while no save has failed; salvar would not write them anyway.
    if (!falhou())
        marcaOrdensPagas();
    // last() runs only when every pending table of the group was applied and at least one order
    // exists.
    if (salvar({qOrdpag.get(), qDescSub.get(), qSubOrd.get(), qCheqOrd.get()}) && !qOrdpag->isEmpty())
        qOrdpag->last(); // the importers go on from the last order
}

void ConsultasExecucao::salvaFonte_CodAplicacao() {
    salvar({qFoninduso.get(), qFongrupo.get(), qFoncodigo.get(), qVingrupo.get(), qVincodigo.get()});
}

void ConsultasExecucao::salvaUnidade() { salvar({qTabPoder.get()}); }
void ConsultasExecucao::salvaTipoExtra() { salvar({qTipoExtra.get()}); }
void ConsultasExecucao::salvaTransfBancaria() { salvar({qTransfBancaria.get()}); }
void ConsultasExecucao::salvaReceita() { salvar({qReceit.get(), qOrdCre.get()}); }

// Sources and application codes first, then units, then extra kinds; a refusal in one does not
// stop the later calls, but each of them returns at once through falhou.
void ConsultasExecucao::salvaTabelasAuxiliares() {
    salvaFonte_CodAplicacao();
    salvaUnidade();
    salvaTipoExtra();
}

// Pending rows of the queries are applied in the run's transaction, every row tried; the first
// query with a refused row ends the routine and the user is told. After a refusal no save of the
// run writes anything: the run ends and its transaction is rolled back.
bool ConsultasExecucao::salvar(std::initializer_list<db::CachedTable*> consultas) {
    exigirPreparadas();
    if (falhou())
        return false;
    // Queries are applied in the order given; one without pending changes is skipped.
    for (db::CachedTable* consulta : consultas) {
        if (!consulta->hasChanges())
            continue;
        // applyUpdates gives the count of refused rows; with 0 the loop goes on to the next query.
        if (const int recusadas = consulta->applyUpdates(*transacao_, aoGravar_); recusadas > 0) {
            run_.ErrosApply += recusadas;
            relataRecusa(*consulta, recusadas);
            // Queries after the refused one keep their pending rows unwritten.
            return false;
        }
    }
    return true;
}

void ConsultasExecucao::relataRecusa(const db::CachedTable& consulta, int recusadas) {
    // The table named in the message is the first table of the query's SELECT, and the reason is
    // its last apply error.
    const std::string linha = TextoDoErro(db::firstTableOfSelect(consulta.sql()), recusadas, consulta.lastApplyError());
    dm_.LOG(linha);
    // The same line goes to the log and, together with TextoMesMantido, into the error message.
    dm_.DispararMsg(std::string("Ocorreu um erro ao gravar a incorporação no banco de dados. A incorporação não foi "
                                "realizada!\r\r") +
                        linha + "\r\r" + TextoMesMantido + "\r\rPor favor entre em contato com o suporte.",
                    TipoIconeMsg::Error);
}

// Every order of the run still open (COMP 'N') is marked paid in the cache before it is written,
// so each order reaches the database once, already paid; the current row stays.
void ConsultasExecucao::marcaOrdensPagas() {
    // Column positions are looked up once, outside the loop.
    const std::size_t comp = qOrdpag->fieldIndex("COMP");
    const std::size_t dtpag = qOrdpag->fieldIndex("DTPAG");
    const std::size_t datae = qOrdpag->fieldIndex("DATAE");
    const auto& ordens = qOrdpag->allRows();
    for (std::size_t i = 0; i < ordens.size(); ++i) {
        const db::Value& aberta = ordens[i].at(comp);
        // A null COMP, or any COMP other than "N", leaves the order untouched.
        if (aberta.isNull() || aberta.textView() != "N")
            continue;
        qOrdpag->setFieldAt(i, comp, db::Value("S"));
        // The payment date becomes the order's own DATAE.
        qOrdpag->setFieldAt(i, dtpag, ordens[i].at(datae));
    }
}

// ---- Cancelling ----

void ConsultasExecucao::CancelarPendentes() {
    // Returns without touching the tables before preparaQuerys and after FimDaExecucao.
    if (!conexao_)
        return;
    for (const ConsultaMarcada& c : ConsultasMarcadas)
        (this->*c.consulta)->cancelUpdates();
    for (const RegistroAuxiliar& r : RegistrosAuxiliares)
        (this->*r.consulta)->cancelUpdates();
    // qExtra and qTipoExtra belong to neither list above, so they are cancelled here.
    qExtra->cancelUpdates();
    qTipoExtra->cancelUpdates();
}

// Any refused row of the run counts as a failure.
bool ConsultasExecucao::falhou() const { return run_.ErrosApply > 0; }

} // namespace tce::execucao
