#include "engine/arquivos/CsvDoMotor.h"

#include "engine/DMIncorporacao.h"

namespace tce {

CsvMessageSink csvMessageSink(DMIncorporacao& engine) {
    return [&engine](const std::string& texto) { engine.DispararMsg(texto, TipoIconeMsg::Error); };
}

std::string SplitCsv(DMIncorporacao& engine, std::string_view TextoCsv, int Posicao) {
    return SplitCsv(TextoCsv, Posicao, csvMessageSink(engine));
}

} // namespace tce
