#pragma once
#include <string>
#include <string_view>

#include "common/SplitCsv.h"

namespace tce {

class DMIncorporacao;

// The sink through which SplitCsv and CsvFields show their message: DispararMsg with the error
// kind. Keep it alive as long as the CsvFields that point to it.
CsvMessageSink csvMessageSink(DMIncorporacao& engine);

} // namespace tce
