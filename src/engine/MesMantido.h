#pragma once

namespace tce {

// Said after a run that was cancelled or failed: the month's rows are those it held before the
// run (the run's one transaction was rolled back, or the run had written nothing yet).
inline constexpr const char* TextoMesMantido = "O mês foi mantido como estava antes da incorporação.";

} // namespace tce
