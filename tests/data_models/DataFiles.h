#pragma once

// Small file helpers the data-model tests share.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/resource.h>

namespace data_models_test {

// The whole file, or nothing when it cannot be read.
inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lowers the file-size limit for the scope, so that every save of more than a few bytes fails.
struct FileSizeLimit {
    rlimit old{};
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit low = old;
        low.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

}  // namespace data_models_test
