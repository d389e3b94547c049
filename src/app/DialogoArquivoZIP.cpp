/*
 * The constructor sets up a non-native open dialog over the locale proxy. PastaInicial chooses its
 * folder from the typed path, then the fallback folder, then the home folder.
 */
#include "DialogoArquivoZIP.h"

#include <QDir>
#include <QFileInfo>

#include "DatasETamanhosNoLocal.h"

namespace tce {

DialogoArquivoZIP::DialogoArquivoZIP(QWidget* dono, const QString& caminhoDigitado, const QString& pastaSemZIP)
    : QFileDialog(dono, "Abrir", PastaInicial(caminhoDigitado, pastaSemZIP)) {
    setObjectName("selecionaZIP");
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilter("Arquivo ZIP (*.ZIP *.zip)");
    // The proxy's parent is the dialog, so it is deleted with it.
    setProxyModel(new DatasETamanhosNoLocal(this));
    setDirectory(PastaInicial(caminhoDigitado, pastaSemZIP));
    const QFileInfo digitado(caminhoDigitado.trimmed());
    // Only the file name is given, relative to the folder set above.
    if (digitado.isAbsolute() && digitado.isFile())
        selectFile(digitado.fileName());
}

QString DialogoArquivoZIP::PastaInicial(const QString& caminhoDigitado, const QString& pastaSemZIP) {
    const QFileInfo digitado(caminhoDigitado.trimmed());
    if (!caminhoDigitado.trimmed().isEmpty() && digitado.isAbsolute()) {
        // For a typed "/x/remessa.zip" whose folder /x exists, /x is chosen even if the file does
        // not exist.
        const QFileInfo pasta(digitado.isDir() ? digitado.absoluteFilePath() : digitado.absolutePath());
        if (pasta.isDir())
            return pasta.absoluteFilePath();
    }
    const QFileInfo semZIP(pastaSemZIP);
    if (!pastaSemZIP.isEmpty() && semZIP.isAbsolute() && semZIP.isDir())
        return QDir::cleanPath(semZIP.absoluteFilePath());
    // A relative path is never resolved, so the result does not depend on the working folder.
    return QDir::homePath();
}

} // namespace tce
