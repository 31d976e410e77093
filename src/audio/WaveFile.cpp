/*
 * Converts clips to and from WAV bytes on a QIODevice and wraps both directions for whole files.
 * Saving builds the complete WAV in memory before SafeSave writes it; loading reads the whole file
 * first and parses it through a QBuffer. Header fields are packed and unpacked byte by byte, low
 * byte first, so the byte order of the host does not matter. Partial reads and writes are
 * continued until done, and one that moves no bytes counts as a failure.
 */
#include "audio/WaveFile.h"

#include "audio/AudioClip.h"
#include "audio/AudioLog.h"
#include "audio/QuickAudioFormat.h"
#include "platform/fs/SafeSave.h"

#include <QBuffer>
#include <QFileDevice>
#include <QIODevice>

#include <cstring>
#include <vector>

namespace AudioKit {

namespace {

void putU16(char* p, quint16 v) {
    p[0] = char(v & 0xff);
    p[1] = char(v >> 8);
}
void putU32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xff);
}
quint16 u16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint16(b[0] | (b[1] << 8));
}
quint32 u32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    // Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

bool writeAll(QIODevice& device, const char* data, qint64 size) {
    while (size > 0) {
        // A device may accept fewer bytes than offered, so the loop goes on from where the last
        // write stopped. A size of 0 succeeds without touching the device.
        const qint64 n = device.write(data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Bytes the device can still deliver, or -1 when it cannot tell.
qint64 bytesLeft(QIODevice& device) {
    if (device.isSequential())
        return device.bytesAvailable();
    return device.size() - device.pos();
}

// Reads exactly size bytes or fails.
bool readExactly(QIODevice& device, char* out, qint64 size) {
    while (size > 0) {
        const qint64 n = device.read(out, size);
        // Zero means that nothing more could be read now, which ends the loop as a failure instead
        // of spinning.
        if (n <= 0)
            return false;
        out += n;
        size -= n;
    }
    return true;
}

}  // namespace

bool writeWave(QIODevice& device, const AudioClip& clip) {
    const QAudioFormat& format = clip.rawDataFormat();
    // The channel count must fit the 16-bit header field. Checking before the first write keeps
    // the device untouched on refusal.
    if (!isUsableFormat(format) || format.channelCount() > 0xffff)
        return false;
    const QByteArray& data = clip.rawData();
    const quint32 bytes = quint32(bytesPerSample(format.sampleFormat()));
    const quint32 channels = quint32(format.channelCount());
    const quint32 rate = quint32(format.sampleRate());
    // The sizes are 32-bit fields: larger data keeps its low 32 bits.
    const quint32 dataSize = quint32(quint64(data.size()) & 0xffffffffu);

    char header[44];
    std::memcpy(header, "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: the remaining 36 header bytes plus
    // the data. 1000 data bytes give 1036.
    putU32(header + 4, dataSize + 36);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    putU32(header + 16, 16);
    // readWave accepts tag 1 alone, so a float clip written here cannot be read back by it.
    putU16(header + 20, format.sampleFormat() == QAudioFormat::Float ? 3 : 1);
    putU16(header + 22, quint16(channels));
    putU32(header + 24, rate);
    // Bytes per second, then bytes per frame and bits per sample: 48000 Hz mono Int16 gives 96000,
    // 2 and 16.
    putU32(header + 28, channels * bytes * rate);
    putU16(header + 32, quint16(bytes * channels));
    putU16(header + 34, quint16(bytes * 8));
    std::memcpy(header + 36, "data", 4);
    putU32(header + 40, dataSize);

    if (!writeAll(device, header, sizeof header) || !writeAll(device, data.constData(), data.size()))
        return false;
    // A file buffers; its errors show only when the buffer goes out.
    if (auto* file = qobject_cast<QFileDevice*>(&device))
        return file->flush();
    return true;
}

std::unique_ptr<AudioClip> readWave(QIODevice& device) {
    // Covers the RIFF header, the "fmt " chunk header and the 16 bytes of format fields, so the
    // offsets used below match those in writeWave.
    char header[36];
    if (!readExactly(device, header, sizeof header))
        return nullptr;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0 ||
        std::memcmp(header + 12, "fmt ", 4) != 0 || u16(header + 20) != 1)
        return nullptr;
    if (u32(header + 16) >= 25) {
        char extension[2];
        if (device.peek(extension, 2) != 2)
            return nullptr;
        // The peek left the two length bytes unread, so they are part of the skip. A "fmt " size
        // of 40 with an extension length of 22 skips 24 bytes, which with the 16 already read
        // makes 40.
        const qint64 skip = qint64(u16(extension)) + 2;
        std::vector<char> skipped(static_cast<size_t>(skip));
        if (!readExactly(device, skipped.data(), skip))
            return nullptr;
    }
    char chunk[8];
    if (!readExactly(device, chunk, sizeof chunk))
        return nullptr;

    QAudioFormat::SampleFormat sampleFormat;
    // The bits per sample alone choose the sample format; other widths, such as 24, are refused.
    switch (u16(header + 34)) {
    case 8:
        sampleFormat = QAudioFormat::UInt8;
        break;
    case 16:
        sampleFormat = QAudioFormat::Int16;
        break;
    case 32:
        sampleFormat = QAudioFormat::Int32;
        break;
    default:
        return nullptr;
    }
    const qint64 dataSize = u32(chunk + 4);
    const qint64 left = bytesLeft(device);
    // Nothing is allocated for a size the device cannot hold.
    if (left >= 0 && dataSize > left)
        return nullptr;
    // The bytes can stay uninitialized because readExactly either fills them all or the array is
    // dropped. A data size of 0 gives a clip without bytes.
    QByteArray data(dataSize, Qt::Uninitialized);
    if (!readExactly(device, data.data(), dataSize))
        return nullptr;
    // Masking off the top bit keeps the rate from turning negative as an int.
    const QAudioFormat format = plainFormat(u16(header + 22), int(u32(header + 24) & 0x7fffffff), sampleFormat);
    return std::make_unique<AudioClip>(data, format);
}

bool saveWaveFile(const QString& path, const AudioClip& clip, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Rendering to memory first means that a format that cannot be written fails before the target
    // file is touched.
    if (!writeWave(buffer, clip)) {
        if (error)
            *error = QStringLiteral("%1: the clip's format cannot be written").arg(path);
        return false;
    }
    const SafeSave::Result r = SafeSave::writeFile(path.toStdString(), bytes.constData(), size_t(bytes.size()));
    if (!r) {
        qCWarning(lcAudio) << "WAV write failed:" << QString::fromStdString(r.message);
        if (error)
            *error = QString::fromStdString(r.message);
        return false;
    }
    return true;
}

std::unique_ptr<AudioClip> loadWaveFile(const QString& path, QString* error) {
    std::vector<uint8_t> bytes;
    const SafeSave::Result r = SafeSave::readFile(path.toStdString(), bytes, size_t(kMaxWaveFileBytes));
    if (!r) {
        if (error)
            *error = QString::fromStdString(r.message);
        return nullptr;
    }
    // The view borrows the vector's memory without copying, so bytes must outlive view and buffer.
    // The clip does not depend on it, as readWave reads the samples into an array of its own.
    QByteArray view = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&view);
    buffer.open(QIODevice::ReadOnly);
    auto clip = readWave(buffer);
    if (!clip && error)
        *error = QStringLiteral("%1 is not a WAV file of integer PCM").arg(path);
    return clip;
}

}  // namespace AudioKit
