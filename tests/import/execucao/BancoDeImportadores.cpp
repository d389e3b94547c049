/*
 * Seeds a year database with May's incorporated rows and drives June's lines through the execution
 * importers the way the driver does. The constructor starts the environment with May's script,
 * prepares the queries with the adjusted generators, opens June's look-up sets, and then sets the
 * entity's CNPJ on the run. Both importar and linha tell the sets about the keys the lines name
 * before dispatching them. despachar prepares each line, finds its record type and calls that
 * type's importer with a fresh Importacao built over the shared members. linhas and
 * linhasDoEmpenho read rows back in the same transaction as "|"-joined text.
 */
#include "import/execucao/BancoDeImportadores.h"

#include "common/TrimText.h"
#include "db/Query.h"
#include "engine/preparacao/Geradores.h"
#include "import/execucao/LayoutExecucao.h"
#include "import/execucao/registro/Registro.h"
#include "support/ConjuntosDoMes.h"

namespace tce::test {

namespace {

constexpr int Entidade = 1;
// Entity 1 and month 6 go into every preparation and every Importacao; linhas matches them by
// filtering on entity 1 and "06".
constexpr int Junho = 6;

// May's rows: commitments, liquidations and parcels that an earlier run incorporated, and rows of
// DESPES that no search may find.
std::string ScriptDeMaio(int ano) {
    const std::string a = std::to_string(ano);
    const std::string dia10 = "'" + a + "-05-10'";
    // Fills the five source columns FRC, VINGRUPO, FRG, FRI and VINCODIGO, in that order.
    const std::string fonte100 = "'01', '000', '00', '0', '000'";
    const std::string despes =
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, REFORCO, CODIF, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, DESDOBRO, PRODU, CODLO_ANT, FRC, VINGRUPO, FRG, FRI, VINCODIGO, VADEM, EMPRESA_INCORP, MES_INCORP) "
        "VALUES ";
    std::string script;
    // Each row is its own INSERT ending in ";\n". 510 and 511 come first, so 500 is not the first
    // row stored. 501 has NULL markers.
    for (const std::string& valores : {
             "(510, NULL, 7, 1902, " + dia10 + ", 'EX', NULL, 2, NULL, NULL, NULL, NULL, NULL, NULL, '020201', " +
                 fonte100 + ", 300, 1, '05')",
             "(511, NULL, 7, 1901, " + dia10 + ", 'EX', NULL, 2, NULL, NULL, NULL, NULL, NULL, NULL, '020201', " +
                 fonte100 + ", 200, 1, '05')",
             "(500, NULL, 7, 1001, " + dia10 + ", 'OR', NULL, 2, '3', '1', '90', '11', '01', 'Empenho de maio', "
                 "NULL, " + fonte100 + ", 1000, 1, '05')",
             "(501, NULL, 9, 1001, " + dia10 + ", 'OR', NULL, 2, '3', '1', '90', '11', '01', 'Digitado', NULL, " +
                 fonte100 + ", 100, NULL, NULL)",
             "(502, 500, 10, 1001, " + dia10 + ", 'OR', 'S', 2, '3', '1', '90', '11', '01', 'Reforço', NULL, " +
                 fonte100 + ", 50, 1, '05')",
             "(503, 500, 11, 1001, " + dia10 + ", 'AN', NULL, 2, '3', '1', '90', '11', '01', 'Anulação', NULL, " +
                 fonte100 + ", 5, 1, '05')",
         })
        script += despes + valores + ";\n";
    const std::string viewliq = "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, LIQSEQ_ORDCRONOL, DATAE, VENCI, VADEM, "
                                "SUBEMPENHADO, EMPRESA_INCORP, MES_INCORP) VALUES ";
    script += viewliq + "(500, 1, '007', '" + a + "-05-20', '" + a + "-05-20', 400, 400, 1, '05');\n";
    script += viewliq + "(500, 2, '8', '" + a + "-05-21', '" + a + "-05-21', 100, 100, 1, '05');\n";
    const std::string dessub = "INSERT INTO DESSUB (PKEMP, NUMSUB, PARCELA, NUMLIQ, NUMLIQ_TCE, DATAE, VENCI, VADEM, "
                               "ANULA, EMPRESA_INCORP, MES_INCORP) VALUES ";
    script += dessub + "(500, 1, 1, 1, '007', '" + a + "-05-22', '" + a + "-05-22', -50, -50, 1, '05');\n";
    // Parcel 1 carries ANULA -50 and parcel 3 has ANULA NULL, so the highest DESSUB NUMSUB (3) is
    // above VIEWLIQ's (2).
    script += dessub + "(500, 3, 3, 1, '007', '" + a + "-05-20', '" + a + "-05-20', 400, NULL, 1, '05');\n";
    // A liquidation number that is no whole number reads as no number at all.
    script += viewliq + "(511, 1, 'L-1', '" + a + "-05-23', '" + a + "-05-23', 200, 200, 1, '05');\n";
    script += dessub + "(511, 1, 1, 1, 'L-1', '" + a + "-05-23', '" + a + "-05-23', 200, NULL, 1, '05');\n";
    return script;
}

// NULL becomes "-". Money uses its own toString. Any other value is read as text.
std::string Texto(const db::Value& valor) {
    if (valor.isNull())
        return "-";
    if (valor.isMoney())
        return valor.asMoney().toString();
    return valor.asText();
}

// Each row of the select as its values joined by "|".
std::vector<std::string> Resumos(db::Attachment& conexao, db::Transaction& transacao, const std::string& sql,
                                 const db::Params& parametros) {
    db::Query consulta(conexao);
    consulta.open(transacao, sql, parametros);
    std::vector<std::string> resultado;
    for (consulta.first(); !consulta.eof(); consulta.next()) {
        std::string texto;
        const db::Row& linha = consulta.currentRow();
        for (std::size_t i = 0; i < linha.size(); ++i)
            texto += (i == 0 ? "" : "|") + Texto(linha.at(i));
        resultado.push_back(texto);
    }
    return resultado;
}

// DESPES is ordered by PKEMP alone; any other table name is ordered by PKEMP and NUMSUB.
std::string OrdemDaChave(std::string_view tabela) { return tabela == "DESPES" ? "PKEMP" : "PKEMP, NUMSUB"; }

} // namespace

// With ddmm "1005" and ano 2019 this gives "10/05/2019".
std::string DataNoAno(std::string_view ddmm, int ano) {
    return std::string(ddmm.substr(0, 2)) + "/" + std::string(ddmm.substr(2, 2)) + "/" + std::to_string(ano);
}

// With ddmm "1005" and ano 2019 this gives "10052019".
std::string DataDoArquivo(std::string_view ddmm, int ano) { return std::string(ddmm) + std::to_string(ano); }

BancoDeImportadores::BancoDeImportadores(int ano)
    : ambiente(ano, AmbienteExecucao::Marcadores::NoTemplate, ScriptDeMaio(ano)), ano_(ano) {
    // consultas needs ambiente.dm and run, which are built before the body runs. The queries are
    // prepared, and the sets opened, in the same transaction the importers later use.
    consultas = std::make_unique<execucao::ConsultasExecucao>(ambiente.dm, run);
    consultas->preparaQuerys(conexao(), transacao, Entidade, Junho, AjustaGeradores(conexao(), transacao, ano));
    AbrirConjuntosDoMes(conjuntos, conexao(), transacao, Entidade, ano, Junho);
    // With this CNPJ, the creditor look-up counts creditor 1 as the entity's own.
    run.cnpjEntidadeIncorporacao = CnpjEntidade;
}

BancoDeImportadores::~BancoDeImportadores() = default;

execucao::Importacao BancoDeImportadores::imp() {
    // A new Importacao is built on every call. Texts sent to LOG land in dm's list, which log()
    // returns.
    return {[this](const std::string& texto) { ambiente.dm.LOG(texto); },
            conexao(), transacao, run, ctx, *consultas, conjuntos, credores, Entidade, *Mes::DoNumero(Junho), ano_};
}

void BancoDeImportadores::importar(std::string_view arquivo, const std::vector<std::string>& linhas) {
    using execucao::Salvamento;
    // The context is cleared once per file, not per line, so a record can see what an earlier line
    // of the same file left. linha() never clears it.
    ctx.LimpaCampos();
    const CsvMessageSink aviso = [&](const std::string& texto) { ambiente.dm.DispararMsg(texto, TipoIconeMsg::Error); };
    // Creditor records are indexed before any line runs, so an EMP line can find a creditor record
    // that appears later in the file.
    if (arquivo == "EMP.CSV")
        credores.carregaEMP_Aux(linhas, aviso);
    NomearChavesDasLinhas(conjuntos, arquivo, linhas, ano_);
    for (const auto& texto : linhas)
        despachar(arquivo, texto);
    // The auxiliary registers are saved before the file's group. GrupoDeSalvamento picks the group
    // by file and year.
    consultas->salvaTabelasAuxiliares();
    for (Salvamento s : execucao::GrupoDeSalvamento(arquivo, ano_)) {
        switch (s) {
        case Salvamento::Despes: consultas->salvaDespes(); break;
        case Salvamento::Liq: consultas->salvaLiq(); break;
        case Salvamento::Dessub: consultas->salvaDessub(); break;
        case Salvamento::Pagamentos: consultas->salvaPagamentos(); break;
        case Salvamento::TransfBancaria: consultas->salvaTransfBancaria(); break;
        case Salvamento::Receita: consultas->salvaReceita(); break;
        }
    }
}

void BancoDeImportadores::linha(std::string_view arquivo, std::string_view texto) {
    NomearChavesDasLinhas(conjuntos, arquivo, {std::string(texto)}, ano_);
    despachar(arquivo, texto);
}

void BancoDeImportadores::despachar(std::string_view arquivo, std::string_view texto) {
    std::string preparada(texto);
    // ";" is appended before the trim, so "11;x; " becomes "11;x; ;" and keeps its blank last
    // field.
    if (preparada.empty() || preparada.back() != ';')
        preparada += ';';
    preparada = trimText(preparada);
    if (preparada.empty())
        return;
    // The type is the exact text before the first ";". "10 ;" stays "10 " and matches no type, so
    // the line is dropped without a message.
    const auto* tipo = TipoDoRegistro(arquivo, preparada.substr(0, preparada.find(';')));
    if (tipo == nullptr)
        return;
    const CsvMessageSink aviso = [&](const std::string& msg) { ambiente.dm.DispararMsg(msg, TipoIconeMsg::Error); };
    // The column count depends on the year, and each missing column is reported through aviso. A
    // type without an importer is still parsed here, so those messages still appear.
    const execucao::Registro registro(preparada, tipo->colunas(ano_), aviso);
    if (tipo->importador != nullptr) {
        execucao::Importacao i = imp();
        tipo->importador(i, registro);
    }
}

std::vector<std::string> BancoDeImportadores::linhas(std::string_view tabela, std::string_view colunas) {
    // Only rows carrying the run's markers are returned, so May's seed rows are left out.
    return Resumos(conexao(), transacao,
                   "SELECT " + std::string(colunas) + " FROM " + std::string(tabela) +
                       " WHERE EMPRESA_INCORP = ? AND MES_INCORP = ? ORDER BY " + OrdemDaChave(tabela),
                   {Entidade, "06"});
}

std::vector<std::string> BancoDeImportadores::linhasDoEmpenho(std::string_view tabela, std::string_view colunas,
                                                               int pkemp) {
    // There is no marker filter, so May's seed rows for the same PKEMP are returned along with
    // June's.
    return Resumos(conexao(), transacao,
                   "SELECT " + std::string(colunas) + " FROM " + std::string(tabela) + " WHERE PKEMP = ? ORDER BY " +
                       OrdemDaChave(tabela),
                   {pkemp});
}

} // namespace tce::test

namespace tce::test {

// Every field is followed by ";". Padding continues while the count is at most colunas: {"10","a"}
// with colunas 4 gives "10;a;;;;", which holds columns 0 to 4 and a final ";". colunas 0 adds
// nothing once a field is given.
std::string LinhaRegistro(std::initializer_list<std::string_view> campos, int colunas) {
    std::string linha;
    int quantos = 0;
    for (std::string_view campo : campos) {
        linha += campo;
        linha += ';';
        ++quantos;
    }
    for (; quantos <= colunas; ++quantos)
        linha += ';';
    return linha;
}

} // namespace tce::test
