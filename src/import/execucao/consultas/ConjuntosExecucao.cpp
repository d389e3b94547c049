#include "import/execucao/consultas/ConjuntosExecucao.h"

#include <algorithm>
#include <string>

#include "db/Attachment.h"
#include "db/Statement.h"
#include "engine/consultas/LeituraPorLista.h"

namespace tce::execucao {

namespace {

// The unit, organ, power and source of a commitment: its budget line's, or for a line of earlier
// years' commitments (BALCO 3211...) the commitment's own (CODLO_ANT and FRC ... VINCODIGO).
// `sufixo` follows the names of the five source columns.
std::string UnidadeEFonteDoEmpenho(const std::string& sufixo) {
    auto coluna = [](const char* doEmpenho, const char* daFicha, const std::string& nome) {
        return std::string("CASE WHEN B.BALCO LIKE '3211%' THEN ") + doEmpenho + " ELSE " + daFicha + " END AS " +
               nome;
    };
    return coluna("SUBSTRING(A.CODLO_ANT FROM 1 FOR 2)", "B.PODER", "PODER") + ", " +
           coluna("SUBSTRING(A.CODLO_ANT FROM 3 FOR 2)", "B.ORGAO", "ORGAO") + ", " +
           coluna("SUBSTRING(A.CODLO_ANT FROM 5 FOR 2)", "B.UNIDADE", "UNIDADE") + ", " +
           coluna("A.FRC", "B.FONCODIGO", "FONCODIGO" + sufixo) + ", " +
           coluna("A.VINGRUPO", "B.VINGRUPO", "VINGRUPO" + sufixo) + ", " +
           coluna("A.FRG", "B.FONGRUPO", "FONGRUPO" + sufixo) + ", " +
           coluna("A.FRI", "B.FONINDUSO", "FONINDUSO" + sufixo) + ", " +
           coluna("A.VINCODIGO", "B.VINCODIGO", "VINCODIGO" + sufixo);
}

// The highest NUMSUB already used for the commitment A.PKEMP in VIEWLIQ and in DESSUB.
const char* const MaioresNumsub = "(SELECT COALESCE(MAX(Z.NUMSUB), 0) FROM VIEWLIQ Z WHERE Z.PKEMP = A.PKEMP) AS NUMSUB_VIEWLIQ, "
                                  "(SELECT COALESCE(MAX(Z.NUMSUB), 0) FROM DESSUB Z WHERE Z.PKEMP = A.PKEMP) AS NUMSUB_DESSUB ";

// Budget lines of the year, and the lines of earlier years' commitments.
const char* const FichaOrcamentariaOuRestos = "(B.EXTRA = 'N' OR (B.EXTRA = 'S' AND B.BALCO LIKE '3211%'))";

// Every set is ordered by its table's key, so where rows tie on a searched key the search gives
// the row with the lowest key. The commitments, liquidations and parcels are read a few keys at a
// time: their order is an expression of the key ("+ 0"), so that the server sorts the few rows it
// found through the commitment number's index instead of walking the whole key index in order.

std::string SqlFichas() { return "SELECT * FROM DESDIS WHERE EMPRESA = ? ORDER BY FICHA"; }

std::string SqlEmpenhos(bool layout2019) {
    return "SELECT A.*, " + UnidadeEFonteDoEmpenho("_") + ", " +
           (layout2019 ? "COALESCE(B.RPROC, 'X') AS RPROC, " : "") + MaioresNumsub +
           "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE " + FichaOrcamentariaOuRestos +
           " AND A.TPEM <> 'AN' AND A.VADEM > 0 AND COALESCE(A.REFORCO, '') <> 'S' AND A.EMPRESA_INCORP = ? "
           "ORDER BY A.PKEMP + 0";
}

// A liquidation number kept as text (LIQSEQ_ORDCRONOL, NUMLIQ_TCE) as its integer value in the
// column `nome`, NULL when the text is no whole number: liquidation numbers are searched by value,
// so "007" is found by 7.
std::string NumeroDaLiquidacao(const std::string& coluna, const std::string& nome) {
    return "CASE WHEN TRIM(" + coluna + ") SIMILAR TO '[0-9]{1,18}' THEN CAST(TRIM(" + coluna +
           ") AS BIGINT) END AS " + nome;
}

std::string SqlLiquidacoes() {
    return "SELECT V.*, " + NumeroDaLiquidacao("V.LIQSEQ_ORDCRONOL", "LIQSEQ_NUMERO") +
           ", A.NEMPG, A.DATAE AS DATAE_EMPENHO, B.EMPRESA, " + UnidadeEFonteDoEmpenho("") + ", " + MaioresNumsub +
           "FROM VIEWLIQ V INNER JOIN DESPES A ON A.PKEMP = V.PKEMP INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE " +
           FichaOrcamentariaOuRestos + " AND A.TPEM <> 'AN' AND V.VADEM > 0 AND B.EMPRESA = ? "
           "ORDER BY V.PKEMP + 0, V.NUMSUB";
}

std::string SqlParcelas() {
    return "SELECT CASE WHEN DS.VADEM < 0 THEN 'AN' ELSE '' END AS TIPOPARCELA, DS.*, " +
           NumeroDaLiquidacao("DS.NUMLIQ_TCE", "NUMLIQ_NUMERO") + ", B.BALCO, A.NEMPG, "
           "A.DATAE AS DATAE_EMPENHO, V.DATAE AS DATAE_LIQ, B.EMPRESA, V.NUMSUB AS NUMSUB_LIQ, " +
           UnidadeEFonteDoEmpenho("") +
           " FROM DESSUB DS INNER JOIN VIEWLIQ V ON V.PKEMP = DS.PKEMP AND V.NUMSUB = DS.NUMLIQ "
           "INNER JOIN DESPES A ON A.PKEMP = V.PKEMP INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE " +
           FichaOrcamentariaOuRestos + " AND A.TPEM <> 'AN' AND B.EMPRESA = ? ORDER BY DS.PKEMP + 0, DS.NUMSUB";
}

// The commitments of some numbers that stood before the run (of every entity: the sets keep the
// entity's); the run's own (its markers) have no earlier liquidation or parcel.
const std::string SqlEmpenhosDosNumeros =
    "SELECT A.PKEMP FROM DESPES A WHERE NOT (A.EMPRESA_INCORP IS NOT DISTINCT FROM ? AND "
    "A.MES_INCORP IS NOT DISTINCT FROM ?) AND A.NEMPG IN ";

const char* const SqlCredores = "SELECT CODIF, AUDESP_NUMERO FROM DESFOR ORDER BY CODIF";

const char* const SqlTiposDocumento = "SELECT * FROM TIPO_DOC_FINANCEIRO ORDER BY CODIGO";

const char* const SqlContasBancarias =
    "SELECT CASE WHEN B.BALCO LIKE '3111%' THEN 'CX' ELSE 'CM' END AS TIPO_CONTA, "
    "COALESCE(NULLIF(B.CODIGO_TCE, ''), NULLIF(B.CONTA_XML, ''), "
    "CASE WHEN POSITION('-', B.CONTA) > 1 THEN SUBSTRING(B.CONTA FROM 1 FOR (POSITION('-', B.CONTA) - 1)) "
    "ELSE B.CONTA END) AS CONTA_TCE, "
    "A.BALCO_TAVO, B.*, A.CONTAD, "
    "A.FONCODIGO AS FONCODIGOD, A.VINGRUPO AS VINGRUPOD, A.FONGRUPO AS FONGRUPOD, A.FONINDUSO AS FONINDUSOD, "
    "A.VINCODIGO AS VINCODIGOD "
    "FROM DESCON_DETALHE A INNER JOIN DESCON B ON B.CONTA = A.CONTA WHERE B.EMPRESA = ? ORDER BY A.CONTAD";

const char* const SqlOrdensPagas =
    "SELECT DISTINCT CASE WHEN F.EXTRA = 'N' THEN 'OR' WHEN (F.EXTRA = 'S') AND (F.BALCO NOT LIKE '3211%') THEN 'EX' "
    "END AS TIPO, A.*, D.NUMLIQ, C.CONTA, C.CONTAD, B.PKEMP, B.NUMSUB, "
    "(SELECT COALESCE(MAX(Z.NUMSUB), 0) AS MAX_NUMSUB_DESSUB FROM DESSUB Z WHERE Z.PKEMP = D.PKEMP) "
    "FROM ORDPAG A INNER JOIN SUBORD B ON B.ORDPG = A.ORDPG INNER JOIN CHEQORD C ON C.ORDPG = A.ORDPG "
    "INNER JOIN DESSUB D ON D.PKEMP = B.PKEMP AND D.NUMSUB = B.NUMSUB INNER JOIN DESPES E ON E.PKEMP = D.PKEMP "
    "INNER JOIN DESDIS F ON F.FICHA = E.FICHA WHERE A.EMPRESA = ? AND A.VALOR > 0 "
    "ORDER BY A.ORDPG, B.PKEMP, B.NUMSUB, C.CONTA, C.CONTAD";

// A deduction's revenue ficha is the ficha of the deducted revenue code within the entity of the
// deduction's own ficha (the lowest one, should the entity hold two).
const char* const SqlFichasReceita =
    "SELECT DISTINCT A.FICHA, '2' AS DEDUCAO, '' AS FICHADEDUZ, '' AS IDDEDUCAO, "
    "SUBSTRING(REPLACE(B.CODRE_ORIGEM, '.', '') FROM 1 FOR 8) CODRE, "
    "A.FONCODIGO, A.VINGRUPO, A.FONINDUSO, A.FONGRUPO, A.VINCODIGO "
    "FROM RECDIS A INNER JOIN RECTAB B ON B.CODRE = A.CODRE "
    "WHERE A.EXTRA = 'N' AND A.CODRE NOT LIKE '9%' AND A.EMPRESA = ? "
    "UNION "
    "SELECT DISTINCT "
    "(SELECT FIRST 1 Z.FICHA FROM RECDIS Z WHERE Z.CODRE = A.CODRE_REF AND Z.EMPRESA = B.EMPRESA ORDER BY Z.FICHA) "
    "AS FICHA, '1' AS DEDUCAO, A.FICHA AS FICHADEDUZ, "
    "SUBSTRING(A.CODRE_REF FROM 1 FOR 2) AS IDDEDUCAO, SUBSTRING(REPLACE(C.CODRE_ORIGEM, '.', '') FROM 1 FOR 8) CODRE, "
    "B.FONCODIGO, B.VINGRUPO, B.FONINDUSO, B.FONGRUPO, B.VINCODIGO "
    "FROM RECORC_DEDUCOES A "
    "LEFT JOIN RECDIS B ON B.FICHA = A.FICHA "
    "LEFT JOIN RECTAB C ON C.CODRE = B.CODRE "
    "WHERE B.EMPRESA = ? "
    "ORDER BY 4, 1, 3";

const char* const SqlConvenios = "SELECT A.CONVENIO, A.NUMCONV, A.DTASSI FROM CADCONV A ORDER BY A.CONVENIO";

const char* const InsereCredorProvisorio =
    "INSERT INTO DESFOR (CODIF, NOME) VALUES (0, 'SEM FORNECEDOR - ACERTAR MANUALMENTE')";

std::unique_ptr<ConjuntoConsulta> NaTransacao(db::Attachment& conexao, db::Transaction& transacao, std::string sql,
                                        db::Params parametros = {}) {
    auto conjunto = std::make_unique<ConjuntoConsulta>(conexao, std::move(sql), std::move(parametros));
    conjunto->lerPor(&transacao);
    return conjunto;
}

std::unique_ptr<ConjuntoConsulta> Abre(db::Attachment& conexao, db::Transaction& transacao, std::string sql,
                                       db::Params parametros) {
    auto conjunto = NaTransacao(conexao, transacao, std::move(sql), std::move(parametros));
    conjunto->ler();
    return conjunto;
}

bool TemCredorProvisorio(const ConjuntoConsulta& credores) {
    const auto& linhas = credores.linhas();
    return std::any_of(linhas.begin(), linhas.end(), [](const db::Row& linha) {
        return !linha["CODIF"].isNull() && linha["CODIF"].asInteger() == 0;
    });
}

} // namespace

ConjuntosExecucao::ConjuntosExecucao() = default;

ConjuntosExecucao::~ConjuntosExecucao() = default;

void ConjuntosExecucao::AbrirParaExecucao(db::Attachment& conexao, db::Transaction& transacao, int entidade, int ano,
                                          const std::string& mes) {
    abrir(conexao, transacao, entidade, ano);
    // Every search of the commitments, liquidations and parcels names the commitment's number
    // (or, for a liquidation searched by its key, compares the number afterwards).
    auto restringir = [&](ConjuntoConsulta& conjunto, std::vector<std::string> aliases, const char* coluna) {
        conjunto.crescerComAExecucao(std::move(aliases), entidade, mes);
        conjunto.restringirAChaves(coluna);
        conjunto.ler();
    };
    restringir(*qLocaliza2, {"A"}, "A.NEMPG");
    // The liquidations and parcels by their commitment's key (PKEMP), which leads their tables'
    // keys: the server reads them through those, whatever it knows of the commitment number.
    restringir(*qLocaliza3, {"V"}, "V.PKEMP");
    restringir(*qLocaliza4, {"DS"}, "DS.PKEMP");
    transacao_ = &transacao;
    empenhosDosNumeros_ = std::make_unique<LeituraPorLista>(
        conexao, SqlEmpenhosDosNumeros + LeituraPorLista::Lista(), db::Params{entidade, mes});
    numerosTraduzidos_.clear();
    // A paid order's row is new when its order, its parcel link or its bank document is the run's.
    restringir(*qLocaliza8, {"A", "B", "C"}, "A.ORDPG_TCE");
}

void ConjuntosExecucao::OrdensNomeadas(const std::vector<std::string>& ordpgTce) { qLocaliza8->lerChaves(ordpgTce); }

void ConjuntosExecucao::EmpenhosNomeados(const std::vector<std::string>& nempg) { qLocaliza2->lerChaves(nempg); }

void ConjuntosExecucao::LiquidacoesNomeadas(const std::vector<std::string>& nempg) {
    if (!qLocaliza3->leAnterioresPorChave() && !qLocaliza4->leAnterioresPorChave())
        return; // no earlier liquidation or parcel to read
    std::vector<std::int64_t> pkemps;
    std::vector<std::string> numeros;
    for (const std::string& numero : nempg)
        if (numerosTraduzidos_.insert(numero).second)
            numeros.push_back(numero);
    empenhosDosNumeros_->lerEmLotes(numeros, [&](db::Statement& empenhos, const db::Params& parametros) {
        for (const db::Row& linha : empenhos.fetchAll(transacao_, parametros))
            pkemps.push_back(linha.at(0).asInteger());
    });
    // In key order, so that the rows of one commitment number keep the sets' order.
    std::sort(pkemps.begin(), pkemps.end());
    std::vector<std::string> chaves;
    for (const std::int64_t pkemp : pkemps)
        chaves.push_back(std::to_string(pkemp));
    qLocaliza3->lerChaves(chaves);
    qLocaliza4->lerChaves(chaves);
}

void ConjuntosExecucao::AoRelerDaExecucao(const std::function<void(const std::function<void()>&)>& envolver) {
    ParaCadaConjuntoAberto([&](ConjuntoConsulta& conjunto) { conjunto.aoRelerDaExecucao(envolver); });
}

void ConjuntosExecucao::FimDaExecucao() {
    transacao_ = nullptr;
    ParaCadaConjuntoAberto([](ConjuntoConsulta& conjunto) { conjunto.lerPor(nullptr); });
}

template <class F>
void ConjuntosExecucao::ParaCadaConjuntoAberto(F&& f) {
    for (const auto* conjunto : {&qLocaliza, &qLocaliza2, &qLocaliza3, &qLocaliza4, &qLocaliza5, &qLocaliza6,
                                 &qLocaliza7, &qLocaliza8, &qLocaliza9, &qLocaliza10})
        if (*conjunto)
            f(**conjunto);
}

void ConjuntosExecucao::abrir(db::Attachment& conexao, db::Transaction& transacao, int entidade, int ano) {
    const bool layout2019 = ano >= 2019;
    qLocaliza = Abre(conexao, transacao, SqlFichas(), {entidade});
    qLocaliza2 = NaTransacao(conexao, transacao, SqlEmpenhos(layout2019), {entidade});
    qLocaliza3 = NaTransacao(conexao, transacao, SqlLiquidacoes(), {entidade});
    qLocaliza4 = NaTransacao(conexao, transacao, SqlParcelas(), {entidade});

    qLocaliza5 = NaTransacao(conexao, transacao, SqlCredores);
    qLocaliza5->indice("AUDESP_NUMERO", "AUDESP_NUMERO");
    qLocaliza5->ler();
    if (!TemCredorProvisorio(*qLocaliza5)) {
        conexao.execute(transacao, InsereCredorProvisorio); // kept or undone with the month
        qLocaliza5->ler();
    }

    qLocaliza6 = Abre(conexao, transacao, SqlTiposDocumento, {});
    qLocaliza7 = Abre(conexao, transacao, SqlContasBancarias, {entidade});
    qLocaliza8 = NaTransacao(conexao, transacao, SqlOrdensPagas, {entidade});
    qLocaliza9 = Abre(conexao, transacao, SqlFichasReceita, {entidade, entidade});
    qLocaliza10 = layout2019 ? Abre(conexao, transacao, SqlConvenios, {}) : nullptr;
}

} // namespace tce::execucao
