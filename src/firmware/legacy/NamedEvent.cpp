/*
 * Wraps a named POSIX semaphore as an event: Set() posts, Reset() drains the count to zero, and a
 * successful wait takes one post. While m_sem is SEM_FAILED, these calls do nothing or report
 * failure.
 */
#include "firmware/legacy/NamedEvent.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

namespace FirmUpdate {

namespace {
// POSIX wants the name of a named semaphore to start with a slash.
std::string semName(const std::string& name)
{
    return !name.empty() && name[0] == '/' ? name : "/" + name;
}
} // namespace

CMacEventImp::~CMacEventImp()
{
    Close();
}

bool CMacEventImp::Create(const std::string& name)
{
    Close();
    m_name = semName(name);
    m_sem = sem_open(m_name.c_str(), O_CREAT | O_EXCL, 0666, 0);
    if (m_sem != SEM_FAILED) {
        m_created = true;
        return true;
    }
    // An existing name is opened all the same, yet the result is false: the object may be usable,
    // but it is not the creator and leaves the name in place on Close().
    if (errno == EEXIST) {
        m_sem = sem_open(m_name.c_str(), 0);
        return false;
    }
    std::fprintf(stderr, "sem_open() was failed. (err=%d)\n", errno);
    return false;
}

bool CMacEventImp::Open(const std::string& name)
{
    Close();
    m_name = semName(name);
    m_sem = sem_open(m_name.c_str(), 0);
    return m_sem != SEM_FAILED;
}

void CMacEventImp::Close()
{
    if (m_sem != SEM_FAILED) sem_close(m_sem);
    // The creator removes the name, so that none is left behind in the system.
    if (m_created) sem_unlink(m_name.c_str());
    m_sem = SEM_FAILED;
    m_created = false;
}

bool CMacEventImp::Set()
{
    return m_sem != SEM_FAILED && sem_post(m_sem) == 0;
}

void CMacEventImp::Reset()
{
    if (m_sem == SEM_FAILED) return;
    while (sem_trywait(m_sem) == 0) {
    }
}

int CMacEventImp::WaitForSingleObject(int ms)
{
    if (m_sem == SEM_FAILED) return EBADF;
    int rc = 0;
    if (ms == -1) {
        // A signal can end the wait without a post, so it is started again.
        do {
            rc = sem_wait(m_sem);
        } while (rc != 0 && errno == EINTR);
    } else {
        rc = sem_trywait(m_sem);
    }
    if (rc == 0) return 0;
    // EAGAIN means the count was zero, reported as 100.
    return errno == EAGAIN ? 100 : errno;
}

} // namespace FirmUpdate
