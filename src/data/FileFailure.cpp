/*
 * Routes the reason for a failure to whoever is listening, through the per-thread pointer t_sink
 * to the atomic inside a FileFailureNote. A note or a Forward puts its own target in when built
 * and the previous one back when destroyed, so they must end in reverse order of creation, on the
 * thread that made them. Code deep in a call can then note an errno without knowing its listener,
 * which later reads the reason or its key.
 */
#include "data/FileFailure.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "data/MBDFTopBlock.h"
#include "data/FileAccessor.h"

namespace FILECACHE {
namespace {

thread_local FileFailureNote::Sink t_sink = nullptr;

}  // namespace

QString fileFailureKey(FileFailure failure)
{
    switch (failure) {
    case FileFailure::None: return {};
    case FileFailure::WrongKind: return QStringLiteral("wrong-kind");
    case FileFailure::Damaged: return QStringLiteral("damaged");
    case FileFailure::UnsafeName: return QStringLiteral("unsafe-name");
    case FileFailure::DiskFull: return QStringLiteral("disk-full");
    case FileFailure::PermissionDenied: return QStringLiteral("permission-denied");
    case FileFailure::NotFound: return QStringLiteral("not-found");
    case FileFailure::Other: break;
    }
    return QStringLiteral("failed");
}

FileFailure fileFailureFromErrno(int error)
{
    switch (error) {
    case 0: return FileFailure::None;
    // A used-up quota and the file size limit are told as a full disk.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileFailure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return FileFailure::PermissionDenied;
    case ENOENT:
    case ENOTDIR: return FileFailure::NotFound;
    default: return FileFailure::Other;
    }
}

FileFailure unreadableFileFailure(const std::string& path)
{
    FileAccessor file;
    if (failed(file.open(path.c_str(), FileAccessor::ExistingReadOnly))) {
        return FileFailure::Other;  // the open noted its own reason
    }
    const size_t tagSize = std::strlen(MBDFTopBlock::kTag);
    std::vector<char> head(tagSize);
    uint32_t count = 0;
    // A file shorter than the tag leaves count below tagSize and so ends as WrongKind, as does a
    // failed read.
    const bool read = !failed(file.read(head.data(), uint32_t(tagSize), count)) && count == tagSize;
    file.cancel();
    return read && std::memcmp(head.data(), MBDFTopBlock::kTag, tagSize) == 0 ? FileFailure::Damaged
                                                                               : FileFailure::WrongKind;
}

FileFailureNote::FileFailureNote() : m_previous(t_sink)
{
    t_sink = &m_failure;
}

FileFailureNote::~FileFailureNote()
{
    t_sink = m_previous;
}

QString FileFailureNote::failedKey() const
{
    return fileFailureKey(failure() == FileFailure::None ? FileFailure::Other : failure());
}

void FileFailureNote::note(FileFailure failure)
{
    if (t_sink == nullptr || failure == FileFailure::None) {
        return;
    }
    // The exchange succeeds only while the sink still holds None, so when several workers share
    // one sink a single reason gets in and later ones are dropped.
    int none = int(FileFailure::None);
    (void)t_sink->compare_exchange_strong(none, int(failure));
}

void FileFailureNote::noteErrno(int error)
{
    note(fileFailureFromErrno(error));
}

FileFailureNote::Sink FileFailureNote::currentSink()
{
    return t_sink;
}

// The sink is borrowed from a note, which has to outlive this object. A null sink turns noting off
// for the thread.
FileFailureNote::Forward::Forward(Sink sink) : m_previous(t_sink)
{
    t_sink = sink;
}

FileFailureNote::Forward::~Forward()
{
    t_sink = m_previous;
}

}  // namespace FILECACHE
