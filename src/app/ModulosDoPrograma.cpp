#include "ModulosDoPrograma.h"

namespace tce {

ModulosDoPrograma::ModulosDoPrograma(const std::string& pastaPrograma, UserInterface& ui)
    : DMIncorporacao(DMBaseDados, ui), DMBaseDados(pastaPrograma, ui), ModulosAno(DMIncorporacao), Rotinas(RotinasDoMotor(DMIncorporacao)) {}

ModulosDoPrograma::~ModulosDoPrograma() = default;

} // namespace tce
