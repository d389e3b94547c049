#pragma once

namespace tce {

// The kind of an incorporation. Its value is the item index of the window's list of kinds and the
// kind number the whole engine uses; a year module offers the kinds up to the last it knows.
enum class TipoIncorporacao : int {
    Balancete = 0, // "Movimento Contábil Diário Razão ( BALANCETE )": BALANCETE.CSV into CONDIA_TCE
    Execucao = 1,  // "Execução Orçamentária e Extras ( ACOMPANHAMENTO MENSAL )": the fifteen execution files
};

} // namespace tce
