/*
 * Checks the apportionment of one payment order in memory, with no database. Entrada turns each
 * case of CasosDoRateio into the order, parcels and cheques the routine would read.
 * ConsultasDoCaso answers the routine's questions about each parcel's cancellations and discounts
 * from the case itself. The first test compares RatearOrdem's rows, as table text, with the case's
 * expected rows. The second uses the questions ConsultasDoCaso records to check that the routine
 * asks only what a parcel needs. A ConsultasDoCaso keeps pointers into the case's parcels, so the
 * case must outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "CasosDoRateio.h"
#include "common/CaixaAlta.h"
#include "engine/rateio/RateioDaOrdem.h"

namespace tce::test {
namespace {

// A null amount gives a default Money, the same value ValorCancelado starts its sum from; other
// text is read as Money::parse reads it, decimal comma included ("0,0001").
Money Dinheiro(const char* texto) {
    return texto ? *Money::parse(texto) : Money();
}

// The cancellations and discounts of a case's parcels, answered from memory; every question is
// recorded as "anula PKEMP/NUMSUB" or "descontos PKEMP/NUMSUB".
class ConsultasDoCaso : public ConsultasDaParcela {
public:
    // Indexes each parcel by its (PKEMP, NUMSUB) pair; if two parcels share a pair, only the later
    // one is kept.
    explicit ConsultasDoCaso(const CasoRateio& caso) {
        for (const ParcelaCaso& parcela : caso.parcelas)
            parcelas_[{parcela.pkemp, parcela.numsub}] = &parcela;
    }

    // Sums the cancellations dated on or before the payment date: with payment on the 20th, a
    // cancellation on the 20th counts and one on the 21st does not.
    Money ValorCancelado(const ParcelaRateio& parcela, Date dataPagamento) override {
        perguntas.push_back("anula " + chave(parcela));
        Money soma;
        for (const CancelamentoCaso& cancelamento : doCaso(parcela).cancelamentos)
            if (Fevereiro(cancelamento.dia) <= dataPagamento)
                soma += Dinheiro(cancelamento.valor);
        return soma;
    }

    // Every discount gets the fixed discount account and sub-account; only the ficha and the value
    // come from the case.
    std::vector<DescontoRateio> Descontos(const ParcelaRateio& parcela) override {
        perguntas.push_back("descontos " + chave(parcela));
        std::vector<DescontoRateio> descontos;
        for (const DescontoCaso& desconto : doCaso(parcela).descontos)
            descontos.push_back({desconto.ficha, Dinheiro(desconto.valor), ContaDoDesconto, SubcontaDoDesconto});
        return descontos;
    }

    // The questions in the order they were asked; the second test compares the list whole.
    std::vector<std::string> perguntas;

private:
    static std::string chave(const ParcelaRateio& p) {
        return std::to_string(p.PKEMP) + "/" + std::to_string(p.NUMSUB);
    }
    // at() throws std::out_of_range if the routine asks about a parcel the case does not have.
    const ParcelaCaso& doCaso(const ParcelaRateio& p) const {
        return *parcelas_.at({static_cast<int>(p.PKEMP), static_cast<int>(p.NUMSUB)});
    }
    std::map<std::pair<int, int>, const ParcelaCaso*> parcelas_;
};

// What the database hands the apportionment of the case's order: the order, its parcels and the
// cheques that count as paid (COMP 'S', no "DESCON" document), each in the order they are taken.
struct EntradaDoCaso {
    OrdemRateio ordem;
    std::vector<ParcelaRateio> parcelas;
    std::vector<ChequeRateio> cheques;
};

// ORDPGSEQ is set equal to ORDPG and the payment day to the 20th; each parcel gets NEMPG = PKEMP +
// 5000 (parcel 101 gives 5101) and the case's entity.
EntradaDoCaso Entrada(const CasoRateio& caso) {
    EntradaDoCaso e;
    e.ordem = {caso.ordpg, caso.ordpg, Fevereiro(DiaDoPagamento), Dinheiro(caso.anulaOrdem)};
    for (const ParcelaCaso& p : caso.parcelas)
        e.parcelas.push_back({caso.ordpg, p.pkemp, p.pkemp + 5000, p.numsub, Dinheiro(p.desco), Dinheiro(p.anula),
                              Dinheiro(p.vadem), caso.entidade});
    for (const ChequeCaso& c : caso.cheques) {
        // Leaves out cheques not marked COMP 'S', and those whose CHEQN is DESCON in any letter
        // case (for example "descon"), which the upper-casing catches.
        if (std::string(c.comp) != "S" || (c.cheqn && EmCaixaAlta(c.cheqn) == "DESCON"))
            continue;
        ChequeRateio cheque{c.cheqord, caso.ordpg, ContaDoCheque, SubcontaDoCheque,
                            c.cheqn ? std::optional<std::string>(c.cheqn) : std::nullopt, Fevereiro(c.dia),
                            c.tipo ? std::to_string(*c.tipo) : std::string(), Dinheiro(c.valor)};
        e.cheques.push_back(std::move(cheque));
    }
    return e;
}

// The lowest kind with REGPADRAO 'S', as the cases' registers define it.
constexpr const char* TipoPadrao = "1";

std::vector<std::string> Textos(const std::vector<LinhaRateio>& linhas) {
    std::vector<std::string> textos;
    for (const LinhaRateio& linha : linhas)
        textos.push_back(TextoDaLinha(linha));
    return textos;
}

// Each case is given to RatearOrdem on its own, with a fresh ConsultasDoCaso, and its rows are
// compared as table text in the order they are returned.
TEST(RateioDaOrdem, EveryEdgeCaseGivesItsExactRows) {
    for (const CasoRateio& caso : CasosDoRateio()) {
        SCOPED_TRACE(caso.nome);
        const EntradaDoCaso e = Entrada(caso);
        ConsultasDoCaso consultas(caso);
        EXPECT_EQ(caso.linhas, Textos(RatearOrdem(e.ordem, e.parcelas, e.cheques, TipoPadrao, consultas)));
    }
}

// The cancelled amount is asked for only when the order and the parcel both have one; the
// discounts only when the parcel has a discount.
TEST(RateioDaOrdem, AsksTheDatabaseOnlyWhatTheParcelNeeds) {
    struct Caso {
        const char* anulaOrdem;
        const char* anulaParcela;
        const char* desco;
        std::vector<std::string> perguntas;
    };
    // Only a nonzero amount brings a question, whatever its sign or size: "-5" with "0,0001" still
    // asks, while an order amount of "0" or a discount of "0" asks nothing.
    const std::vector<Caso> casos = {
        {nullptr, nullptr, nullptr, {}},
        {"5", nullptr, nullptr, {}},
        {"0", "5", nullptr, {}},
        {"5", "5", nullptr, {"anula 1/1"}},
        {"-5", "0,0001", "0", {"anula 1/1"}},
        {nullptr, "5", "3", {"descontos 1/1"}},
        {"5", "5", "-3", {"anula 1/1", "descontos 1/1"}},
    };
    for (const Caso& c : casos) {
        // A single parcel, 1/1 worth 100, and no cheques, so the only possible questions are
        // "anula 1/1" and "descontos 1/1".
        const CasoRateio caso{"", 1, 1, c.anulaOrdem, {{1, 1, "100", c.desco, c.anulaParcela}}, {}, {}};
        SCOPED_TRACE(std::string("ordem ") + (c.anulaOrdem ? c.anulaOrdem : "NULL") + ", parcela " +
                     (c.anulaParcela ? c.anulaParcela : "NULL") + ", desconto " + (c.desco ? c.desco : "NULL"));
        const EntradaDoCaso e = Entrada(caso);
        ConsultasDoCaso consultas(caso);
        RatearOrdem(e.ordem, e.parcelas, e.cheques, TipoPadrao, consultas);
        EXPECT_EQ(c.perguntas, consultas.perguntas);
    }
}

} // namespace
} // namespace tce::test
