#pragma once
#include <cstdint>
#include <optional>

namespace tce {

namespace db { class Attachment; }

// The durable mark of an execution run or an undo in progress: one row of the table MARCA_INCORP
// of the year database, written (autocommitted) before the product's triggers go off and removed
// after they are back on and the entity's lock date is set. The trigger switches are changes of
// the schema that commit on their own, so a run that dies between them (a killed process, a lost
// connection) leaves the database with triggers off, constraints dropped and generators behind;
// the mark it leaves tells the next start what to repair (ExecucaoInterrompida.h).
//
// MARCA_INCORP holds at most one row (its key UNICA is always 1): one run or undo per database at
// a time. The row names the operation, the entity, the month, the exercise year and the run's
// connection (CURRENT_CONNECTION with the connection's start time, so that a number reused by a
// later connection is not taken for the run's).

enum class OperacaoMarcada { Incorporacao, Desincorporacao };

struct MarcaDeExecucao {
    OperacaoMarcada operacao = OperacaoMarcada::Incorporacao;
    int entidade = 0;
    int mes = 0;       // 1-13
    int exercicio = 0; // the exercise year of the run
    std::int64_t conexao = 0;
    bool conexaoViva = false;   // the run's connection is still attached
    bool destaConexao = false;  // the run's connection is the one that reads
};

// Creates MARCA_INCORP when the database does not have it (part of the schema patch, beside the
// marker columns). Returns whether it created it.
bool CriaTabelaDeMarcas(db::Attachment& conexao);

// Whether the database has MARCA_INCORP (a database the schema patch never touched has none).
bool TemTabelaDeMarcas(db::Attachment& conexao);

// The mark stored, with the state of its connection; nothing without a mark or without the table.
std::optional<MarcaDeExecucao> LeMarca(db::Attachment& conexao);

// Writes the mark of a run of this connection. Returns false, writing nothing, when the database
// holds a mark already (another run got there first); the table must exist.
bool GravaMarca(db::Attachment& conexao, OperacaoMarcada operacao, int entidade, int mes, int exercicio);

// Removes the mark of this connection's run (none, or no table: nothing happens).
void ApagaMarcaDestaConexao(db::Attachment& conexao);

// Removes the mark of the run of connection `conexaoDaMarca`.
void ApagaMarca(db::Attachment& conexao, std::int64_t conexaoDaMarca);

} // namespace tce
