/*
 * Builds one EXECUTE BLOCK whose loop runs the caller's statement once per row number.
 */
#include "support/LinhasEmMassa.h"

namespace tce::test {

void InsereLinhasNumeradas(db::Attachment& conexao, int quantas, const std::string& insere) {
    constexpr int Primeira = 5000000;
    // For example, quantas 3 runs I = 5000000 to 5000002 and stops at I < 5000003; quantas 0 runs
    // nothing.
    conexao.execute("EXECUTE BLOCK AS DECLARE I INTEGER = " + std::to_string(Primeira) + "; BEGIN WHILE (I < " +
                    std::to_string(Primeira + quantas) + ") DO BEGIN " + insere + "; I = I + 1; END END");
}

} // namespace tce::test
