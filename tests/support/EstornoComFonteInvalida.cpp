/*
 * Breaks one reversal of a generated month so that a run fails only at its last file.
 */
#include "support/EstornoComFonteInvalida.h"

#include <algorithm>
#include <stdexcept>

#include "generator/MesExecucao.h"

namespace tce::test {

void EstornoComFonteInvalida(MesExecucao& mes) {
    auto& arc = mes.arquivo("ARC.CSV").registros;
    // Reverse iterators make this the last register 21 in the file, not the first.
    const auto estorno =
        std::find_if(arc.rbegin(), arc.rend(), [](const RegistroExecucao& r) { return r.tipo() == "21"; });
    if (estorno == arc.rend())
        throw std::logic_error("ARC.CSV holds no reversal");
    estorno->com("codFonteEstornada", "1x0"); // a source is always converted
}

} // namespace tce::test
