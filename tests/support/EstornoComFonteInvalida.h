#pragma once

namespace tce::test {

struct MesExecucao;

// The month's last reversal in ARC.CSV (a register 21) given a source code that no conversion
// takes ("1x0"): a run fails on that line of the last file, after every other file was written.
// Throws std::logic_error when the file holds no reversal.
void EstornoComFonteInvalida(MesExecucao& mes);

} // namespace tce::test
