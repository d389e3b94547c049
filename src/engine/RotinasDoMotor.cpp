#include "engine/DMIncorporacao.h"
#include "engine/RateioGeral.h"
#include "engine/RotinasIncorporacao.h"

namespace tce {

namespace {

[[noreturn]] void Indisponivel(const std::string& rotina) {
    throw RotinaIndisponivel(rotina);
}

// The engine module's routines. The undo comes in a later version; until then it reports that
// it is not there yet.
class RotinasDoModulo : public RotinasIncorporacao {
public:
    explicit RotinasDoModulo(DMIncorporacao& dm) : dm_(dm) {}

    void Incorporar(int CodigoEntidade, int AnoAbertura, int AnoAtual, int IncorporarMes, int TipoIncorporacao,
                    const std::string& PastaPlanilhas, bool RefazerAbertura) override {
        dm_.Incorporar(CodigoEntidade, AnoAbertura, AnoAtual, IncorporarMes, TipoIncorporacao, PastaPlanilhas,
                       RefazerAbertura);
    }
    void desincorporacao(int, int, const std::string&) override { Indisponivel("desincorporacao"); }
    void RATEIO_GERAL(const std::string& DTI, const std::string& DTF) override { tce::RATEIO_GERAL(dm_, DTI, DTF); }

private:
    DMIncorporacao& dm_;
};

} // namespace

std::unique_ptr<RotinasIncorporacao> RotinasDoMotor(DMIncorporacao& dm) {
    return std::make_unique<RotinasDoModulo>(dm);
}

} // namespace tce
