#pragma once
#include <exception>
#include <string>

namespace tce {

class DMIncorporacao;

// The labels of the program's start while it works beside the window.
inline constexpr const char* TextoVerificandoExecucaoInterrompida =
    "Verificando se alguma execução foi interrompida no banco de dados...";
inline constexpr const char* TextoLimpandoTransacaoMorta =
    "Limpando o banco de dados do que a execução interrompida deixou...";

// The program's start on the year database of `dm` (exercise year `exercicio`), once the window
// shows its lists; ControladorIncorporacao::FormShow runs it beside the window, with the controls
// in their run states, so that no run can begin before it has ended:
// - a run that another start left interrupted is repaired where the configured user may
//   (PartidaNaBase). When the repair or the probe of the mark fails, the user is told in
//   Portuguese what failed and why (MensagemFalhaNaPartida), and the start goes on: the window
//   works for what it can do, and a run, an undo or an apportionment probes the mark again first;
// - when a transaction left dead lies behind (a killed run's: HaTransacaoMorta), the database is
//   swept, under its own label. A database without one is not swept: a sweep reads it whole;
// - a counter row that another workstation held at the end of a run is moved up (AjustaContador);
//   what the database refuses here the next run meets and reports.
void PartidaDoPrograma(DMIncorporacao& dm, int exercicio);
// Its database work but the counter row: the repair and the sweep.
void ReparaNaPartida(DMIncorporacao& dm);

// "Não foi possível verificar se alguma incorporação, desincorporação ou rateio foi interrompido
// ..." with the reason in the words of the global error handler (errors::AppException).
std::string MensagemFalhaNaPartida(std::exception_ptr erro);

} // namespace tce
