#pragma once
// Why a file the user chose was not taken, as a short code that the pages turn into a
// sentence: the file is of another kind, it is damaged, an entry's name is not safe to
// write, or the result could not be written (a full disk, say). An empty code: nothing was
// refused.
#include <QString>

namespace FileRefusal {

inline QString wrongKind() { return QStringLiteral("wrong-kind"); }
inline QString damaged() { return QStringLiteral("damaged"); }
inline QString unsafeName() { return QStringLiteral("unsafe-name"); }
inline QString writeFailed() { return QStringLiteral("write-failed"); }

}  // namespace FileRefusal
