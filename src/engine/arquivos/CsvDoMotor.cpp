/*
 * Routes CSV parsing messages to the engine's error dialog, capturing the engine by reference.
 */
#include "engine/arquivos/CsvDoMotor.h"

#include "engine/DMIncorporacao.h"

namespace tce {

CsvMessageSink csvMessageSink(DMIncorporacao& engine) {
    return [&engine](const std::string& texto) { engine.DispararMsg(texto, TipoIconeMsg::Error); };
}

} // namespace tce
