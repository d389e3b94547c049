/*
 * Builds each module from the ones declared above it, so the order of the members must stay as it
 * is.
 */
#include "ModulosDoPrograma.h"

namespace tce {

ModulosDoPrograma::ModulosDoPrograma(const std::string& pastaPrograma, UserInterface& ui)
    : DMBaseDados(pastaPrograma, ui), DMIncorporacao(DMBaseDados, ui), ModulosAno(DMIncorporacao),
      Rotinas(RotinasDoMotor(DMIncorporacao)) {}

ModulosDoPrograma::~ModulosDoPrograma() = default;

} // namespace tce
