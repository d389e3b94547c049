#pragma once
#include <functional>
#include <string_view>

namespace tce {

namespace db { class Attachment; class Transaction; }
class DMIncorporacao;
struct MaioresChaves;

// The product's counter row GEN_ID_CONTAS (NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK): the product's
// workstations take the next commitment and order numbers from it, each in a transaction of its
// own that may stay open while a document is typed. The program moves it in a short transaction
// that reserves the table for its writes (PROTECTED WRITE): it starts only once no other
// transaction that wrote the row is open, so that what such a transaction committed is seen and
// kept, and two workstations never add a row each.
//
// NEMPGRE is the product's own: the program never computes it. A row that is there keeps it, moved
// up or set back alike; only a row the program makes (a table without a row, or one of several rows
// rebuilt as one) gets 0.

// The table of the counter row.
inline constexpr std::string_view TabelaDoContador = "GEN_ID_CONTAS";

// The label while a run waits for the counter row that another workstation holds.
inline constexpr const char* TextoAguardandoContador =
    "Aguardando outra estação liberar o contador de empenhos e ordens...";

// Said at the end of a run or an undo whose counter row another workstation held for the whole
// wait: the month was written, and the counter is moved up later.
inline constexpr const char* TextoContadorPendente =
    "O contador de empenhos e ordens estava em uso por outra estação e não pôde ser atualizado agora; ele será "
    "atualizado na próxima incorporação ou na próxima vez que o programa for iniciado.";

// How long a writer of the counter row waits for another workstation that holds it (0: not at
// all), what it does once before it starts waiting (a label), and what it does between two tries
// (a look at the cancel, which may throw to end the wait).
struct EsperaPeloContador {
    static constexpr int SegundosPadrao = 5;
    int segundos = SegundosPadrao;
    std::function<void()> aoEsperar;
    std::function<void()> entreTentativas;
};

// The wait of an undo after its commit: the standard time, the window's label saying what the
// undo waits for.
EsperaPeloContador EsperaComRotulo(DMIncorporacao& dm);
// The wait of a run before its commit: the same, and "Cancelar" ends it at once
// (IncorporacaoCancelada).
EsperaPeloContador EsperaCancelavel(DMIncorporacao& dm);

// What the move up does with a table that has no row.
enum class SemLinha { CriaUma, DeixaSem };

// Moves each column of every row up to its key, in one statement, and only where a column is below
// it (or NULL): NEMPG to the budgetary commitments' number, NEMPGEX to the extra-budgetary ones',
// ORDPG and ORDPGPK to the orders'; NEMPGRE stays as it is. A table without a row gets one of the
// keys with NEMPGRE 0 (SemLinha::CriaUma) or stays empty. Nothing is written, and nothing waited
// for, when no column is below its key. Returns false when another workstation held the row for
// the whole wait: then nothing was written, and a later call moves it up.
bool SobeContador(db::Attachment& conexao, const MaioresChaves& chaves, const EsperaPeloContador& espera,
                  SemLinha semLinha = SemLinha::CriaUma);

// Sets the table back to one row of the keys stored, read by `chavesGuardadas` in the counter's
// transaction once the table is free, so that a number another workstation committed meanwhile is
// among them: its one row set to them, NEMPGRE kept; several rows, or none, rebuilt as one new row
// (NEMPGRE 0). A table of one row that lies nowhere above the keys as committed holds no
// number to give back: it is only moved up (SobeContador), so that a workstation that holds the row
// (a document being typed) is not waited for when nothing is to change. Returns false when another
// workstation held the row for the whole wait: then nothing was written.
bool RestauraContador(db::Attachment& conexao, const std::function<MaioresChaves(db::Transaction&)>& chavesGuardadas,
                      const EsperaPeloContador& espera);

} // namespace tce
