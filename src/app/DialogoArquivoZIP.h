#pragma once
#include <QFileDialog>

namespace tce {

// The open-file dialog for the remittance ZIP (`selecionaZIP`): the toolkit's own dialog, not
// the desktop's, so that all its texts, sizes and dates are the program's Portuguese ones.
// It opens in PastaInicial(caminhoDigitado, pastaSemZIP) with the typed file, when it exists,
// selected.
class DialogoArquivoZIP : public QFileDialog {
    Q_OBJECT
public:
    DialogoArquivoZIP(QWidget* dono, const QString& caminhoDigitado, const QString& pastaSemZIP = {});

    // The folder the dialog opens in: the folder named by the typed path, when the path is
    // absolute and that folder exists (the path itself when it names a folder, else the folder
    // that holds it); otherwise `pastaSemZIP`, when it is an absolute path of an existing folder;
    // otherwise the user's home folder. Never the working folder.
    static QString PastaInicial(const QString& caminhoDigitado, const QString& pastaSemZIP = {});
};

} // namespace tce
