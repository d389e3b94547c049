#pragma once
#include <functional>
#include <string>

#include "engine/Mes.h"

namespace tce::db { class Attachment; class Transaction; }

namespace tce::execucao {

struct ContextoExecucao;
struct ContextoRegistro;
class ConsultasExecucao;
class ConjuntosExecucao;
class CredoresEmpenho;
class Registro;

// Where an importer reports what it cannot place: one text for the run's list of inconsistencies
// (the engine's LOG).
using RegistroDeInconsistencia = std::function<void(const std::string& texto)>;

// Everything an importer of the execution files works with, for one run of one entity and month:
// the inconsistency list (LOG), the product connection and the run's one transaction (every
// statement an importer runs itself, such as a sub-account insert or a read, runs in it, so it
// sees what the run wrote), the run's counters and CNPJ, the record context, the cached queries
// and their save routines, the look-up sets, the creditor index of EMP.CSV, and the run's entity,
// month and exercise year.
struct Importacao {
    RegistroDeInconsistencia LOG;
    db::Attachment& conexao;
    db::Transaction& transacao;
    ContextoExecucao& run;
    ContextoRegistro& ctx;
    ConsultasExecucao& consultas;
    ConjuntosExecucao& conjuntos;
    CredoresEmpenho& credores;
    int CodigoEntidade;
    Mes mes;
    int ano; // the exercise year: 2018 or 2019

    bool layout2019() const { return ano >= 2019; }
};

// An importer of one record type: reads the record's columns (already split) and the context,
// appends or edits cached rows, logs what it cannot place. Called by the driver only.
using Importador = void (*)(Importacao&, const Registro&);

} // namespace tce::execucao
