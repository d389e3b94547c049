/*
 * Cases of the payment apportionment into RATEIO_PAGAMENTO, with helpers to seed a case and read
 * back the rows written. Each CasoRateio names an order, its entity, the order's ANULA, the
 * installments with their discounts and cancellations, the cheques, and the expected rows as
 * "|"-joined text. SemearCadastros writes the document types and the fichas that every case
 * shares; SemearCaso then writes one case's ORDPAG, DESPES, DESSUB, SUBORD, DESCSUB and CHEQORD
 * rows. LinhasGravadas and TextoDaLinha render rows in one column order, so stored and expected
 * rows compare as plain strings.
 */
#include "CasosDoRateio.h"

#include <set>
#include <stdexcept>

#include "common/Money.h"
#include "db/Statement.h"

namespace tce::test {

namespace {

// A null pointer gives SQL null; otherwise the text must parse as Money, with a decimal comma as
// in "100,0001".
db::Value Dinheiro(const char* texto) {
    return texto ? db::Value(*Money::parse(texto)) : db::Value::null();
}

db::Value TextoOuNulo(const char* texto) {
    return texto ? db::Value(texto) : db::Value::null();
}

template <class T>
db::Value OuNulo(const std::optional<T>& valor) {
    return valor ? db::Value(*valor) : db::Value::null();
}

// Entity 1 gets ficha 10 and entity 2 ficha 20; SemearCadastros and SemearEmpenho both use this,
// so a case's DESPES.FICHA always has a DESDIS row of the same entity.
int FichaDaEntidade(int entidade) {
    return entidade * 10;
}

} // namespace

// Every date of the cases falls in February 2019; the day must exist in that month.
Date Fevereiro(int dia) {
    return *Date::make(2019, 2, dia);
}

// clang-format off
const std::vector<CasoRateio>& CasosDoRateio() {
    // Expected rows read
    // ITEM|ORDPG|ORDPGSEQ|PKEMP|NEMPG|NUMSUB|DESCO|ANULA|VALOR|CONTA|CONTAD|CHEQN|DTLAN|EMPRESA|CHEQORDR|TIPODOCFINAN|FICHAREC,
    // with "-" for null. In case 109, payment day 20 counts the cancellations of 20 (day 10) and
    // 10 (day 20) but not 5 (day 21), so installment 1 shows ANULA 30 and VALOR 70. In case 111,
    // 100,0001 minus 66,6666 leaves 33,3335 of the third cheque for installment 1 and 0,0002 for
    // installment 2.
    static const std::vector<CasoRateio> casos = {
        {"cheques de 60 e 40 cobrem a parcela de 100; o cheque sem tipo leva o padrão", 101, 1, nullptr,
         {{101, 1, "100"}},
         {{1011, "60", "CH-1011", 5, 3}, {1012, "40", "CH-1012", 6}},
         {"1|101|101|101|5101|1|0|0|60|1234-5|7|CH-1011|05/02/2019|1|1011|3|-",
          "1|101|101|101|5101|1|0|0|40|1234-5|7|CH-1012|06/02/2019|1|1012|1|-"}},

        {"cheque de 150 sobre parcelas de 100 e 80: os 30 que faltam ficam sem linha", 102, 1, nullptr,
         {{102, 1, "100"}, {102, 2, "80"}},
         {{1021, "150", "CH-1021", 7, 2}},
         {"1|102|102|102|5102|1|0|0|100|1234-5|7|CH-1021|07/02/2019|1|1021|2|-",
          "2|102|102|102|5102|2|0|0|50|1234-5|7|CH-1021|07/02/2019|1|1021|2|-"}},

        {"parcela de resto 0 passa o cheque inteiro à seguinte", 103, 1, nullptr,
         {{103, 1, "0"}, {103, 2, "70"}},
         {{1031, "50", "CH-1031", 8, 3}},
         {"2|103|103|103|5103|2|0|0|50|1234-5|7|CH-1031|08/02/2019|1|1031|3|-"}},

        {"parcela de -100 com cheques de -60 e -40; o segundo fica corrente com 0", 104, 1, nullptr,
         {{104, 1, "-100"}, {104, 2, "20"}},
         {{1041, "-60", "CH-1041", 9, 3}, {1042, "-40", "CH-1042", 10, 3}, {1043, "20", "CH-1043", 11, 3}},
         {"1|104|104|104|5104|1|0|0|-60|1234-5|7|CH-1041|09/02/2019|1|1041|3|-",
          "1|104|104|104|5104|1|0|0|-40|1234-5|7|CH-1042|10/02/2019|1|1042|3|-",
          "2|104|104|104|5104|2|0|0|20|1234-5|7|CH-1043|11/02/2019|1|1043|3|-"}},

        {"cheque de valor 0 entre outros não dá linha", 105, 1, nullptr,
         {{105, 1, "100"}},
         {{1051, "30", "CH-1051", 12, 3}, {1052, "0", "CH-1052", 12, 3}, {1053, "70", "CH-1053", 13, 3}},
         {"1|105|105|105|5105|1|0|0|30|1234-5|7|CH-1051|12/02/2019|1|1051|3|-",
          "1|105|105|105|5105|1|0|0|70|1234-5|7|CH-1053|13/02/2019|1|1053|3|-"}},

        {"descontos de 4 e 6: uma linha cada, do cheque corrente; a parcela seguinte começa dois acima", 106, 2,
         nullptr,
         {{106, 1, "110", "10", nullptr, {}, {{501, "4"}, {502, "6"}}}, {106, 2, "50"}},
         {{1061, "100", "CH-1061", 14, 3}, {1062, "50", "CH-1062", 15}},
         {"1|106|106|106|5106|1|10|0|100|1234-5|7|CH-1061|14/02/2019|2|1061|3|-",
          "1|106|106|106|5106|1|4|0|4|9999-0|8|DESCONTO|15/02/2019|2|1062|1|501",
          "2|106|106|106|5106|1|6|0|6|9999-0|8|DESCONTO|15/02/2019|2|1062|1|502",
          "4|106|106|106|5106|2|0|0|50|1234-5|7|CH-1062|15/02/2019|2|1062|1|-"}},

        {"desconto de ordem sem cheque: data do pagamento, cheque 0 e tipo padrão", 107, 1, nullptr,
         {{107, 1, "100", "5", nullptr, {}, {{503, "5"}}}},
         {},
         {"1|107|107|107|5107|1|5|0|5|9999-0|8|DESCONTO|20/02/2019|1|0|1|503"}},

        {"ANULA da parcela sem ANULA da ordem: nada cancelado", 108, 1, "0",
         {{108, 1, "100", nullptr, "30", {{"30", 3}}}},
         {{1081, "100", "CH-1081", 16, 3}},
         {"1|108|108|108|5108|1|0|0|100|1234-5|7|CH-1081|16/02/2019|1|1081|3|-"}},

        {"valor cancelado: anulações da própria parcela até a data do pagamento", 109, 1, "30",
         {{109, 1, "100", nullptr, "35", {{"20", 10}, {"10", 20}, {"5", 21}}},
          {109, 2, "40", nullptr, "7", {{"7", 1}}}},
         {{1091, "100", "CH-1091", 17, 3}},
         {"1|109|109|109|5109|1|0|30|70|1234-5|7|CH-1091|17/02/2019|1|1091|3|-",
          "2|109|109|109|5109|2|0|7|30|1234-5|7|CH-1091|17/02/2019|1|1091|3|-"}},

        {"cheques COMP N e DESCON em qualquer caixa ficam de fora; CHEQN nulo conta", 110, 1, nullptr,
         {{110, 1, "100"}},
         {{1101, "40", "CH-1101", 18, 3, "N"}, {1102, "30", "Descon", 18, 3}, {1103, "25", "DESCON", 18, 3},
          {1104, "50", nullptr, 19, 3}},
         {"1|110|110|110|5110|1|0|0|50|1234-5|7|-|19/02/2019|1|1104|3|-"}},

        {"quatro casas decimais exatas", 111, 1, nullptr,
         {{111, 1, "100,0001"}, {111, 2, "0,0002"}},
         {{1111, "33,3333", "CH-1111", 2, 3}, {1112, "33,3333", "CH-1112", 2, 3}, {1113, "33,3337", "CH-1113", 3, 3}},
         {"1|111|111|111|5111|1|0|0|33,3333|1234-5|7|CH-1111|02/02/2019|1|1111|3|-",
          "1|111|111|111|5111|1|0|0|33,3333|1234-5|7|CH-1112|02/02/2019|1|1112|3|-",
          "1|111|111|111|5111|1|0|0|33,3335|1234-5|7|CH-1113|03/02/2019|1|1113|3|-",
          "2|111|111|111|5111|2|0|0|0,0002|1234-5|7|CH-1113|03/02/2019|1|1113|3|-"}},

        {"desconto depois do último cheque: o último fica corrente", 112, 1, nullptr,
         {{112, 1, "30", "10", nullptr, {}, {{504, "10"}}}},
         {{1121, "20", "CH-1121", 16, 2}},
         {"1|112|112|112|5112|1|10|0|20|1234-5|7|CH-1121|16/02/2019|1|1121|2|-",
          "1|112|112|112|5112|1|10|0|10|9999-0|8|DESCONTO|16/02/2019|1|1121|2|504"}},

        {"parcelas por PKEMP e NUMSUB, cheques por CHEQORD", 113, 1, nullptr,
         {{113, 1, "10"}, {113, 2, "20"}, {119, 1, "30"}},
         {{1131, "10", "CH-1131", 4, 3}, {1132, "20", "CH-1132", 4, 3}, {1133, "30", "CH-1133", 4, 3}},
         {"1|113|113|113|5113|1|0|0|10|1234-5|7|CH-1131|04/02/2019|1|1131|3|-",
          "2|113|113|113|5113|2|0|0|20|1234-5|7|CH-1132|04/02/2019|1|1132|3|-",
          "3|113|113|119|5119|1|0|0|30|1234-5|7|CH-1133|04/02/2019|1|1133|3|-"}},

        {"ordem sem cheque: nenhuma linha", 114, 1, nullptr,
         {{114, 1, "100"}},
         {},
         {}},

        {"o resto de 60 do cheque não passa à ordem seguinte", 115, 1, nullptr,
         {{115, 1, "40"}},
         {{1151, "100", "CH-1151", 5, 3}},
         {"1|115|115|115|5115|1|0|0|40|1234-5|7|CH-1151|05/02/2019|1|1151|3|-"}},

        {"a ordem seguinte começa com o próprio cheque", 116, 1, nullptr,
         {{116, 1, "100"}},
         {{1161, "100", "CH-1161", 6, 3}},
         {"1|116|116|116|5116|1|0|0|100|1234-5|7|CH-1161|06/02/2019|1|1161|3|-"}},
    };
    // A reference to the function-local static, built once on first call, so references from
    // CasoDaOrdem stay valid.
    return casos;
}
// clang-format on

const CasoRateio& CasoDaOrdem(int ordpg) {
    // Linear search that returns the first case of that order; case 113's installment under
    // empenho 119 still belongs to order 113.
    for (const CasoRateio& caso : CasosDoRateio())
        if (caso.ordpg == ordpg)
            return caso;
    // An order with no case is an error rather than an empty result.
    throw std::out_of_range("no case of order " + std::to_string(ordpg));
}

// Separators go only between values; {1, null} gives "1|-", matching the "-" used in the expected
// rows.
std::string TextoDosValores(const std::vector<db::Value>& valores) {
    std::string texto;
    for (std::size_t i = 0; i < valores.size(); ++i) {
        if (i > 0)
            texto += '|';
        texto += valores[i].isNull() ? "-" : valores[i].asText();
    }
    return texto;
}

std::string TextoDaLinha(const LinhaRateio& l) {
    // Same order as the SELECT of LinhasGravadas; an empty TIPODOCFINAN renders as null, "-", like
    // an unset optional.
    return TextoDosValores({l.ITEM, l.ORDPG, OuNulo(l.ORDPGSEQ), l.PKEMP, OuNulo(l.NEMPG), l.NUMSUB, l.DESCO,
                            l.ANULA, l.VALOR, OuNulo(l.CONTA), OuNulo(l.CONTAD), OuNulo(l.CHEQN), l.DTLAN,
                            OuNulo(l.EMPRESA), l.CHEQORDR,
                            l.TIPODOCFINAN.empty() ? db::Value::null() : db::Value(l.TIPODOCFINAN),
                            OuNulo(l.FICHAREC)});
}

std::vector<std::string> LinhasGravadas(db::Attachment& conexao, const std::string& filtro,
                                        const db::Params& parametros) {
    // filtro is spliced in as SQL and its values come from parametros; ORDER BY ID returns the
    // rows in the order they were written.
    const std::string sql =
        "SELECT ITEM, ORDPG, ORDPGSEQ, PKEMP, NEMPG, NUMSUB, DESCO, ANULA, VALOR, CONTA, CONTAD, CHEQN, DTLAN, "
        "EMPRESA, CHEQORDR, TIPODOCFINAN, FICHAREC FROM RATEIO_PAGAMENTO WHERE " +
        filtro + " ORDER BY ID";
    std::vector<std::string> linhas;
    for (const db::Row& linha : db::Statement(conexao, sql).fetchAll(parametros))
        linhas.push_back(TextoDosValores(linha.values()));
    return linhas;
}

void SemearCadastros(db::Attachment& conexao) {
    // Three document types; the cheque types used by the cases point at these codes.
    db::Statement tipo(conexao, "INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR, REGPADRAO) VALUES (?, ?, ?)");
    tipo.execute({3, "CHEQUE", "S"});
    tipo.execute({1, "DOC", "S"});
    tipo.execute({2, "TED", "N"});
    db::Statement ficha(conexao, "INSERT INTO DESDIS (FICHA, EMPRESA) VALUES (?, ?)");
    for (int entidade : {1, 2})
        ficha.execute({FichaDaEntidade(entidade), entidade});
}

// NEMPG is pkemp + 5000, e.g. 101 gives the 5101 seen in the expected rows.
void SemearEmpenho(db::Attachment& conexao, int pkemp, int entidade) {
    db::Statement(conexao, "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, VADEM) VALUES (?, ?, ?, 100)")
        .execute({pkemp, pkemp + 5000, FichaDaEntidade(entidade)});
}

void SemearCaso(db::Attachment& conexao, const CasoRateio& caso) {
    // ORDPGSEQ repeats ORDPG, and both dates are DiaDoPagamento, the date a discount without a
    // cheque takes in case 107.
    db::Statement(conexao, "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DATAE, DTPAG, COMP, VALOR, ANULA) "
                           "VALUES (?, ?, ?, ?, ?, 'S', 1, ?)")
        .execute({caso.ordpg, caso.ordpg, caso.entidade, Fevereiro(DiaDoPagamento), Fevereiro(DiaDoPagamento),
                  Dinheiro(caso.anulaOrdem)});

    // The set writes each empenho once when several installments share it.
    std::set<int> empenhos;
    for (const ParcelaCaso& parcela : caso.parcelas)
        if (empenhos.insert(parcela.pkemp).second)
            SemearEmpenho(conexao, parcela.pkemp, caso.entidade);

    db::Statement dessub(conexao, "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, DESCO, ANULA) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)");
    db::Statement subord(conexao, "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB, COMP) VALUES (?, ?, ?, 'S')");
    db::Statement descsub(conexao, "INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, VALOR, COMP, CONTA, CONTAD) "
                                   "VALUES (?, ?, ?, ?, 'S', ?, ?)");
    // Cancellation rows take NUMSUB 901, 902 and so on within the case, with NUMSUBA pointing at
    // their installment; a cancellation of "20" on day 10 becomes VADEM and ANULA -20 dated 10/02.
    int numeroDoCancelamento = 900;
    // Installments, discounts and cheques are written in reverse of the case's order, so expected
    // rows in case order come from the apportionment's own sort by keys, not from the order of
    // insertion.
    for (auto parcela = caso.parcelas.rbegin(); parcela != caso.parcelas.rend(); ++parcela) {
        // An installment row has a null NUMSUBA and is dated 1 February, before any cancellation.
        dessub.execute({parcela->pkemp, parcela->numsub, db::Value::null(), Fevereiro(1), Dinheiro(parcela->vadem),
                        Dinheiro(parcela->desco), Dinheiro(parcela->anula)});
        subord.execute({caso.ordpg, parcela->pkemp, parcela->numsub});
        for (const CancelamentoCaso& cancelamento : parcela->cancelamentos) {
            const db::Value valor = -*Money::parse(cancelamento.valor);
            dessub.execute({parcela->pkemp, ++numeroDoCancelamento, parcela->numsub, Fevereiro(cancelamento.dia),
                            valor, db::Value::null(), valor});
        }
        for (auto desconto = parcela->descontos.rbegin(); desconto != parcela->descontos.rend(); ++desconto)
            descsub.execute({parcela->pkemp, parcela->numsub, desconto->ficha, Dinheiro(desconto->valor),
                             ContaDoDesconto, SubcontaDoDesconto});
    }

    db::Statement cheqord(conexao, "INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, CONTAD, DTLAN, TIPODOCFINAN, CHEQN, "
                                   "VALOR, COMP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // An unset type or cheque number is stored as null, which case 101 expects to take the default
    // type and case 110 expects to count.
    for (auto cheque = caso.cheques.rbegin(); cheque != caso.cheques.rend(); ++cheque)
        cheqord.execute({cheque->cheqord, caso.ordpg, ContaDoCheque, SubcontaDoCheque, Fevereiro(cheque->dia),
                         OuNulo(cheque->tipo), TextoOuNulo(cheque->cheqn), Dinheiro(cheque->valor), cheque->comp});
}

} // namespace tce::test
