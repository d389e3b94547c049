#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Mes.h"

namespace tce {
class ConjuntoConsulta;
class DMIncorporacao;
namespace db { class CachedTable; class Query; }
}

namespace tce::balancete {

// Which of the (at most two) CONDIA_TCE rows of a line is being written.
enum class LinhaCondia { Abertura, Movimento };

// The look-up sets a trial-balance run opens once, before its first line.
struct ConsultasBalancete {
    // The two indexes of qLocaliza, named by their fields.
    static constexpr std::string_view PorContaEFonte = "CONTA_XML;FONTE";
    static constexpr std::string_view PorConta = "CONTA_XML";

    ConjuntoConsulta* contasBancarias = nullptr; // qLocaliza: bank accounts and sub-accounts, both indexes
    db::Query* receitas = nullptr;            // qLocaliza20: revenue codes (RECTAB)
    db::Query* correlacaoReceita = nullptr;   // qPCASP: chart database correlation (month-13 option only)
    std::string mascaraReceita;               // CADCLI.MASCARA_RECEITA as read once per run (raw text)
};

// What every register importer of one BALANCETE.CSV line sees of the run.
struct ContextoBalancete {
    DMIncorporacao& dm;                 // run state, LOG
    db::CachedTable& qCondiaTCE;        // pending CONDIA_TCE rows
    int& PK_CondiaTCE;                  // last SEQUENCIA given out
    ConsultasBalancete& consultas;
    int CodigoEntidade = 0;
    int ExercicioAbertura = 0;
    int ExercicioAtual = 0;
    Mes IncorporarMes;                  // 1..13
    bool RefazerAbertura = false;
    int AnoModulo = 0;                  // the year module running the line: 2017, 2018 or 2019
    bool AberturaPelo13Ant = false;     // the month-13 option as the year module applies it
                                        // (always false in 2017, which has no such option)
};

// The fields of a line, positions 0..N of its register, already read (a position past the
// end of the line has shown its message and holds "").
using CamposLinha = std::span<const std::string>;

// Sets a register's detail columns on the current row of qCondiaTCE (IE already set; the row
// is posted after it returns).
using EscritorDetalhe = void (*)(ContextoBalancete&, CamposLinha, LinhaCondia);

// One register type of BALANCETE.CSV.
struct RegistroBalancete {
    std::string_view tipo;          // "10" ... "28", compared exactly with column 0
    std::string_view importador;    // "Balancete_" + this suffix names the importer
    int ultimaColuna;               // N: balance columns are N-5 .. N
    int primeiroAno;                // first exercise year that has the register
    EscritorDetalhe detalhe;        // nullptr: no detail columns
};

// Every register importer, in register order; each year module uses those with
// primeiroAno <= its year.
std::span<const RegistroBalancete> registrosBalancete();

// The register of `tipo` for `ano`, or nullptr when the year has no importer for it.
const RegistroBalancete* registroBalancete(std::string_view tipo, int ano);

} // namespace tce::balancete
