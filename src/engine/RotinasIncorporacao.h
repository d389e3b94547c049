#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace tce {

class DMIncorporacao;

// The engine's routines that the main window starts: an incorporation, the undo of a month
// and the apportionment of a period's payments.
class RotinasIncorporacao {
public:
    virtual ~RotinasIncorporacao() = default;

    // IncorporarMes is the month list index 0-12; TipoIncorporacao 0 trial balance, 1 execution.
    virtual void Incorporar(int CodigoEntidade, int AnoAbertura, int AnoAtual, int IncorporarMes,
                            int TipoIncorporacao, const std::string& PastaPlanilhas, bool RefazerAbertura) = 0;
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
