#pragma once
// Test audio made on the spot: sine waves written with libsndfile in any container it writes
// (MP3 through its LAME encoder), and the one MP3 surgery the decoder must survive.
#include <QByteArray>
#include <QString>

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace AudioFixtures {

// Interleaved float frames of a sine per channel (each channel a little higher), at 0.5 peak.
inline std::vector<float> sine(int frames, int channels, int rate, double hz = 440) {
    std::vector<float> out(size_t(frames) * size_t(channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            out[size_t(f) * channels + c] = float(0.5 * std::sin(2 * M_PI * hz * (1 + 0.25 * c) * f / rate));
    return out;
}

// Writes the frames with libsndfile; format is SF_FORMAT_* (container | encoding). For MP3 the
// bit rate is variable.
inline bool writeSound(const QString& path, int format, int channels, int rate, const std::vector<float>& frames) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        int mode = SF_BITRATE_MODE_VARIABLE;
        sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    }
    const sf_count_t n = sf_writef_float(file, frames.data(), sf_count_t(frames.size() / size_t(channels)));
    return sf_close(file) == 0 && n == sf_count_t(frames.size() / size_t(channels));
}

inline bool writeSine(const QString& path, int format, int channels, int rate, double seconds) {
    return writeSound(path, format, channels, rate, sine(int(std::lround(seconds * rate)), channels, rate));
}

constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;

// Length in bytes of the MPEG-1/2 layer III frame whose header starts at p, or 0.
inline int mpegFrameLength(const unsigned char* p) {
    if (p[0] != 0xff || (p[1] & 0xe0) != 0xe0 || ((p[1] >> 1) & 3) != 1)
        return 0;
    static const int kbps1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kbps2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int rates1[] = {44100, 48000, 32000, 0};
    const int version = (p[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const bool mpeg1 = version == 3;
    const int bitrate = (mpeg1 ? kbps1 : kbps2)[p[2] >> 4] * 1000;
    int rate = rates1[(p[2] >> 2) & 3];
    if (!bitrate || !rate)
        return 0;
    if (version == 2)
        rate /= 2;
    else if (version == 0)
        rate /= 4;
    const int padding = (p[2] >> 1) & 1;
    return (mpeg1 ? 144 : 72) * bitrate / rate + padding;
}

// The MP3 without its first frame when that frame is a Xing/Info/LAME header: what is left is a
// stream whose length can be known only by reading it all.
inline QByteArray withoutXingFrame(const QByteArray& mp3) {
    int at = 0;
    if (mp3.startsWith("ID3") && mp3.size() > 10) {
        const auto* s = reinterpret_cast<const unsigned char*>(mp3.constData()) + 6;
        at = 10 + ((s[0] << 21) | (s[1] << 14) | (s[2] << 7) | s[3]);
    }
    const auto* p = reinterpret_cast<const unsigned char*>(mp3.constData());
    while (at + 4 <= mp3.size() && !mpegFrameLength(p + at))
        ++at;
    const int length = at + 4 <= mp3.size() ? mpegFrameLength(p + at) : 0;
    if (!length || at + length > mp3.size())
        return {};
    const QByteArray frame = mp3.mid(at, length);
    if (!frame.contains("Xing") && !frame.contains("Info"))
        return {};
    return mp3.left(at) + mp3.mid(at + length);
}

}  // namespace AudioFixtures
