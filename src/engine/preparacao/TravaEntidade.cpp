/*
 * Maps a lock code to the fixed SQL of its column in TABEMPRESA and runs the read, clear and write
 * statements through one helper, either in the caller's transaction or with none. Clearing reads
 * the stored date first and writes only when there is one. Setting reads the stored date, parses
 * the new one and writes it only when it is not earlier. The public overloads differ only in
 * whether they pass a transaction or a null pointer.
 */
#include "engine/preparacao/TravaEntidade.h"

#include <array>
#include <optional>

#include "common/ConversionError.h"
#include "common/Date.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace tce {

namespace {

// The SQL of each kind of lock; the column comes from this fixed pair only.
struct TipoTrava {
    std::string_view codigo;
    const char* consulta;
    const char* limpa;
    const char* grava;
};

// The column name is part of each statement rather than a bound value, since an SQL parameter
// cannot name a column; callers only choose among these strings, so no caller text reaches the
// SQL.
constexpr std::array<TipoTrava, 2> TiposTrava{{
    {"TDO", "SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?",
     "UPDATE TABEMPRESA SET TRAVADIARIO = NULL WHERE EMPRESA = ?",
     "UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ?"},
    {"TRA", "SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = ?",
     "UPDATE TABEMPRESA SET TRAVA = NULL WHERE EMPRESA = ?",
     "UPDATE TABEMPRESA SET TRAVA = ? WHERE EMPRESA = ?"},
}};

// Linear search over the entries; null for any other code, and every caller then returns without
// touching the database.
const TipoTrava* tipoTrava(std::string_view codigo) {
    for (const auto& tipo : TiposTrava)
        if (tipo.codigo == codigo)
            return &tipo;
    return nullptr;
}

// Runs one statement of a lock in the caller's transaction, or autocommitted without one.
std::optional<db::Row> executa(db::Attachment& conexao, db::Transaction* transacao, const char* sql,
                               const db::Params& valores) {
    db::Statement comando(conexao, sql);
    return comando.executeReturning(transacao, valores);
}

// The stored lock date; nothing for NULL or when the entity has no row.
std::optional<Date> travaGravada(db::Attachment& conexao, db::Transaction* transacao, const TipoTrava& tipo,
                                 int E) {
    // Column 0 is the lock column of the chosen kind, and `E` is bound to its single placeholder.
    const auto linha = executa(conexao, transacao, tipo.consulta, {E});
    if (!linha || linha->at(0).isNull())
        return std::nullopt;
    return linha->at(0).asDate();
}

std::string tiraTrava(db::Attachment& conexao, db::Transaction* transacao, std::string_view TIPO, int E) {
    const TipoTrava* tipo = tipoTrava(TIPO);
    if (!tipo)
        return {};
    // The date is read before clearing so that it can be returned; when it is absent, no UPDATE is
    // issued.
    const auto data = travaGravada(conexao, transacao, *tipo, E);
    if (!data)
        return {};
    // What the UPDATE returns is ignored; the returned text comes from the earlier read.
    executa(conexao, transacao, tipo->limpa, {E});
    return data->toDMY();
}

void poeTrava(db::Attachment& conexao, db::Transaction* transacao, std::string_view TIPO, int E,
              std::string_view DT) {
    const TipoTrava* tipo = tipoTrava(TIPO);
    if (!tipo)
        return;
    // Built once on first use. A missing row or a NULL compares as this date, so any parsed date
    // from then on passes the check below.
    static const Date DataZero = *Date::make(1899, 12, 30);
    const Date gravada = travaGravada(conexao, transacao, *tipo, E).value_or(DataZero);
    if (DT.empty())
        return;
    const auto nova = Date::parseDMY(DT);
    // Thrown before any write, so a date that does not parse leaves the stored lock as it was.
    if (!nova)
        throw ConversionError::invalidDate(DT);
    // Only a strictly earlier date is refused: with 31/01/2019 stored, "15/1/2019" returns here,
    // while "31/1/2019" or "1/2/2019" goes on to be written.
    if (*nova < gravada)
        return;
    // Values follow the placeholder order of `grava`: the date, then the entity.
    executa(conexao, transacao, tipo->grava, {*nova, E});
}

} // namespace

// A null transaction: the read and the clear run as separate statements, with nothing holding them
// together.
std::string TIRA_TRAVA_ENTIDADE(db::Attachment& conexao, std::string_view TIPO, int E) {
    return tiraTrava(conexao, nullptr, TIPO, E);
}

std::string TIRA_TRAVA_ENTIDADE(db::Attachment& conexao, db::Transaction& transacao, std::string_view TIPO, int E) {
    return tiraTrava(conexao, &transacao, TIPO, E);
}

void POE_TRAVA_ENTIDADE(db::Attachment& conexao, std::string_view TIPO, int E, std::string_view DT) {
    poeTrava(conexao, nullptr, TIPO, E, DT);
}

void POE_TRAVA_ENTIDADE(db::Attachment& conexao, db::Transaction& transacao, std::string_view TIPO, int E,
                        std::string_view DT) {
    poeTrava(conexao, &transacao, TIPO, E, DT);
}

} // namespace tce
