#pragma once
#include <string>
#include <vector>

#include "engine/ModuloAno.h"
#include "import/DescricaoAno.h"
#include "import/balancete/DriverBalancete.h"
#include "import/execucao/DriverExecucao.h"

namespace tce {

class DMIncorporacao;

// A year module (TDMIncorporacao_2017, _2018, _2019): one class, set apart by its year's
// description. It offers the year's kinds, checks the files of a kind and hands each kind to its
// driver: the trial balance to balancete::DriverBalancete, the execution kind (2018 on) to
// execucao::DriverExecucao.
class TDMIncorporacaoAno : public ModuloAno {
public:
    TDMIncorporacaoAno(DMIncorporacao& dm, const DescricaoAno& descricao);

    int Ano() const override { return descricao_.ano; }
    std::vector<std::string> PreencherTiposIncorporacao() const override;
    bool VerificaArquivos(TipoIncorporacao Tipo, const std::string& PastaPlanilhas) override;
    ResultadoIncorporacao Incorporar(TipoIncorporacao tipo, const ParametrosIncorporacao& parametros) override;

    // The execution files, in the order the execution driver reads them.
    static const std::vector<std::string>& arquivosExecucao();

    balancete::DriverBalancete& Balancete() { return balancete_; }
    execucao::DriverExecucao& Execucao() { return execucao_; }

private:
    DMIncorporacao& dm_;
    const DescricaoAno& descricao_;
    balancete::DriverBalancete balancete_;
    execucao::DriverExecucao execucao_;
};

// The program's three year modules, registered with the engine when built.
class ModulosAno {
public:
    explicit ModulosAno(DMIncorporacao& dm);

    TDMIncorporacaoAno DMIncorporacao_2017;
    TDMIncorporacaoAno DMIncorporacao_2018;
    TDMIncorporacaoAno DMIncorporacao_2019;
};

} // namespace tce
