#pragma once
#include <string>
#include <vector>

namespace tce {

// A year module (DMIncorporacao_2017, DMIncorporacao_2018, DMIncorporacao_2019) as the engine
// sees it: the drivers of one exercise year. The import layer implements it; the program
// registers one per year with the engine at start-up (DMIncorporacao::RegistrarModuloAno).
class ModuloAno {
public:
    virtual ~ModuloAno() = default;

    // The exercise year the module serves.
    virtual int Ano() const = 0;

    // The year's kinds of incorporation; the item index is the kind number (0 trial balance,
    // 1 budget execution).
    virtual std::vector<std::string> PreencherTiposIncorporacao() const = 0;

    // True when the kind's files lie in the folder (`PastaPlanilhas` ends with a separator);
    // otherwise shows which one is missing and gives false.
    virtual bool VerificaArquivos(int TipoIncorporacao, const std::string& PastaPlanilhas) = 0;

    // The trial-balance driver: BALANCETE.CSV of the folder becomes the month's CONDIA_TCE rows of
    // the entity. `IncorporarMes` is 1-13. False only when the file is missing.
    virtual bool IncorporacaoMovContabDiarioBalancete(int CodigoEntidade, int ExercicioAbertura,
                                                      int ExercicioAtual, int IncorporarMes,
                                                      const std::string& PastaPlanilhas,
                                                      bool RefazerAbertura) = 0;
};

} // namespace tce
