#include "engine/usocompartilhado/ContadorDeContas.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/DMIncorporacao.h"
#include "engine/preparacao/Geradores.h"

namespace tce {

namespace {

// Some column of a row below its key (the four keys bound in column order: NEMPG, ORDPG, NEMPGEX,
// ORDPGPK).
constexpr const char* AbaixoDasChaves = "NEMPG IS NULL OR NEMPG < ? OR ORDPG IS NULL OR ORDPG < ? OR "
                                        "NEMPGEX IS NULL OR NEMPGEX < ? OR ORDPGPK IS NULL OR ORDPGPK < ?";

db::Params ChavesDasColunas(const MaioresChaves& chaves) {
    return {chaves.empenhoOrcamentario, chaves.ordpg, chaves.empenhoExtra, chaves.ordpg};
}

// Whether, as committed, some row lies below the keys, or there is no row to be made.
bool PrecisaSubir(db::Attachment& conexao, const MaioresChaves& chaves, SemLinha semLinha) {
    const db::Row linha = db::Statement(conexao, std::string("SELECT COUNT(*), COALESCE(SUM(CASE WHEN ") +
                                                     AbaixoDasChaves + " THEN 1 ELSE 0 END), 0) FROM GEN_ID_CONTAS")
                              .executeReturning(ChavesDasColunas(chaves))
                              .value();
    return (linha.at(0).asInteger() == 0 && semLinha == SemLinha::CriaUma) || linha.at(1).asInteger() > 0;
}

// How often a wait for the table tries again; the wait's own test (a cancel) runs as often.
constexpr auto IntervaloDaEspera = std::chrono::milliseconds(100);

// Whether, as committed, the table is not one row at or below the keys: some column lies above its
// key (numbers a rolled-back run took), or there are several rows or none.
bool PrecisaVoltar(db::Attachment& conexao, db::Transaction& transacao, const MaioresChaves& chaves) {
    const db::Row linha =
        db::Statement(conexao, "SELECT COUNT(*), COALESCE(SUM(CASE WHEN NEMPG > ? OR ORDPG > ? OR NEMPGEX > ? OR "
                               "ORDPGPK > ? THEN 1 ELSE 0 END), 0) FROM GEN_ID_CONTAS")
            .executeReturning(transacao, ChavesDasColunas(chaves))
            .value();
    return linha.at(0).asInteger() != 1 || linha.at(1).asInteger() > 0;
}

// The counter's transaction, if the table is free now; nothing while another transaction that
// wrote it is open.
std::unique_ptr<db::Transaction> Reserva(db::Attachment& conexao) {
    try {
        return std::make_unique<db::Transaction>(conexao, db::TransactionOptions{0, {"GEN_ID_CONTAS"}});
    } catch (const db::DbError& erro) {
        if (erro.lockConflict()) // another open transaction wrote the table
            return nullptr;
        throw;
    }
}

// The counter's transaction once the table is free, tried again every IntervaloDaEspera for as long
// as `espera` says (the server's own wait for a lock is stopped by nothing, a cancel included);
// nothing when it stayed held.
std::unique_ptr<db::Transaction> ReservaAoLiberar(db::Attachment& conexao, const EsperaPeloContador& espera) {
    std::unique_ptr<db::Transaction> transacao = Reserva(conexao);
    if (transacao || espera.segundos <= 0)
        return transacao;
    if (espera.aoEsperar)
        espera.aoEsperar();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(espera.segundos);
    while (!transacao && std::chrono::steady_clock::now() < limite) {
        if (espera.entreTentativas)
            espera.entreTentativas();
        std::this_thread::sleep_for(IntervaloDaEspera);
        transacao = Reserva(conexao);
    }
    return transacao;
}

// `escrita` in the counter's transaction, committed; false when the table stayed held (after the
// caller was told that the run waits).
template <class Escrita>
bool NaTabelaLivre(db::Attachment& conexao, const EsperaPeloContador& espera, Escrita&& escrita) {
    std::unique_ptr<db::Transaction> transacao = ReservaAoLiberar(conexao, espera);
    if (!transacao)
        return false;
    escrita(*transacao);
    transacao->commit();
    return true;
}

std::int64_t Linhas(db::Attachment& conexao, db::Transaction& transacao) {
    return db::Statement(conexao, "SELECT COUNT(*) FROM GEN_ID_CONTAS").executeReturning(transacao).value().at(0).asInteger();
}

// A row the program makes: NEMPGRE 0.
void InsereLinha(db::Attachment& conexao, db::Transaction& transacao, const MaioresChaves& chaves) {
    conexao.execute(transacao,
                    "INSERT INTO GEN_ID_CONTAS (NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK) VALUES (?, ?, ?, 0, ?)",
                    ChavesDasColunas(chaves));
}

} // namespace

EsperaPeloContador EsperaComRotulo(DMIncorporacao& dm) {
    return {EsperaPeloContador::SegundosPadrao, [&dm] { dm.AtualizaLabel(ProgressLabel::Info, TextoAguardandoContador); },
            {}};
}

EsperaPeloContador EsperaCancelavel(DMIncorporacao& dm) {
    EsperaPeloContador espera = EsperaComRotulo(dm);
    espera.entreTentativas = [&dm] { dm.TestarCancelamento(); };
    return espera;
}

bool SobeContador(db::Attachment& conexao, const MaioresChaves& chaves, const EsperaPeloContador& espera,
                  SemLinha semLinha) {
    if (!PrecisaSubir(conexao, chaves, semLinha))
        return true;
    return NaTabelaLivre(conexao, espera, [&](db::Transaction& transacao) {
        db::Params parametros = ChavesDasColunas(chaves);
        const db::Params condicao = ChavesDasColunas(chaves);
        parametros.insert(parametros.end(), condicao.begin(), condicao.end());
        const std::int64_t subidas = conexao.execute(
            transacao,
            std::string("UPDATE GEN_ID_CONTAS SET NEMPG = MAXVALUE(COALESCE(NEMPG, 0), ?), "
                        "ORDPG = MAXVALUE(COALESCE(ORDPG, 0), ?), NEMPGEX = MAXVALUE(COALESCE(NEMPGEX, 0), ?), "
                        "ORDPGPK = MAXVALUE(COALESCE(ORDPGPK, 0), ?) WHERE ") +
                AbaixoDasChaves,
            parametros);
        if (subidas > 0 || semLinha == SemLinha::DeixaSem)
            return;
        const bool temLinha = !db::Statement(conexao, "SELECT 1 FROM GEN_ID_CONTAS ROWS 1").fetchAll(transacao).empty();
        if (!temLinha)
            InsereLinha(conexao, transacao, chaves);
    });
}

bool RestauraContador(db::Attachment& conexao, const std::function<MaioresChaves(db::Transaction&)>& chavesGuardadas,
                      const EsperaPeloContador& espera) {
    MaioresChaves comprometidas;
    bool voltar = true;
    {
        db::Transaction leitura(conexao);
        comprometidas = chavesGuardadas(leitura);
        voltar = PrecisaVoltar(conexao, leitura, comprometidas);
    } // ended before the counter's own transaction
    if (!voltar)
        return SobeContador(conexao, comprometidas, espera);
    return NaTabelaLivre(conexao, espera, [&](db::Transaction& transacao) {
        const MaioresChaves chaves = chavesGuardadas(transacao);
        if (Linhas(conexao, transacao) == 1) {
            conexao.execute(transacao, "UPDATE GEN_ID_CONTAS SET NEMPG = ?, ORDPG = ?, NEMPGEX = ?, ORDPGPK = ?",
                            ChavesDasColunas(chaves));
            return;
        }
        conexao.execute(transacao, "DELETE FROM GEN_ID_CONTAS");
        InsereLinha(conexao, transacao, chaves);
    });
}

} // namespace tce
