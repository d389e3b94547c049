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
// 2. Then, each statement taking effect at once: the marker columns added where missing, the
//    run's mark left (an interrupted run's mark repaired first; while another workstation's run
//    holds the database the user is told and the run ends with Falhou, nothing written), the
//    entity marked as incorporated (TABEMPRESA.INCORPORADO 'S'), the entity's lock date cleared,
//    the product's triggers switched off.
// 3. In one transaction: the month's earlier run of the entity removed, the generators re-aligned
//    with the keys the transaction sees, the driver's cached queries prepared (preparaQuerys) with
//    its key counters taken from those same keys, the driver run
//    (IncorporacaoExecucaoOrcamentariaExtra); the transaction is committed when the driver
//    completed (Concluida) and rolled back otherwise (Cancelada; Falhou after a refused save),
//    which leaves the month exactly as it was. Then the generators re-aligned again with what is
//    stored, the triggers switched on, the lock date set to the month's last day (31 December for
//    month 13) and the run's mark removed. The driver's result is the run's.
// 4. An error in step 2 or 3: the month's transaction is rolled back, the generators re-aligned,
//    the triggers switched on, the lock date set and the mark removed (each at once); an error of
//    step 3 is then shown as "Houve erros na incorporação! Entrar em Contato com suporte!\r\n"
//    followed by its text (a conversion error with its file and line), "\r\n" and "O mês foi
//    mantido como estava antes da incorporação.", and the run ends with Falhou; an error of step 2
//    leaves for the global handler.
// "Cancelar" (DMIncorporacao::PedirCancelamento) is seen between the steps of 2, between the files
// and right before the commit, and stops the statement running in 2 and 3 at once: before the
// run's mark nothing is undone; after it, the month's transaction is rolled back and the database
// restored as in 4, and the run ends with Cancelada, the label showing the cancel text.
// The driver's FimDaExecucao runs at the end of every run that passed step 1.
ResultadoIncorporacao IncorporarExecucao(DMIncorporacao& dm, ModuloAno& modulo, DriverExecucao& driver,
                                         const ParametrosIncorporacao& parametros);

} // namespace tce::execucao
