#include "app/TerminationSignals.h"

#include "app/AppLog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Made once and kept for the life of the process: a handler running on another thread while
// the object goes must never write to a descriptor that was closed and handed out again.
int g_sockets[2] = {-1, -1};

bool makeSockets() {
    if (g_sockets[0] >= 0)
        return true;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    g_sockets[0] = fds[0];
    g_sockets[1] = fds[1];
    return true;
}

extern "C" void onTerminationSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full socket already holds a request to end; this one adds nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_sockets[1], &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (!makeSockets()) {
        qCWarning(tkApp) << "No socket for the termination signals:" << std::strerror(errno);
        return;
    }
    // What an earlier instance left unread is not for this one.
    unsigned char stale[64];
    while (::read(g_sockets[0], stale, sizeof stale) > 0) {
    }
    m_notifier = new QSocketNotifier(g_sockets[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &m_previous[i]);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
}

void TerminationSignals::readPending() {
    unsigned char numbers[16];
    const ssize_t n = ::read(g_sockets[0], numbers, sizeof numbers);
    for (ssize_t i = 0; i < n; ++i)
        emit received(numbers[i]);
}
