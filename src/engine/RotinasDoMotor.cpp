#include "engine/DMIncorporacao.h"
#include "engine/RotinasIncorporacao.h"

namespace tce {

namespace {

[[noreturn]] void Indisponivel(const std::string& rotina) {
    throw RotinaIndisponivel(rotina);
}

// The engine module's routines. The undo and the apportionment come in a later version; until
// then they report that they are not there yet.
class RotinasDoModulo : public RotinasIncorporacao {
public:
    explicit RotinasDoModulo(DMIncorporacao& dm) : dm_(dm) {}

    ResultadoIncorporacao Incorporar(const ParametrosIncorporacao& parametros) override {
        return dm_.Incorporar(parametros);
    }
    void desincorporacao(int, int, const std::string&) override { Indisponivel("desincorporacao"); }
    void RATEIO_GERAL(const std::string&, const std::string&) override { Indisponivel("RATEIO_GERAL"); }

private:
    DMIncorporacao& dm_;
};

} // namespace

std::unique_ptr<RotinasIncorporacao> RotinasDoMotor(DMIncorporacao& dm) {
    return std::make_unique<RotinasDoModulo>(dm);
}

} // namespace tce
