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

// Every "?" pair of these statements takes the entity, then the month ("01" ... "13").
constexpr std::array<const char*, 18> ComandosDesincorpora = {
    /*  1 */ "UPDATE ORDPAG A SET A.COMP = 'N' WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /*  2 */ "DELETE FROM TRANSFERENCIA A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /*  3 */ "DELETE FROM SUBORD A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /*  4 */ "DELETE FROM CHEQORD A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /*  5 */ "DELETE FROM DESCSUB A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /*  6 */ "DELETE FROM ORDCRE A WHERE A.ORDPG IN (SELECT Z.ORDPG FROM ORDPAG Z "
             "WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?) OR (A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?)",
    /*  7 */ "DELETE FROM ORDPAG A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /*  8 */ "DELETE FROM DESSUB A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /*  9 */ "DELETE FROM VIEWLIQ A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /* 10 */ "UPDATE DESPES A SET A.PKEMPA = NULL WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /* 11 */ "UPDATE DESPES A SET A.PKEMPA = NULL WHERE A.PKEMPA IN (SELECT Z.PKEMP FROM DESPES Z "
             "WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?)",
    /* 12 */ "DELETE FROM DESPES A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /* 13 */ "DELETE FROM RECEIT A WHERE A.FICHA IN (SELECT Z.FICHA FROM RECDIS Z "
             "WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?) OR (A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?)",
    /* 14 */ "DELETE FROM RECDIS A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /* 15 */ "DELETE FROM DESDIS A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /* 16 */ "UPDATE EXTRA A SET A.COD_TIPOEXTRA = NULL WHERE A.COD_TIPOEXTRA IN (SELECT Z.CODIGO FROM TIPO_EXTRA Z "
             "WHERE Z.EMPRESA_INCORP = ? AND Z.MES_INCORP = ?)",
    /* 17 */ "DELETE FROM EXTRA A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
    /* 18 */ "DELETE FROM TIPO_EXTRA A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?",
};

db::Params ParametrosDoComando(std::string_view comando, int entidade, const std::string& mes) {
    const auto pares = std::count(comando.begin(), comando.end(), '?') / 2;
    db::Params parametros;
    for (auto i = 0; i < pares; ++i) {
        parametros.emplace_back(entidade);
        parametros.emplace_back(mes);
    }
    return parametros;
}

} // namespace

// The one place where the undo opens a transaction: the statements take effect together or not
// at all.
void Desincorpora(db::Attachment& conexao, int entidade, int mes) {
    db::Transaction transacao(conexao);
    Desincorpora(conexao, transacao, entidade, mes);
    transacao.commit();
}

void Desincorpora(db::Attachment& conexao, db::Transaction& transacao, int entidade, int mes) {
    const std::string marcador = Mes::DoNumero(mes).value().marcador();
    for (const char* comando : ComandosDesincorpora)
        conexao.execute(transacao, comando, ParametrosDoComando(comando, entidade, marcador));
}

} // namespace tce
