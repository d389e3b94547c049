#include "engine/rateio/RateioDaOrdem.h"

namespace tce {

namespace {

constexpr const char* ChequeDeDesconto = "DESCONTO";

// The state of one order's apportionment: the row counter, the cheque that stands current and
// what remains of it.
class Rateio {
public:
    Rateio(const OrdemRateio& ordem, std::span<const ChequeRateio> cheques, const TipoDocFinanceiro& tipoDocFinan,
           std::vector<LinhaRateio>& linhas)
        : ordem_(ordem), cheques_(cheques), tipoDocFinan_(tipoDocFinan), linhas_(linhas),
          restoDoCheque_(cheques.empty() ? Money() : cheques.front().VALOR) {}

    void Parcela(const ParcelaRateio& parcela, ConsultasDaParcela& consultas) {
        const Money anula = !ordem_.ANULA.isZero() && !parcela.ANULA.isZero()
                                ? consultas.ValorCancelado(parcela, ordem_.DTPAG)
                                : Money();
        CobrirComCheques(parcela, anula, parcela.VADEM - (parcela.DESCO + anula));
        if (!parcela.DESCO.isZero())
            for (const DescontoRateio& desconto : consultas.Descontos(parcela)) {
                LinhaDeDesconto(parcela, desconto);
                ++item_;
            }
        ++item_;
    }

private:
    // Consumes cheques over what remains of the parcel. A positive (or zero) remainder takes
    // every cheque that fits in it whole, then the part of the next cheque it still needs; that
    // cheque stays current with the rest. A negative remainder mirrors it: it takes every
    // cheque above it whole, then the rest from the next cheque. A cheque of 0 gives no row;
    // a remainder the cheques do not reach gets none.
    void CobrirComCheques(const ParcelaRateio& parcela, Money anula, Money resto) {
        const bool positivo = resto >= Money();
        auto inteiro = [&] { return positivo ? restoDoCheque_ <= resto : restoDoCheque_ > resto; };
        while (inteiro() && TemChequeCorrente()) {
            if (!restoDoCheque_.isZero())
                LinhaDeCheque(parcela, anula, restoDoCheque_);
            resto -= restoDoCheque_;
            ProximoCheque();
        }
        // Here the current cheque is a real one: once they run out what remains of them is 0,
        // which a positive remainder always takes whole and a negative one never reaches.
        if (!inteiro()) {
            if (!resto.isZero())
                LinhaDeCheque(parcela, anula, resto);
            restoDoCheque_ -= resto;
        }
    }

    bool TemChequeCorrente() const { return atual_ < cheques_.size(); }

    void ProximoCheque() {
        ++atual_;
        restoDoCheque_ = TemChequeCorrente() ? cheques_[atual_].VALOR : Money();
    }

    // The cheque that stands current for a row: after the last one, that last one; none when
    // the order has no cheque.
    const ChequeRateio* ChequeCorrente() const {
        if (cheques_.empty())
            return nullptr;
        return &cheques_[TemChequeCorrente() ? atual_ : cheques_.size() - 1];
    }

    TipoDocFinanceiro TipoDoCheque(const ChequeRateio* cheque) const {
        return cheque && !cheque->TIPODOCFINAN.empty() ? cheque->TIPODOCFINAN : tipoDocFinan_;
    }

    LinhaRateio LinhaDaParcela(const ParcelaRateio& parcela) const {
        LinhaRateio linha;
        linha.ITEM = item_;
        linha.ORDPG = ordem_.ORDPG;
        linha.ORDPGSEQ = ordem_.ORDPGSEQ;
        linha.PKEMP = parcela.PKEMP;
        linha.NEMPG = parcela.NEMPG;
        linha.NUMSUB = parcela.NUMSUB;
        linha.EMPRESA = parcela.EMPRESA;
        return linha;
    }

    void LinhaDeCheque(const ParcelaRateio& parcela, Money anula, Money valor) {
        const ChequeRateio& cheque = cheques_[atual_];
        LinhaRateio linha = LinhaDaParcela(parcela);
        linha.DESCO = parcela.DESCO;
        linha.ANULA = anula;
        linha.VALOR = valor;
        linha.CONTA = cheque.CONTA;
        linha.CONTAD = cheque.CONTAD;
        linha.CHEQN = cheque.CHEQN;
        linha.DTLAN = cheque.DTLAN;
        linha.CHEQORDR = cheque.CHEQORD;
        linha.TIPODOCFINAN = TipoDoCheque(&cheque);
        linhas_.push_back(std::move(linha));
    }

    void LinhaDeDesconto(const ParcelaRateio& parcela, const DescontoRateio& desconto) {
        const ChequeRateio* cheque = ChequeCorrente();
        LinhaRateio linha = LinhaDaParcela(parcela);
        linha.DESCO = desconto.VALOR;
        linha.VALOR = desconto.VALOR;
        linha.CONTA = desconto.CONTA;
        linha.CONTAD = desconto.CONTAD;
        linha.CHEQN = ChequeDeDesconto;
        linha.DTLAN = cheque ? cheque->DTLAN : ordem_.DTPAG;
        linha.CHEQORDR = cheque ? cheque->CHEQORD : 0;
        linha.TIPODOCFINAN = TipoDoCheque(cheque);
        linha.FICHAREC = desconto.FICHA;
        linhas_.push_back(std::move(linha));
    }

    const OrdemRateio& ordem_;
    std::span<const ChequeRateio> cheques_;
    const TipoDocFinanceiro& tipoDocFinan_;
    std::vector<LinhaRateio>& linhas_;
    std::int64_t item_ = 1;
    std::size_t atual_ = 0;
    Money restoDoCheque_;
};

} // namespace

std::vector<LinhaRateio> RatearOrdem(const OrdemRateio& ordem, std::span<const ParcelaRateio> parcelas,
                                     std::span<const ChequeRateio> cheques, const TipoDocFinanceiro& tipoDocFinan,
                                     ConsultasDaParcela& consultas) {
    std::vector<LinhaRateio> linhas;
    Rateio rateio(ordem, cheques, tipoDocFinan, linhas);
    for (const ParcelaRateio& parcela : parcelas)
        rateio.Parcela(parcela, consultas);
    return linhas;
}

} // namespace tce
