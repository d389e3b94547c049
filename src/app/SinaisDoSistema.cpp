/*
 * Routes SIGTERM, SIGINT and SIGHUP to the window's thread. The handler writes the signal number
 * as one byte into a non-blocking pipe, and a QSocketNotifier on the read end calls Ler, which
 * turns each pending byte into pedidoDeEncerramento. The pipe's ends are file-scope state because
 * the handler can reach nothing else; the constructor sets them, and the destructor closes them
 * and resets them to -1.
 */
#include "SinaisDoSistema.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include <QSocketNotifier>

namespace tce {

namespace {

constexpr int Sinais[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's ends: the handler writes, the window's thread reads.
int tuboEscrita = -1;
int tuboLeitura = -1;

void AoSinal(int sinal) {
    // errno is saved and restored so that the interrupted code never sees the write's error.
    const int erroAntes = errno;
    const auto byte = static_cast<unsigned char>(sinal);
    [[maybe_unused]] const ssize_t escrito = ::write(tuboEscrita, &byte, 1); // full pipe: one is on its way
    errno = erroAntes;
}

void Instalar(void (*tratador)(int)) {
    struct sigaction acao = {};
    acao.sa_handler = tratador;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (const int sinal : Sinais)
        ::sigaction(sinal, &acao, nullptr);
}

} // namespace

SinaisDoSistema::SinaisDoSistema(QObject* pai) : QObject(pai) {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("pipe2");
    tuboLeitura = tubo[0];
    tuboEscrita = tubo[1];
    notificador_ = new QSocketNotifier(tuboLeitura, QSocketNotifier::Read, this);
    connect(notificador_, &QSocketNotifier::activated, this, [this] { Ler(); });
    Instalar(AoSinal);
}

SinaisDoSistema::~SinaisDoSistema() {
    // The defaults go back before the pipe closes, so no handler can write to a closed descriptor.
    Instalar(SIG_DFL);
    delete notificador_;
    ::close(tuboLeitura);
    ::close(tuboEscrita);
    tuboLeitura = tuboEscrita = -1;
}

void SinaisDoSistema::Reafirmar() {
    if (tuboEscrita >= 0)
        Instalar(AoSinal);
}

void SinaisDoSistema::Ler() {
    unsigned char byte = 0;
    // The read is non-blocking, so the loop stops once the pipe is empty, and a burst of signals
    // emits once per byte.
    while (::read(tuboLeitura, &byte, 1) == 1)
        emit pedidoDeEncerramento(byte);
}

} // namespace tce
