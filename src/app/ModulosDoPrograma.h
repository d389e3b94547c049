#pragma once
#include <memory>
#include <string>

#include "DMIcones.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/RotinasIncorporacao.h"
#include "import/DMIncorporacaoAno.h"

namespace tce {

// The program's modules, created in this order and living until it ends: the engine, the
// connections, the images, the year modules. None does database work when created.
struct ModulosDoPrograma {
    ModulosDoPrograma(const std::string& pastaPrograma, UserInterface& ui);
    ~ModulosDoPrograma();

    tce::DMIncorporacao DMIncorporacao;  // refers to DMBaseDados, created right after it
    tce::DMBaseDados DMBaseDados;
    tce::DMIcones DMIcones;
    tce::ModulosAno ModulosAno; // DMIncorporacao_2017, _2018, _2019
    std::unique_ptr<RotinasIncorporacao> Rotinas;
};

} // namespace tce
