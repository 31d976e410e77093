#pragma once
// Why a file operation failed, in the terms a user is told: the result codes of the block data
// library say where it failed, not whether the disk was full or the folder not writable.
//
// An operation that wants the reason keeps a FileFailureNote for its length; whatever it
// calls notes the first reason it meets, on the same thread or on worker threads that
// forward to it. With no note kept, noting costs nothing and goes nowhere.
#include <QString>

#include <atomic>
#include <string>

namespace FILECACHE {

enum class FileFailure {
    None = 0,
    WrongKind,         // a readable file, but not of the kind asked for
    Damaged,           // of the kind, but it does not read whole
    UnsafeName,        // names a place outside where it is unpacked
    DiskFull,
    PermissionDenied,
    NotFound,
    Other,
};

// "wrong-kind", "damaged", "unsafe-name", "disk-full", "permission-denied", "not-found",
// "failed"; empty for None.
QString fileFailureKey(FileFailure failure);
FileFailure fileFailureFromErrno(int error);
// For a file that did not read as a block data file: Damaged when it starts as one, WrongKind
// when it is some other file, or the reason it could not be opened.
FileFailure unreadableFileFailure(const std::string& path);

class FileFailureNote {
public:
    FileFailureNote();
    ~FileFailureNote();
    FileFailureNote(const FileFailureNote&) = delete;
    FileFailureNote& operator=(const FileFailureNote&) = delete;

    FileFailure failure() const { return FileFailure(m_failure.load()); }
    // The key of what was noted, for an operation known to have failed ("failed" when nothing
    // was noted).
    QString failedKey() const;

    // The first reason noted during the innermost note of this thread wins.
    static void note(FileFailure failure);
    static void noteErrno(int error);

    // Where this thread's notes go, for handing to worker threads.
    using Sink = std::atomic<int>*;
    static Sink currentSink();
    // Sends a worker thread's notes to the sink of the thread that started it, while it lives.
    class Forward {
    public:
        explicit Forward(Sink sink);
        ~Forward();
        Forward(const Forward&) = delete;
        Forward& operator=(const Forward&) = delete;

    private:
        Sink m_previous;
    };

private:
    std::atomic<int> m_failure{0};
    Sink m_previous;
};

}  // namespace FILECACHE
