#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "engine/preparacao/Geradores.h"
#include "generator/GeradorExecucao.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/ContextoExecucao.h"
#include "support/AmbienteBalancete.h"

namespace tce::test {

// A year database for the cached queries and look-up sets of an execution run: schema, demo seed,
// the marker columns of the fourteen tables, the seed of a generated month of entity 1 and the
// test's own rows (`scriptExtra`), with the engine over it (messages recorded by `ambiente.ui`).
class BancoDaExecucao {
public:
    explicit BancoDaExecucao(int ano = 2019, std::string_view scriptExtra = {})
        : ambiente(ano, ScriptDoBanco(ano, scriptExtra)), ano_(ano) {}

    // The cached queries of a run of entity 1 and month `mes`, the counters from the keys stored.
    void prepara(int mes = 3) {
        consultas.preparaQuerys(conexao(), transacao, 1, mes, AjustaGeradores(conexao(), transacao, ano_));
    }

    db::Attachment& conexao() { return ambiente.conexao(); }

    // The integer of the select's first column (a count, a maximum).
    std::int64_t numero(std::string_view sql, const db::Params& parametros = {}) {
        db::Query consulta(conexao());
        consulta.open(transacao, sql, parametros);
        return consulta.isEmpty() ? -1 : consulta.currentRow().at(0).asInteger();
    }

    // The text of the select's first column ("" for NULL or no row).
    std::string texto(std::string_view sql, const db::Params& parametros = {}) {
        db::Query consulta(conexao());
        consulta.open(transacao, sql, parametros);
        return consulta.isEmpty() ? std::string() : consulta.currentRow().at(0).asText();
    }

    static std::string ScriptDoBanco(int ano, std::string_view scriptExtra) {
        std::string script;
        for (std::string_view tabela : TabelasMarcadas)
            script += "ALTER TABLE " + std::string(tabela) + " ADD MES_INCORP VARCHAR(2), ADD EMPRESA_INCORP INTEGER;\n";
        return script + sqlSemente(mesExecucao(ano, 6).semente) + std::string(scriptExtra);
    }

    AmbienteBalancete ambiente;
    // The run's transaction: the queries and sets read and write in it, and so do the checks
    // above, which thus see what the run wrote before any commit.
    db::Transaction transacao{conexao()};
    execucao::ContextoExecucao run;
    execucao::ConsultasExecucao consultas{ambiente.dm, run};
    execucao::ConjuntosExecucao conjuntos;

private:
    int ano_;
};

} // namespace tce::test
