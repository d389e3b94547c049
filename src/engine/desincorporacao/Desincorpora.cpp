#include "engine/desincorporacao/Desincorpora.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "db/Attachment.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/Mes.h"

namespace tce {

namespace {

// A statement of the undo, every "?" pair of it taking the entity, then the month ("01" ... "13").
// A statement whose subquery reads the month's rows of another table compares a column that no
// index leads, so the server walks its whole table however few rows the subquery finds. When that
// other table holds none of the month's rows (a month's first run) the subquery is empty: the
// statement then comes to its marker condition alone, found through the marker index, or to
// nothing.
struct ComandoDesincorpora {
    const char* comando;
    // For a statement with such a subquery: a select that returns a row when the table the
    // subquery reads holds rows of the month.
    const char* haLinhasDoMes = nullptr;
    // What the statement comes to when that select returns none (nullptr: nothing to run).
    const char* semLinhasDoMes = nullptr;
};

constexpr std::array<ComandoDesincorpora, 18> ComandosDesincorpora = {{
    /*  1 */ {"UPDATE ORDPAG A SET A.COMP = 'N' WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /*  2 */ {"DELETE FROM TRANSFERENCIA A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /*  3 */ {"DELETE FROM SUBORD A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /*  4 */ {"DELETE FROM CHEQORD A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /*  5 */ {"DELETE FROM DESCSUB A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /*  6 */ {"DELETE FROM ORDCRE A WHERE A.ORDPG IN (SELECT Z.ORDPG FROM ORDPAG Z "
              "WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?) OR (A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?)",
              "SELECT FIRST 1 1 FROM ORDPAG Z WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?",
              "DELETE FROM ORDCRE A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /*  7 */ {"DELETE FROM ORDPAG A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /*  8 */ {"DELETE FROM DESSUB A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /*  9 */ {"DELETE FROM VIEWLIQ A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /* 10 */ {"UPDATE DESPES A SET A.PKEMPA = NULL WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    // A NULL link never matches: the subquery runs only for the rows that hold one.
    /* 11 */ {"UPDATE DESPES A SET A.PKEMPA = NULL WHERE A.PKEMPA IS NOT NULL AND A.PKEMPA IN (SELECT Z.PKEMP "
              "FROM DESPES Z WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?)",
              "SELECT FIRST 1 1 FROM DESPES Z WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?"},
    /* 12 */ {"DELETE FROM DESPES A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /* 13 */ {"DELETE FROM RECEIT A WHERE A.FICHA IN (SELECT Z.FICHA FROM RECDIS Z "
              "WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?) OR (A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?)",
              "SELECT FIRST 1 1 FROM RECDIS Z WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?",
              "DELETE FROM RECEIT A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /* 14 */ {"DELETE FROM RECDIS A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /* 15 */ {"DELETE FROM DESDIS A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /* 16 */ {"UPDATE EXTRA A SET A.COD_TIPOEXTRA = NULL WHERE A.COD_TIPOEXTRA IN (SELECT Z.CODIGO FROM TIPO_EXTRA Z "
              "WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?)",
              "SELECT FIRST 1 1 FROM TIPO_EXTRA Z WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?"},
    /* 17 */ {"DELETE FROM EXTRA A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
    /* 18 */ {"DELETE FROM TIPO_EXTRA A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?"},
}};

db::Params ParametrosDoComando(std::string_view comando, int entidade, const std::string& mes) {
    const auto pares = std::count(comando.begin(), comando.end(), '?') / 2;
    db::Params parametros;
    for (auto i = 0; i < pares; ++i) {
        parametros.emplace_back(entidade);
        parametros.emplace_back(mes);
    }
    return parametros;
}

// The statement as the month's rows stand in `transacao`, or nullptr when it has nothing to do.
const char* ComandoAExecutar(db::Attachment& conexao, db::Transaction& transacao, const ComandoDesincorpora& comando,
                             int entidade, const std::string& marcador) {
    if (!comando.haLinhasDoMes)
        return comando.comando;
    db::Statement haLinhas(conexao, comando.haLinhasDoMes);
    const bool ha = haLinhas.executeReturning(transacao, ParametrosDoComando(comando.haLinhasDoMes, entidade, marcador))
                        .has_value();
    return ha ? comando.comando : comando.semLinhasDoMes;
}

} // namespace

// The one place where the undo opens a transaction: the statements take effect together or not
// at all, and a failed undo leaves no record version of it behind.
void Desincorpora(db::Attachment& conexao, int entidade, int mes,
                  const std::function<void(db::Transaction&)>& registro) {
    db::Transaction transacao(conexao, db::Transaction::Undo::ToStart);
    Desincorpora(conexao, transacao, entidade, mes);
    if (registro)
        registro(transacao);
    transacao.commit();
}

void Desincorpora(db::Attachment& conexao, db::Transaction& transacao, int entidade, int mes) {
    const std::string marcador = Mes::DoNumero(mes).value().marcador();
    for (const ComandoDesincorpora& comando : ComandosDesincorpora) {
        if (const char* sql = ComandoAExecutar(conexao, transacao, comando, entidade, marcador))
            conexao.execute(transacao, sql, ParametrosDoComando(sql, entidade, marcador));
    }
}

} // namespace tce
