#pragma once
#include <string>

#include "import/execucao/importadores/MetadesTransferencia.h"

namespace tce::execucao {

// The run state that only the execution kind keeps: the keys it gives out, the entity's CNPJ and
// the count of refused saves. Set at the start of every execution run (ErrosApply to 0, the
// counters by the preparation of the cached queries), read and raised by the execution driver,
// its save routines and the importers of the execution files.
struct ContextoExecucao {
    int ErrosApply = 0;                   // apply errors of the running execution incorporation
    int PK_Despes = 0;                    // the last commitment key (DESPES.PKEMP) given out
    int MAX_Nempg = 0;                    // the highest commitment number (DESPES.NEMPG) at the start
    int PK_Ordpag = 0;                    // the last payment-order key (ORDPAG.ORDPG) given out
    int PK_TipoExtra = 0;                 // the last extra-budgetary type key (TIPO_EXTRA.CODIGO) given out
    std::string cnpjEntidadeIncorporacao; // the entity's CNPJ as read from ORGAO.CSV
    // The halves of the run's bank transfers (CTB 21), in step with the cached TRANSFERENCIA rows:
    // forgotten whenever those start empty.
    MetadesTransferencia transferencias;
};

} // namespace tce::execucao
