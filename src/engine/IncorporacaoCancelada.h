#pragma once

namespace tce {

// The label text of a run that the user stopped with "Cancelar".
inline constexpr const char* TextoIncorporacaoCancelada = "Incorporação cancelada pelo usuário!";

// Stops long work of a run (deleting old files, extracting the ZIP, loading a file) from deep
// inside it once the user pressed "Cancelar". The piece of the engine that started the work
// catches it and ends the run as cancelled. It is no std::exception on purpose: a handler of
// failures ("could not extract", "could not read") lets it pass.
struct IncorporacaoCancelada {};

} // namespace tce
