/*
 * Finds what a piece of work leaves behind in a database: transactions that hold the oldest
 * interesting transaction back, and record or back-version counts that changed in chosen tables.
 * SobrasDeTransacao sweeps the database, then at construction notes the next transaction number
 * and each table's counts. deixadas reads them again after the work and describes each difference,
 * returning an empty text when there is none. The table counts come from parsing the services
 * manager's data-statistics text line by line.
 */
#include "support/SobrasDeTransacao.h"

#include <regex>
#include <utility>

#include "db/ServiceManager.h"
#include "db/Statement.h"
#include "support/TestDatabase.h"

namespace tce::test {

namespace {

std::string Texto(const VersoesDaTabela& v) {
    return std::to_string(v.registros) + " records, " + std::to_string(v.versoes) + " back versions";
}

} // namespace

std::map<std::string, VersoesDaTabela> VersoesDasTabelas(const db::ConnectionParams& base,
                                                        const std::vector<std::string>& tabelas) {
    // "DESPES (131)", then "    Average record length: 60.00, total records: 5" and
    // "    Average version length: 0.00, total versions: 0, max versions: 0".
    static const std::regex Tabela(R"(^(\S+) \(\d+\)\s*$)");
    static const std::regex Registros(R"(total records: (\d+))");
    static const std::regex Versoes(R"(total versions: (\d+))");
    std::map<std::string, VersoesDaTabela> lidas;
    for (const std::string& tabela : tabelas)
        lidas[tabela] = {};
    // This points at the requested table whose header came last; the header of an unrequested
    // table resets it to null, so that table's count lines are skipped.
    VersoesDaTabela* atual = nullptr;
    for (const std::string& linha : db::ServiceManager(testClient(), base).dataStatistics()) {
        std::smatch achado;
        if (std::regex_search(linha, achado, Tabela)) {
            const auto it = lidas.find(achado[1].str());
            atual = it == lidas.end() ? nullptr : &it->second;
        } else if (atual && std::regex_search(linha, achado, Registros)) {
            atual->registros = std::stoll(achado[1].str());
        } else if (atual && std::regex_search(linha, achado, Versoes)) {
            atual->versoes = std::stoll(achado[1].str());
        }
    }
    return lidas;
}

TransacoesDaBase LeTransacoes(const db::ConnectionParams& base) {
    db::Attachment conexao(testClient(), base);
    const db::Row linha = db::Statement(conexao, "SELECT MON$OLDEST_TRANSACTION, MON$NEXT_TRANSACTION FROM MON$DATABASE")
                              .executeReturning()
                              .value();
    return {linha.at(0).asInteger(), linha.at(1).asInteger()};
}

namespace {

// A sweep first: the pages then hold no garbage of earlier work that a reader of the work to come
// might clear.
db::ConnectionParams Varrida(db::ConnectionParams base) {
    db::ServiceManager(testClient(), base).sweep();
    return base;
}

} // namespace

SobrasDeTransacao::SobrasDeTransacao(db::ConnectionParams base, std::vector<std::string> tabelas)
    : base_(Varrida(std::move(base))), tabelas_(std::move(tabelas)), proximaAntes_(LeTransacoes(base_).proxima),
      versoesAntes_(VersoesDasTabelas(base_, tabelas_)) {}

std::string SobrasDeTransacao::deixadas() const {
    std::string sobras;
    const TransacoesDaBase depois = LeTransacoes(base_);
    // The reading's own transaction is the newest: every one before it has ended.
    if (depois.maisAntigaDeInteresse < depois.proxima - 1)
        sobras += "the oldest interesting transaction stays at " + std::to_string(depois.maisAntigaDeInteresse) +
                  " (the work's transactions from " + std::to_string(proximaAntes_) + ", the next one " +
                  std::to_string(depois.proxima) + "); ";
    // Both maps were seeded from the same table list, so at() always finds each table; a change in
    // either count is reported.
    for (const auto& [tabela, versoes] : VersoesDasTabelas(base_, tabelas_))
        if (!(versoes == versoesAntes_.at(tabela)))
            sobras += tabela + " holds " + Texto(versoes) + " where it held " + Texto(versoesAntes_.at(tabela)) + "; ";
    // An empty text means the work left nothing behind.
    return sobras;
}

} // namespace tce::test
