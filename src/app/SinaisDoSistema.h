#pragma once
#include <QObject>

class QSocketNotifier;

namespace tce {

// The system's requests to end the program (SIGTERM: a shutdown, a logout, `kill`; SIGINT; SIGHUP:
// the terminal or the session gone), taken by the program itself and handed to the window's
// thread as `pedidoDeEncerramento`, through a pipe that the handler writes one byte to (the only
// thing a handler may safely do) and a notifier of the window's event loop reads.
//
// The Firebird client library, at its first call, installs a handler of its own for SIGINT and
// SIGTERM over whatever it finds (the handler found is kept and called too), and its handler shuts
// every connection down at once, under a window that stays open with dead connections and a run
// that fails half-way. So the handlers are installed when this object is made, before the first
// connection, and again by Reafirmar once the library has made its first call: the library
// installs its own only once, so from then on a signal reaches the program alone.
class SinaisDoSistema : public QObject {
    Q_OBJECT
public:
    explicit SinaisDoSistema(QObject* pai = nullptr);
    // The system's defaults back.
    ~SinaisDoSistema() override;
    SinaisDoSistema(const SinaisDoSistema&) = delete;
    SinaisDoSistema& operator=(const SinaisDoSistema&) = delete;

    // The program's handlers again, over one the client library put in their place.
    static void Reafirmar();

signals:
    // On the window's thread, once per signal received.
    void pedidoDeEncerramento(int sinal);

private:
    void Ler();

    QSocketNotifier* notificador_ = nullptr;
};

} // namespace tce
