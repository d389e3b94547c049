/*
 * Builds the SQL script that seeds the product database with the rows a generated execution month
 * refers to. sqlSemente appends, in a fixed order, the INSERT statements of each collection of the
 * seed: expense budget lines, creditors, revenue lines, deductions, extra-budgetary kinds and
 * fichas, then agreements. Each helper formats its values through Texto, which quotes text and
 * turns an empty one into NULL, and Valores, which closes every statement with ";" and a line
 * break. The seed's entity number fills every EMPRESA column.
 */
#include "generator/SementeExecucao.h"

#include <initializer_list>
#include <utility>

#include "common/FonteRecurso.h"

namespace tce::test {

namespace {

// An SQL string literal, or NULL for an empty text.
std::string Texto(const std::string& valor) {
    // An empty field of a seed struct writes NULL, never '', into the table.
    if (valor.empty())
        return "NULL";
    std::string literal = "'";
    // Each single quote is doubled, the SQL escape inside a literal: D'AGUA becomes 'D''AGUA'.
    for (char c : valor) {
        literal += c;
        if (c == '\'')
            literal += '\'';
    }
    return literal + "'";
}

// Splits DDMMYYYY into a dotted date literal by position: "15032019" gives '15.03.2019'.
std::string Data(const std::string& ddmmyyyy) {
    return "'" + ddmmyyyy.substr(0, 2) + "." + ddmmyyyy.substr(2, 2) + "." + ddmmyyyy.substr(4, 4) + "'";
}

// Joins values that are already SQL literals with ", " and wraps them as the VALUES list of one
// statement ending in ";\n".
std::string Valores(std::initializer_list<std::string> valores) {
    std::string texto;
    for (const auto& valor : valores) {
        if (!texto.empty())
            texto += ", ";
        texto += valor;
    }
    return "(" + texto + ");\n";
}

// FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO of a three-digit source code (NULL for none).
std::string ColunasFonte(const std::string& fonte) {
    // Five NULLs, to match the five source column names each caller lists before this value.
    if (fonte.empty())
        return "NULL, NULL, NULL, NULL, NULL";
    const FonteRecurso f = splitFonteRecurso(fonte);
    return Texto(f.FONINDUSO) + ", " + Texto(f.FONGRUPO) + ", " + Texto(f.FONCODIGO) + ", " + Texto(f.VINGRUPO) +
           ", " + Texto(f.VINCODIGO);
}

void FichasDespesa(std::string& sql, const SementeExecucao& s) {
    for (const auto& f : s.fichasDespesa) {
        // Only ordinary lines (extra "N") keep ACAO and DESDOBRO; the earlier years' commitment
        // lines ("S") write NULL there, although the struct defaults those two fields to "0000"
        // and "00". The other classification fields are written as given, empty ones as NULL.
        const bool classificada = f.extra == "N";
        auto seClassificada = [&](const std::string& valor) { return Texto(classificada ? valor : std::string()); };
        sql += "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, "
               "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, "
               "EXTRA, BALCO, RPROC) VALUES ";
        sql += Valores({std::to_string(f.ficha), std::to_string(s.entidade), Texto(f.poder), Texto(f.orgao),
                        Texto(f.unidade), Texto(f.funcao), Texto(f.subfuncao), Texto(f.programa), Texto(f.projativ),
                        seClassificada(f.acao), Texto(f.categoria), Texto(f.grupo), Texto(f.modalidade),
                        Texto(f.elemento), seClassificada(f.desdobro), ColunasFonte(f.fonte), Texto(f.extra),
                        Texto(f.balco), Texto(f.rproc)});
    }
}

void Credores(std::string& sql, const SementeExecucao& s) {
    for (const auto& c : s.credores)
        sql += "INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES " +
               Valores({std::to_string(c.codif), Texto(c.nome), Texto(c.documento)});
}

// A revenue line is always an ordinary line here, so EXTRA is the literal 'N' rather than a field.
void FichasReceita(std::string& sql, const SementeExecucao& s) {
    for (const auto& f : s.fichasReceita)
        sql += "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
               "VALUES " +
               Valores({std::to_string(f.ficha), std::to_string(s.entidade), Texto(f.codre), "'N'",
                        ColunasFonte(f.fonte)});
}

void DeducoesReceita(std::string& sql, const SementeExecucao& s) {
    for (const auto& d : s.deducoesReceita) {
        // The deduction's code goes to RECTAB first, its origin the nature, before the RECDIS rows
        // that use that code.
        sql += "INSERT INTO RECTAB (CODRE, CODRE_ORIGEM) VALUES " + Valores({Texto(d.codre), Texto(d.natureza)});
        // Two RECDIS rows per deduction, its own line and the referred line, both under the
        // deduction's source.
        for (const auto& [ficha, codre] : {std::pair{d.ficha, d.codre}, {d.fichaReferida, d.codreReferido}})
            sql += "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, "
                   "VINCODIGO) VALUES " +
                   Valores({std::to_string(ficha), std::to_string(s.entidade), Texto(codre), "'N'",
                            ColunasFonte(d.fonte)});
        // The link pairs the deduction's own ficha with the referred line's code, not with the
        // referred ficha's number.
        sql += "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF) VALUES " +
               Valores({std::to_string(d.ficha), Texto(d.codreReferido)});
    }
}

void Extras(std::string& sql, const SementeExecucao& s) {
    // The one description fills both DESCR_SUBTIPO and DESCR_DESDOBRA.
    for (const auto& t : s.tiposExtra)
        sql += "INSERT INTO TIPO_EXTRA (CODIGO, CODIGO_TCE, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, "
               "DESCR_DESDOBRA) VALUES " +
               Valores({std::to_string(t.codigo), Texto(t.codigoTce), std::to_string(t.codTipo),
                        std::to_string(t.codSubtipo), std::to_string(t.codDesdobra), Texto(t.descricao),
                        Texto(t.descricao)});
    for (const auto& f : s.fichasExtra) {
        sql += "INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, "
               "COD_TIPOEXTRA) VALUES " +
               Valores({std::to_string(f.extra), std::to_string(s.entidade), Texto(f.balco), ColunasFonte(f.fonte),
                        std::to_string(f.tipoExtra)});
        // Each extra-budgetary ficha is written again as a DESDIS line with the same number, EXTRA
        // 'S' and the same BALCO; its classification columns are left out of the column list.
        sql += "INSERT INTO DESDIS (FICHA, EMPRESA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, EXTRA, BALCO) "
               "VALUES " +
               Valores({std::to_string(f.extra), std::to_string(s.entidade), ColunasFonte(f.fonte), "'S'",
                        Texto(f.balco)});
    }
}

void Convenios(std::string& sql, const SementeExecucao& s) {
    for (const auto& c : s.convenios)
        sql += "INSERT INTO CADCONV (CONVENIO, NUMCONV, DTASSI) VALUES " +
               Valores({std::to_string(c.convenio), Texto(c.numero), Data(c.dataAssinatura)});
}

} // namespace

std::string sqlSemente(const SementeExecucao& semente) {
    std::string sql;
    // A capacity hint of about 256 bytes per expense line and creditor plus room for 16 more
    // statements; a longer script still grows the string.
    sql.reserve(256 * (semente.fichasDespesa.size() + semente.credores.size() + 16));
    // Within Extras the TIPO_EXTRA rows come before the EXTRA rows that name them by
    // COD_TIPOEXTRA.
    FichasDespesa(sql, semente);
    Credores(sql, semente);
    FichasReceita(sql, semente);
    DeducoesReceita(sql, semente);
    Extras(sql, semente);
    Convenios(sql, semente);
    return sql;
}

} // namespace tce::test
