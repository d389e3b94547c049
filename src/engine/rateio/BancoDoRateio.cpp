/*
 * Holds the apportionment's SQL and turns its result rows into the in-memory structs, binding the
 * optional fields back as NULLs on insert. The period reads and the one-off statements prepare a
 * fresh statement on each call. The three statements run once per parcel or row (cancelled amount,
 * discounts, insertion) are prepared once in the constructor and reused. Every call runs in the
 * transaction given to the constructor; the connection and the transaction must outlive the
 * object. Parcels and cheques are grouped by ORDPG in hash maps, and each group keeps the query's
 * row order.
 */
#include "engine/rateio/BancoDoRateio.h"

#include "db/Transaction.h"

#include "db/Attachment.h"
#include "db/Row.h"

namespace tce {

namespace {

constexpr const char* SqlTipoDocFinanPadrao =
    "SELECT FIRST 1 CODIGO FROM TIPO_DOC_FINANCEIRO WHERE REGPADRAO = 'S' ORDER BY CODIGO";

// Runs before the period's reads, so that such orders drop out of the order query and, through its
// OP.COMP filter, out of the parcel query too.
constexpr const char* SqlDesmarcarOrdensSemValor = "UPDATE ORDPAG SET COMP = 'N' WHERE VALOR IS NULL AND COMP = 'S'";

// Both bounds are inclusive; the rows come in ORDPG order, which is the order in which the orders
// are apportioned and written.
constexpr const char* SqlOrdens =
    "SELECT ORDPG, ORDPGSEQ, DTPAG, ANULA FROM ORDPAG WHERE COMP = 'S' AND DTPAG >= ? AND DTPAG <= ? ORDER BY ORDPG";

// The inner joins drop a parcel whose commitment or budget line is missing; the sort gives each
// order's parcels in the order RatearOrdem consumes them.
constexpr const char* SqlParcelas =
    "SELECT SUBORD.ORDPG, SUBORD.PKEMP, VD.NEMPG, SUBORD.NUMSUB, VS.DESCO, VS.ANULA, VS.VADEM, DESDIS.EMPRESA "
    "FROM SUBORD "
    "INNER JOIN ORDPAG OP ON OP.ORDPG = SUBORD.ORDPG "
    "INNER JOIN DESSUB VS ON VS.PKEMP = SUBORD.PKEMP AND VS.NUMSUB = SUBORD.NUMSUB "
    "INNER JOIN DESPES VD ON VD.PKEMP = VS.PKEMP "
    "INNER JOIN DESDIS ON DESDIS.FICHA = VD.FICHA "
    "WHERE OP.COMP = 'S' AND OP.DTPAG >= ? AND OP.DTPAG <= ? "
    "ORDER BY SUBORD.ORDPG, SUBORD.PKEMP, SUBORD.NUMSUB";

// Filtered by the cheque's own DTLAN and COMP, not by the order's payment date. The IS NULL test
// is needed because UPPER(NULL) <> 'DESCON' is not true in SQL and would drop those rows.
constexpr const char* SqlCheques =
    "SELECT CHEQORD, ORDPG, CONTA, CONTAD, CHEQN, DTLAN, TIPODOCFINAN, VALOR FROM CHEQORD "
    "WHERE DTLAN >= ? AND DTLAN <= ? AND COMP = 'S' AND ((UPPER(CHEQN) <> 'DESCON') OR CHEQN IS NULL) "
    "ORDER BY ORDPG, CHEQORD";

// The join on DESCON gives the refund's entity from its account, so a refund whose account has no
// DESCON row is left out.
constexpr const char* SqlDevolucoes =
    "SELECT DESPES.PKEMP, DESPES.NEMPG, ORDCRE.CONTA, ORDCRE.CONTAD, ORDCRE.VALOR, ORDCRE.DTLAN, DESCON.EMPRESA "
    "FROM DESPES "
    "INNER JOIN ORDCRE ON ORDCRE.ORDCRE = DESPES.ORDCRE "
    "INNER JOIN DESCON ON DESCON.CONTA = ORDCRE.CONTA "
    "WHERE DESPES.ORDCRE IS NOT NULL AND ORDCRE.DTLAN IS NOT NULL AND ORDCRE.DTLAN >= ? AND ORDCRE.DTLAN <= ? "
    "ORDER BY ORDCRE.ORDCRE, DESPES.PKEMP";

// Bounded by the rows' DTLAN only, whatever order or entity they belong to.
constexpr const char* SqlExcluirPeriodo = "DELETE FROM RATEIO_PAGAMENTO WHERE DTLAN >= ? AND DTLAN <= ?";

// The SUM is multiplied by -1, and DATAE is compared up to and including the bound date.
constexpr const char* SqlValorCancelado =
    "SELECT SUM(VADEM) * (-1) AS ANULA FROM DESSUB WHERE PKEMP = ? AND DATAE <= ? AND NUMSUBA = ?";

constexpr const char* SqlDescontos =
    "SELECT FICHA, VALOR, CONTA, CONTAD FROM DESCSUB WHERE PKEMP = ? AND NUMSUB = ? ORDER BY FICHA, VALOR";

// ID is the literal 0, not a parameter; the 17 placeholders take the values of the remaining
// columns in the listed order.
constexpr const char* SqlInsercao =
    "INSERT INTO RATEIO_PAGAMENTO (ID, ITEM, ORDPG, ORDPGSEQ, PKEMP, NEMPG, NUMSUB, DESCO, ANULA, VALOR, CONTA, "
    "CONTAD, CHEQN, DTLAN, EMPRESA, CHEQORDR, TIPODOCFINAN, FICHAREC) "
    "VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Keeps a nullable integer column's NULL instead of turning it into a number.
std::optional<std::int64_t> InteiroOuNulo(const db::Value& valor) {
    if (valor.isNull())
        return std::nullopt;
    return valor.asInteger();
}

std::optional<std::string> TextoOuNulo(const db::Value& valor) {
    if (valor.isNull())
        return std::nullopt;
    return valor.asText();
}

// The reverse, for parameters: an empty optional binds SQL NULL.
template <class T>
db::Value ParametroOuNulo(const std::optional<T>& valor) {
    return valor ? db::Value(*valor) : db::Value::null();
}

// An empty kind binds NULL, keeping the rule that empty text stands for NULL in the kinds of
// financial document.
db::Value TipoOuNulo(const TipoDocFinanceiro& tipo) {
    return tipo.empty() ? db::Value::null() : db::Value(tipo);
}

} // namespace

// The three reused statements are prepared here on `conexao`, before any of them runs.
BancoDoRateio::BancoDoRateio(db::Attachment& conexao, db::Transaction& transacao)
    : conexao_(conexao), transacao_(transacao), valorCancelado_(conexao, SqlValorCancelado), descontos_(conexao, SqlDescontos),
      insercao_(conexao, SqlInsercao) {}

TipoDocFinanceiro BancoDoRateio::TipoDocFinanPadrao() {
    // Prepared and run once; when no row comes back, the result is an empty kind.
    const auto linha = db::Statement(conexao_, SqlTipoDocFinanPadrao).executeReturning(transacao_);
    return linha ? linha->at(0).asText() : TipoDocFinanceiro();
}

void BancoDoRateio::DesmarcarOrdensSemValor() {
    db::Statement(conexao_, SqlDesmarcarOrdensSemValor).execute(transacao_);
}

std::vector<OrdemRateio> BancoDoRateio::Ordens(Date de, Date ate) {
    std::vector<OrdemRateio> ordens;
    for (const db::Row& linha : db::Statement(conexao_, SqlOrdens).fetchAll(transacao_, {de, ate})) {
        OrdemRateio ordem;
        ordem.ORDPG = linha["ORDPG"].asInteger();
        ordem.ORDPGSEQ = InteiroOuNulo(linha["ORDPGSEQ"]);
        // DTPAG is read with no NULL check; the query's range filter leaves no NULL date.
        ordem.DTPAG = linha["DTPAG"].asDate();
        ordem.ANULA = linha["ANULA"].asMoney();
        ordens.push_back(ordem);
    }
    return ordens;
}

PorOrdem<ParcelaRateio> BancoDoRateio::Parcelas(Date de, Date ate) {
    PorOrdem<ParcelaRateio> parcelas;
    for (const db::Row& linha : db::Statement(conexao_, SqlParcelas).fetchAll(transacao_, {de, ate})) {
        ParcelaRateio parcela;
        parcela.ORDPG = linha["ORDPG"].asInteger();
        parcela.PKEMP = linha["PKEMP"].asInteger();
        parcela.NEMPG = InteiroOuNulo(linha["NEMPG"]);
        parcela.NUMSUB = linha["NUMSUB"].asInteger();
        parcela.DESCO = linha["DESCO"].asMoney();
        parcela.ANULA = linha["ANULA"].asMoney();
        parcela.VADEM = linha["VADEM"].asMoney();
        parcela.EMPRESA = InteiroOuNulo(linha["EMPRESA"]);
        // operator[] creates an order's group on first sight; the rows arrive sorted, so each
        // group stays in PKEMP, NUMSUB order.
        parcelas[parcela.ORDPG].push_back(parcela);
    }
    return parcelas;
}

PorOrdem<ChequeRateio> BancoDoRateio::Cheques(Date de, Date ate) {
    PorOrdem<ChequeRateio> cheques;
    for (const db::Row& linha : db::Statement(conexao_, SqlCheques).fetchAll(transacao_, {de, ate})) {
        ChequeRateio cheque;
        cheque.CHEQORD = linha["CHEQORD"].asInteger();
        cheque.ORDPG = linha["ORDPG"].asInteger();
        cheque.CONTA = TextoOuNulo(linha["CONTA"]);
        cheque.CONTAD = InteiroOuNulo(linha["CONTAD"]);
        cheque.CHEQN = TextoOuNulo(linha["CHEQN"]);
        cheque.DTLAN = linha["DTLAN"].asDate();
        cheque.TIPODOCFINAN = linha["TIPODOCFINAN"].asText();
        cheque.VALOR = linha["VALOR"].asMoney();
        // Grouped like the parcels; each group keeps the CHEQORD order of the query.
        cheques[cheque.ORDPG].push_back(std::move(cheque));
    }
    return cheques;
}

std::vector<DevolucaoRateio> BancoDoRateio::Devolucoes(Date de, Date ate) {
    std::vector<DevolucaoRateio> devolucoes;
    for (const db::Row& linha : db::Statement(conexao_, SqlDevolucoes).fetchAll(transacao_, {de, ate})) {
        DevolucaoRateio devolucao;
        devolucao.PKEMP = linha["PKEMP"].asInteger();
        devolucao.NEMPG = InteiroOuNulo(linha["NEMPG"]);
        devolucao.CONTA = TextoOuNulo(linha["CONTA"]);
        devolucao.CONTAD = InteiroOuNulo(linha["CONTAD"]);
        devolucao.VALOR = linha["VALOR"].asMoney();
        devolucao.DTLAN = linha["DTLAN"].asDate();
        devolucao.EMPRESA = InteiroOuNulo(linha["EMPRESA"]);
        devolucoes.push_back(std::move(devolucao));
    }
    return devolucoes;
}

void BancoDoRateio::ExcluirPeriodo(Date de, Date ate) {
    // Called by Ratear after all the period's reads and before any insert, so it never deletes the
    // rebuilt rows.
    db::Statement(conexao_, SqlExcluirPeriodo).execute(transacao_, {de, ate});
}

void BancoDoRateio::Gravar(const LinhaRateio& linha) {
    // This list must follow SqlInsercao's placeholders one for one: optional fields go through
    // ParametroOuNulo and the kind through TipoOuNulo.
    insercao_.execute(transacao_, {linha.ITEM, linha.ORDPG, ParametroOuNulo(linha.ORDPGSEQ), linha.PKEMP,
                       ParametroOuNulo(linha.NEMPG), linha.NUMSUB, linha.DESCO, linha.ANULA, linha.VALOR,
                       ParametroOuNulo(linha.CONTA), ParametroOuNulo(linha.CONTAD), ParametroOuNulo(linha.CHEQN),
                       linha.DTLAN, ParametroOuNulo(linha.EMPRESA), linha.CHEQORDR, TipoOuNulo(linha.TIPODOCFINAN),
                       ParametroOuNulo(linha.FICHAREC)});
}

Money BancoDoRateio::ValorCancelado(const ParcelaRateio& parcela, Date dataPagamento) {
    // Bound in the placeholder order PKEMP, payment date, NUMSUB, reusing the statement prepared
    // in the constructor.
    const auto linha = valorCancelado_.executeReturning(transacao_, {parcela.PKEMP, dataPagamento, parcela.NUMSUB});
    return linha ? linha->at(0).asMoney() : Money();
}

std::vector<DescontoRateio> BancoDoRateio::Descontos(const ParcelaRateio& parcela) {
    std::vector<DescontoRateio> descontos;
    // Reuses the prepared statement, since this runs once for every parcel with a non-zero DESCO.
    for (const db::Row& linha : descontos_.fetchAll(transacao_, {parcela.PKEMP, parcela.NUMSUB})) {
        DescontoRateio desconto;
        desconto.FICHA = InteiroOuNulo(linha["FICHA"]);
        desconto.VALOR = linha["VALOR"].asMoney();
        desconto.CONTA = TextoOuNulo(linha["CONTA"]);
        desconto.CONTAD = InteiroOuNulo(linha["CONTAD"]);
        descontos.push_back(std::move(desconto));
    }
    return descontos;
}

} // namespace tce
