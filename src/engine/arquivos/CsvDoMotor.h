#pragma once
#include <string>
#include <string_view>

#include "common/SplitCsv.h"

namespace tce {

class DMIncorporacao;

// The sink through which SplitCsv and CsvFields show their message: DispararMsg with the error
// kind. Keep it alive as long as the CsvFields that point to it.
CsvMessageSink csvMessageSink(DMIncorporacao& engine);

// SplitCsv with the engine's message dialog.
std::string SplitCsv(DMIncorporacao& engine, std::string_view TextoCsv, int Posicao);

} // namespace tce
