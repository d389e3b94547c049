#pragma once
#include <map>
#include <string>
#include <vector>

#include "db/Attachment.h"
#include "db/Statement.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "support/TestDatabase.h"

namespace tce::test {

// A product database that three execution months (01, 02, 03) of two entities (1, 2) were
// incorporated into, with rows entered by hand beside them.
//
// Every marked table holds, per entity e and month m, one row marked (e, m) whose key is e*10 + m
// (11 ... 23), and one row entered by hand (NULL markers) with the key 99. Links between them:
// - ORDCRE 98 and RECEIT 98 are entered by hand but tied to month 2 of entity 1 (ORDPG 12, FICHA
//   12);
// - DESPES 13, 99 point to DESPES 12 (PKEMPA), DESPES 21 points to DESPES 11;
// - EXTRA 21, 99 are bound to TIPO_EXTRA 12, EXTRA 23 to TIPO_EXTRA 22;
// - every ORDPAG row is closed (COMP 'S').
struct TabelaSemeada {
    const char* tabela;
    const char* chave;
};

inline const std::vector<TabelaSemeada>& TabelasSemeadas() {
    static const std::vector<TabelaSemeada> tabelas = {
        {"DESPES", "PKEMP"},     {"VIEWLIQ", "PKEMP"},  {"DESSUB", "PKEMP"},  {"ORDPAG", "ORDPG"},
        {"DESCSUB", "PKEMP"},    {"SUBORD", "ORDPG"},   {"CHEQORD", "CHEQORD"}, {"RECDIS", "FICHA"},
        {"RECEIT", "NLANC"},     {"ORDCRE", "ORDCRE"},  {"DESDIS", "FICHA"},  {"EXTRA", "EXTRA"},
        {"TIPO_EXTRA", "CODIGO"}, {"TRANSFERENCIA", "NTRANSF"}};
    return tabelas;
}

// The year schema with the marker columns and their indexes already added.
inline TestDatabase BaseAnoComMarcadores() {
    std::string script = schemaScript("tavo_year.sql");
    for (std::string_view tabela : TabelasMarcadas)
        script += "\nALTER TABLE " + std::string(tabela) + " ADD MES_INCORP VARCHAR(2);\nALTER TABLE " +
                  std::string(tabela) + " ADD EMPRESA_INCORP INTEGER;\nCREATE INDEX IX_" + std::string(tabela) +
                  "_INCORP ON " + std::string(tabela) + " (EMPRESA_INCORP, MES_INCORP);\n";
    return TestDatabase::fromScript(script);
}

inline void SemearMesesIncorporados(db::Attachment& conexao) {
    auto inserir = [&](const TabelaSemeada& t, int chave, const db::Value& entidade, const db::Value& mes) {
        const std::string tabela = t.tabela;
        std::string colunas = std::string(t.chave) + ", EMPRESA_INCORP, MES_INCORP";
        std::string valores = "?, ?, ?";
        if (tabela == "VIEWLIQ" || tabela == "DESSUB") {
            colunas += ", NUMSUB";
            valores += ", 1";
        }
        if (tabela == "ORDPAG") {
            colunas += ", COMP";
            valores += ", 'S'";
        }
        conexao.execute("INSERT INTO " + tabela + " (" + colunas + ") VALUES (" + valores + ")",
                        {chave, entidade, mes});
    };
    for (const auto& t : TabelasSemeadas()) {
        for (int entidade : {1, 2})
            for (int mes : {1, 2, 3})
                inserir(t, entidade * 10 + mes, entidade, "0" + std::to_string(mes));
        inserir(t, 99, db::Value::null(), db::Value::null());
    }
    conexao.execute("INSERT INTO ORDCRE (ORDCRE, ORDPG) VALUES (98, 12)");
    conexao.execute("INSERT INTO RECEIT (NLANC, FICHA) VALUES (98, 12)");
    conexao.execute("UPDATE DESPES SET PKEMPA = 12 WHERE PKEMP IN (13, 99)");
    conexao.execute("UPDATE DESPES SET PKEMPA = 11 WHERE PKEMP = 21");
    conexao.execute("UPDATE EXTRA SET COD_TIPOEXTRA = 12 WHERE EXTRA IN (21, 99)");
    conexao.execute("UPDATE EXTRA SET COD_TIPOEXTRA = 22 WHERE EXTRA = 23");
}

// The keys of a table, in order.
inline std::vector<int> ChavesDe(db::Attachment& conexao, const TabelaSemeada& t) {
    std::vector<int> chaves;
    for (const auto& linha : db::Statement(conexao, std::string("SELECT ") + t.chave + " FROM " + t.tabela +
                                                        " ORDER BY 1")
                                 .fetchAll())
        chaves.push_back(static_cast<int>(linha.at(0).asInteger()));
    return chaves;
}

// Every row of every seeded table as text, to compare a database with itself before and after.
inline std::map<std::string, std::vector<std::string>> RetratoDasTabelas(db::Attachment& conexao) {
    std::map<std::string, std::vector<std::string>> retrato;
    for (const auto& t : TabelasSemeadas()) {
        for (const auto& linha :
             db::Statement(conexao, std::string("SELECT * FROM ") + t.tabela + " ORDER BY " + t.chave).fetchAll()) {
            std::string texto;
            for (const auto& valor : linha.values())
                texto += (valor.isNull() ? std::string("<null>") : valor.asText()) + "|";
            retrato[t.tabela].push_back(texto);
        }
    }
    return retrato;
}

} // namespace tce::test
