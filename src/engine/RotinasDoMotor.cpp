#include "engine/DMIncorporacao.h"
#include "engine/Desincorporacao.h"
#include "engine/RotinasIncorporacao.h"

namespace tce {

namespace {

[[noreturn]] void Indisponivel(const std::string& rotina) {
    throw RotinaIndisponivel(rotina);
}

// The engine module's routines. The apportionment comes in a later version; until then it reports
// that it is not there yet.
class RotinasDoModulo : public RotinasIncorporacao {
public:
    explicit RotinasDoModulo(DMIncorporacao& dm) : dm_(dm) {}

    ResultadoIncorporacao Incorporar(const ParametrosIncorporacao& parametros) override {
        return dm_.Incorporar(parametros);
    }
    void desincorporacao(int CodigoEntidade, int Mes, const std::string& nomeEntidade) override {
        tce::desincorporacao(dm_, CodigoEntidade, Mes, nomeEntidade);
    }
    void RATEIO_GERAL(const std::string&, const std::string&) override { Indisponivel("RATEIO_GERAL"); }

private:
    DMIncorporacao& dm_;
};

} // namespace

std::unique_ptr<RotinasIncorporacao> RotinasDoMotor(DMIncorporacao& dm) {
    return std::make_unique<RotinasDoModulo>(dm);
}

} // namespace tce
