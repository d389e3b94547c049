/*
 * Only the display role of the size and date columns is rewritten, and only when the source is a
 * QFileSystemModel. The proxy index is mapped back to the file model to read the raw size and
 * date.
 */
#include "DatasETamanhosNoLocal.h"

#include <QFileSystemModel>
#include <QLocale>

namespace tce {

QVariant DatasETamanhosNoLocal::data(const QModelIndex& indice, int papel) const {
    // A null result means the source is not a file model, so nothing is changed.
    const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (papel != Qt::DisplayRole || arquivos == nullptr || !indice.isValid())
        return QIdentityProxyModel::data(indice, papel);
    const QModelIndex origem = mapToSource(indice);
    switch (indice.column()) {
    case ColunaTamanho:
        // Folders show no size, as in the file model.
        return arquivos->isDir(origem) ? QString() : QLocale().formattedDataSize(arquivos->size(origem));
    case ColunaData:
        return QLocale().toString(arquivos->lastModified(origem), QLocale::ShortFormat);
    default:
        return QIdentityProxyModel::data(indice, papel);
    }
}

} // namespace tce
