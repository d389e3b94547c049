#pragma once
#include <QIdentityProxyModel>

namespace tce {

// Shows a QFileSystemModel's file sizes and modification dates in the program's locale
// (QLocale(), Brazilian Portuguese), where the toolkit's file model formats them in the
// system's locale. Every other column, role and the sorting stay the file model's own.
// For a source that is not a QFileSystemModel it changes nothing.
class DatasETamanhosNoLocal : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The columns of QFileSystemModel.
    static constexpr int ColunaTamanho = 1;
    static constexpr int ColunaData = 3;

    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
};

} // namespace tce
