#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/ParametrosIncorporacao.h"
#include "engine/ResultadoIncorporacao.h"

namespace tce {

class DMIncorporacao;

// The engine's routines that the main window starts beside it: the later-month check of an
// incorporation, an incorporation, the undo of a month and the apportionment of a period's
// payments.
class RotinasIncorporacao {
public:
    virtual ~RotinasIncorporacao() = default;

    // The latest month after `Mes` (1-12) in which the entity holds commitments that refuse an
    // incorporation of `Mes` (MaiorMesIncorporadoApos); nothing when there is none.
    virtual std::optional<int> MesPosteriorIncorporado(int CodigoEntidade, int Mes) = 0;
    // One incorporation (DMIncorporacao::Incorporar); how it ended.
    virtual ResultadoIncorporacao Incorporar(const ParametrosIncorporacao& parametros) = 0;
    // Mes is 1-13.
    virtual void desincorporacao(int CodigoEntidade, int Mes, const std::string& nomeEntidade) = 0;
    // DTI and DTF as 'DD.MM.YYYY'.
    virtual void RATEIO_GERAL(const std::string& DTI, const std::string& DTF) = 0;
};

// The routines of the engine module.
std::unique_ptr<RotinasIncorporacao> RotinasDoMotor(DMIncorporacao& dm);

} // namespace tce
