#pragma once
// A named event over a POSIX named semaphore, shared between processes by its name.
#include <semaphore.h>

#include <memory>
#include <string>

namespace FirmUpdate {

class CMacEventImp {
public:
    ~CMacEventImp();
    // Creates the semaphore (count 0, mode 0666); true when created here. One that exists
    // already is opened instead and false returned.
    bool Create(const std::string& name);
    bool Open(const std::string& name);
    void Close();
    bool Set();
    // Takes every pending post.
    void Reset();
    // ms = -1 waits for a post; any other value only tries once. 0 when a post was taken,
    // 100 when none was there, otherwise the error number.
    int WaitForSingleObject(int ms);
    bool isOpen() const { return m_sem != SEM_FAILED; }
    bool created() const { return m_created; }

private:
    std::string m_name;
    sem_t* m_sem = SEM_FAILED;
    bool m_created = false;
};

class CPJEvent {
public:
    CPJEvent() : m_imp(std::make_unique<CMacEventImp>()) {}
    bool Create(const std::string& name) { return m_imp->Create(name); }
    bool Open(const std::string& name) { return m_imp->Open(name); }
    void Close() { m_imp->Close(); }
    bool Set() { return m_imp->Set(); }
    bool Send() { return m_imp->Set(); }
    void Reset() { m_imp->Reset(); }
    int WaitForSingleObject(int ms) { return m_imp->WaitForSingleObject(ms); }
    bool Receive(int ms) { return m_imp->WaitForSingleObject(ms) == 0; }

private:
    std::unique_ptr<CMacEventImp> m_imp;
};

} // namespace FirmUpdate
