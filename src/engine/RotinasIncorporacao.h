#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/ParametrosIncorporacao.h"
#include "engine/ResultadoIncorporacao.h"

namespace tce {

class DMIncorporacao;

// The engine's routines that the main window starts: an incorporation, the undo of a month
// and the apportionment of a period's payments.
class RotinasIncorporacao {
public:
    virtual ~RotinasIncorporacao() = default;

    // One incorporation (DMIncorporacao::Incorporar); how it ended.
    virtual ResultadoIncorporacao Incorporar(const ParametrosIncorporacao& parametros) = 0;
    // Mes is 1-13.
    virtual void desincorporacao(int CodigoEntidade, int Mes, const std::string& nomeEntidade) = 0;
    // DTI and DTF as 'DD.MM.YYYY'.
    virtual void RATEIO_GERAL(const std::string& DTI, const std::string& DTF) = 0;
};

// A routine this build does not have yet.
class RotinaIndisponivel : public std::runtime_error {
public:
    explicit RotinaIndisponivel(const std::string& rotina)
        : std::runtime_error("A rotina " + rotina + " ainda não está disponível nesta versão do sistema.") {}
};

// The routines of the engine module.
std::unique_ptr<RotinasIncorporacao> RotinasDoMotor(DMIncorporacao& dm);

} // namespace tce
