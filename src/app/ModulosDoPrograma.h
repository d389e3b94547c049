#pragma once
#include <memory>
#include <string>

#include "DMIcones.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/RotinasIncorporacao.h"
#include "import/DMIncorporacaoAno.h"

namespace tce {

// The program's modules, created in this order and living until it ends: the connections, the
// engine (which refers to them), the images, the year modules. None does database work when
// created.
struct ModulosDoPrograma {
    ModulosDoPrograma(const std::string& pastaPrograma, UserInterface& ui);
    ~ModulosDoPrograma();

    tce::DMBaseDados DMBaseDados;
    tce::DMIncorporacao DMIncorporacao;
    tce::DMIcones DMIcones;
    tce::ModulosAno ModulosAno; // DMIncorporacao_2017, _2018, _2019
    std::unique_ptr<RotinasIncorporacao> Rotinas;
};

} // namespace tce
