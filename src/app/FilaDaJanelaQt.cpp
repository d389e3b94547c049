/*
 * Runs work on the application's thread. naJanela compares the calling thread with that thread,
 * and postar queues each action into its event loop, wrapped so that an error it throws reaches
 * the handler.
 */
#include "FilaDaJanelaQt.h"

#include <utility>

#include <QCoreApplication>
#include <QThread>

#include "TratamentoExcecoes.h"

namespace tce {

bool FilaDaJanelaQt::naJanela() const {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

void FilaDaJanelaQt::postar(std::function<void()> acao) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [acao = std::move(acao)] { TratamentoExcecoes::Protegido(acao); },
        Qt::QueuedConnection);
}

} // namespace tce
