#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "db/Attachment.h"
#include "db/Query.h"

namespace tce::db { class Statement; class Transaction; }

namespace tce {

class LeituraPorLista;

// A look-up set: the rows of one select on one connection, fetched once and searched in memory
// through named hash indexes, several over the same rows (one fetch serves searches by
// different fields). A key compares by the kind of its column: integers by value ("007" finds
// 7), dates as dates ("31/01/2019" finds that date), text exactly ("007" does not find "7").
//
// The set reads when told (ler) and otherwise re-reads only when something was written on its
// connection since it last read (atualizar, through the connection's write counter); writes of
// other connections are not seen until then.
//
// A set over the tables an execution run writes can be told the run's markers (crescerComAExecucao):
// then the rows read by ler stay, and atualizar reads again only the rows that carry the run's
// markers, after them. A refresh then costs what the run wrote, not what the year holds.
class ConjuntoConsulta {
public:
    // Nothing is read yet. `conexao` must outlive the set.
    ConjuntoConsulta(db::Attachment& conexao, std::string sql, db::Params parametros = {});
    ~ConjuntoConsulta();
    ConjuntoConsulta(const ConjuntoConsulta&) = delete;
    ConjuntoConsulta& operator=(const ConjuntoConsulta&) = delete;

    // Declares the index `nome` over the fields `campos` ("A;B", letter case ignored); built at
    // once when the set has been read and again at every read. Declaring a name again replaces
    // its index. FieldNotFound for a field the rows read lack.
    void indice(std::string_view nome, std::string_view campos);
    // The same, only when no index of that name exists yet: an importer declares the index it
    // searches by before every search at the cost of one probe.
    void garantirIndice(std::string_view nome, std::string_view campos);

    // From now on the set holds the rows of its last read, which must not carry the run's markers
    // (the month's earlier run was removed before), followed by the run's rows: those where a
    // table of `aliases` (aliases of marked tables in the select) carries EMPRESA_INCORP =
    // `entidade` and MES_INCORP = `mes`. atualizar reads only the run's rows again; ler reads
    // the others and then the run's. The select's WHERE must end its conditions before an
    // ORDER BY (or the end), where the narrowed selects extend it.
    void crescerComAExecucao(std::vector<std::string> aliases, int entidade, std::string mes);
    // After crescerComAExecucao: every read of the run's rows again runs inside `envolver` (which
    // must call the read it is given once), so that a caller can say so while a large one lasts.
    void aoRelerDaExecucao(std::function<void(const std::function<void()>& releitura)> envolver) {
        envolverReleitura_ = std::move(envolver);
    }

    // After crescerComAExecucao, for a set searched only by keys that include `coluna` (a column of
    // the select, as "A.ORDPG_TCE"), and walked only among the rows of one value of it: of the rows
    // that stood before the run, the set holds from now on only those whose `coluna` equals a value
    // told with lerChaves. The rows of one value keep the select's order among themselves; the
    // run's rows stay after all of them, read from the next search, refresh or lerChaves on (ler
    // reads none of them). A month then reads what its files name, not the year. The keys are
    // read by one select prepared once (LeituraPorLista), which should find them through an index
    // on `coluna` and sort the few rows it finds rather than walk an index in the ORDER BY's order.
    void restringirAChaves(std::string coluna);
    // Reads the rows that stood before the run for those of `chaves` not read before, then the
    // run's rows again. Reads nothing for keys already read, nor for a key the column cannot hold
    // (longer than it, beyond its range): no row has it.
    void lerChaves(const std::vector<std::string>& chaves);
    // Whether lerChaves reads earlier rows: the set is restricted to keys, and some row stood
    // before the run (in the first month of a year none did). Asked of the database once after
    // each read, at the first key told or at this call.
    bool leAnterioresPorChave();
    // The server's plan for a read of keys now (after restringirAChaves).
    std::string planoDaLeituraDeChaves();

    // Reads through `transacao` (an active transaction of the set's connection) from the next read
    // on, so the set sees what was written in it; without one (nullptr, as before the first call)
    // it reads what is committed. The transaction must outlive the reads.
    void lerPor(db::Transaction* transacao) { transacao_ = transacao; }

    // Reads the rows now.
    void ler();
    // Reads them again only when they were never read or the connection wrote since the last
    // read; true when it read.
    bool atualizar();
    bool lido() const { return consulta_.active(); }

    // The first row (lowest position in the select's order) whose fields of index `nome` equal
    // `chave`, or nullptr. The row stays valid until the next read. std::invalid_argument for an
    // unknown index or a key of another length; std::logic_error before the first read.
    const db::Row* procurar(std::string_view nome, const db::Params& chave);

    // The rows read, in the select's order.
    const std::vector<db::Row>& linhas() const { return consulta_.allRows(); }
    const std::string& sql() const { return sql_; }

private:
    void exigirLido() const;
    // The rows of the run read again after the rows that stood before it.
    void lerDaExecucao();
    // Whether some row stood before the run (one row of the select without the run's, unordered).
    bool haLinhasAnteriores();
    // The rows that stood before the run for `chaves` (not read yet), after those read so far.
    void lerAnterioresDasChaves(const std::vector<std::string>& chaves);

    db::Attachment& conexao_;
    std::string sql_;
    db::Params parametros_;
    db::Transaction* transacao_ = nullptr;
    db::Query consulta_;
    std::uint64_t escritasAoLer_ = 0;
    // With the run's markers: the select narrowed to the run's rows, its parameters, and the
    // number of rows that stood before the run.
    std::string sqlDaExecucao_;
    std::function<void(const std::function<void()>&)> envolverReleitura_;
    std::string sqlDeOutros_;
    db::Params parametrosDaExecucao_;
    std::size_t anteriores_ = 0;
    // With restringirAChaves: the column, and the keys whose earlier rows have been read.
    std::string colunaDasChaves_;
    std::unique_ptr<LeituraPorLista> leituraDeChaves_;
    std::set<std::string> chavesLidas_;
    // Whether some row stood before the run, once asked: without one, no key is read.
    std::optional<bool> haAnteriores_;
    bool daExecucaoPendente_ = false; // the run's rows are still to be read
};

} // namespace tce
