#pragma once
#include "engine/ParametrosIncorporacao.h"
#include "engine/ResultadoIncorporacao.h"

namespace tce { class DMIncorporacao; class ModuloAno; }

namespace tce::execucao {

class DriverExecucao;

// The execution kind of Incorporar: the frame around the year module's execution driver.
// `parametros` as Incorporar set them straight.
//
// 1. The fifteen files are checked (the module's VerificaArquivos); a missing one has been named to
//    the user and the run ends with Falhou, nothing in the database changed.
// 2. Before anything is written, a look for another workstation's run (an interrupted run's mark
//    repaired): while one holds the database the user is told and the run ends with Falhou,
//    nothing written. Then, each statement taking effect at once, the marker columns added where
//    missing, the index statistics refreshed, the run's mark left (ExecucaoInterrompida.h). An
//    error up to here leaves for the global handler: this run switched nothing, so nothing is
//    put back.
// 3. Under the mark, each at once: the entity marked as incorporated (TABEMPRESA.INCORPORADO 'S'),
//    the entity's lock date cleared, the product's triggers switched off.
// 4. In one transaction: the month's earlier run of the entity removed, the generators moved up to
//    the keys the transaction sees, the driver's cached queries prepared (preparaQuerys) with its
//    key counters taken from those same keys, the driver run
//    (IncorporacaoExecucaoOrcamentariaExtra); the transaction is committed when the driver
//    completed (Concluida), after the generators moved up to the run's own keys, and rolled back
//    otherwise (Cancelada; Falhou after a refused save; an error) by undoing it to its start over
//    a busy bar (DesfazMes: a cancel's end dialog comes at once, the undo going on behind it; a
//    failure's label shows "Desfazendo as alterações do mês..." meanwhile), which leaves the month exactly as it was, no record version of the run behind, and gives the generators back what the run took. Then the triggers switched on, the lock
//    date set to the month's last day (31 December for month 13) and the run's mark removed. The
//    driver's result is the run's.
// 5. An error in step 3 or 4: the month's transaction is rolled back, the generators put back at
//    the keys stored, the triggers switched on, the lock date set and the mark removed (each at
//    once); an error of step 4 is then shown as "Houve erros na incorporação! Entrar em Contato
//    com suporte!\r\n" followed by its text (a conversion error with its file and line), "\r\n"
//    and "O mês foi mantido como estava antes da incorporação." ("O mês foi incorporado." when it
//    came after the commit; when the database could not be put back, the mark stays and the text
//    adds that the next start does it), and the run ends with Falhou; an error of step 3 leaves
//    for the global handler.
// "Cancelar" (DMIncorporacao::PedirCancelamento) stops the statement running from step 2 on at once
// and is seen after the steps of 3, between the files and right before the commit: the month's
// transaction is then rolled back and the database put back as after an error, and the run ends
// with Cancelada, the label showing "Cancelando a incorporação..." until the run has stopped, then
// the cancel text behind its dialog while the month is undone. Pressed after the commit, it stops nothing: the label says that the month is
// written and the run finishing ("O mês já foi gravado; finalizando a incorporação...").
// From the month read on the label says "Finalizando a incorporação do mês de <mês>...", which
// stays until the end's own text (the end message's first line) replaces it.
// The driver's FimDaExecucao runs at the end of every run that passed step 1.
ResultadoIncorporacao IncorporarExecucao(DMIncorporacao& dm, ModuloAno& modulo, DriverExecucao& driver,
                                         const ParametrosIncorporacao& parametros);

} // namespace tce::execucao
