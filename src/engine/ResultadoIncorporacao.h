#pragma once

namespace tce {

// How a run, or one of its steps (preparing the folder, loading a file, reading its lines),
// ended. The window shows its end message and offers the apportionment only after Concluida;
// after Cancelada it says that the run was cancelled and the month kept as it was; after Falhou
// the run has shown its error and ends without either.
enum class ResultadoIncorporacao {
    Concluida, // done
    Cancelada, // the user pressed "Cancelar"; the label says so
    Falhou,    // a file missing or unreadable, a save the database refused: its message was shown
};

} // namespace tce
