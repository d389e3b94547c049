/*
 * Adapts DMIncorporacao to the RotinasIncorporacao interface. Each override forwards to the engine
 * routine of that name, passing the module or its TAVO connection, and RotinasDoMotor hands out an
 * instance.
 */
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/MesPosteriorIncorporado.h"
#include "engine/desincorporacao/Desincorporacao.h"
#include "engine/rateio/RateioGeral.h"
#include "engine/RotinasIncorporacao.h"

namespace tce {

namespace {

// The engine module's routines.
class RotinasDoModulo : public RotinasIncorporacao {
public:
    explicit RotinasDoModulo(DMIncorporacao& dm) : dm_(dm) {}

    // Delegates to MaiorMesIncorporadoApos on the TAVO connection and returns its optional result
    // unchanged.
    std::optional<int> MesPosteriorIncorporado(int CodigoEntidade, int Mes) override {
        return MaiorMesIncorporadoApos(dm_.baseDados().ConexaoTAVO(), CodigoEntidade, Mes);
    }
    ResultadoIncorporacao Incorporar(const ParametrosIncorporacao& parametros) override {
        return dm_.Incorporar(parametros);
    }
    void desincorporacao(int CodigoEntidade, int Mes, const std::string& nomeEntidade) override {
        tce::desincorporacao(dm_, CodigoEntidade, Mes, nomeEntidade);
    }
    void RATEIO_GERAL(const std::string& DTI, const std::string& DTF) override { tce::RATEIO_GERAL(dm_, DTI, DTF); }

private:
    // Referenced, not owned: the module must outlive the returned routines.
    DMIncorporacao& dm_;
};

} // namespace

std::unique_ptr<RotinasIncorporacao> RotinasDoMotor(DMIncorporacao& dm) {
    return std::make_unique<RotinasDoModulo>(dm);
}

} // namespace tce
