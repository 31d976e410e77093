#include "audio/AudioDecodeJob.h"

#include "audio/AudioLog.h"
#include "audio/QuickAudioFormat.h"

#include <QFile>
#include <QIODevice>

#include <mpg123.h>
#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace AudioKit::internal {

namespace {

// One opened input delivering interleaved float frames at its own rate and channel count.
class PcmSource {
public:
    virtual ~PcmSource() = default;
    // Up to `frames` frames into out; fewer (0) at the end or on a damaged stream.
    virtual qint64 read(float* out, qint64 frames) = 0;

    int channels = 0;
    int rate = 0;
    qint64 frames = -1;  // -1: unknown
};

// --- libsndfile over a QIODevice -------------------------------------------------------------

sf_count_t sfLength(void* user) {
    return static_cast<QIODevice*>(user)->size();
}
sf_count_t sfSeek(sf_count_t offset, int whence, void* user) {
    auto* d = static_cast<QIODevice*>(user);
    const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? d->pos() : d->size();
    if (offset > 0 && base > std::numeric_limits<qint64>::max() - offset)
        return -1;
    const qint64 target = base + offset;
    if (target < 0 || !d->seek(target))
        return -1;
    return d->pos();
}
sf_count_t sfRead(void* ptr, sf_count_t count, void* user) {
    const qint64 n = static_cast<QIODevice*>(user)->read(static_cast<char*>(ptr), count);
    return n < 0 ? 0 : n;
}
sf_count_t sfWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t sfTell(void* user) {
    return static_cast<QIODevice*>(user)->pos();
}

class SndfileSource : public PcmSource {
public:
    ~SndfileSource() override {
        if (m_file)
            sf_close(m_file);
    }
    // Opens the device; answers the container's major format, 0 when libsndfile declines it.
    int open(QIODevice& device) {
        static SF_VIRTUAL_IO io{sfLength, sfSeek, sfRead, sfWrite, sfTell};
        SF_INFO info{};
        m_file = sf_open_virtual(&io, SFM_READ, &info, &device);
        if (!m_file)
            return 0;
        channels = info.channels;
        rate = info.samplerate;
        frames = info.frames >= 0 && info.frames < SF_COUNT_MAX ? info.frames : -1;
        subtype = info.format & SF_FORMAT_SUBMASK;
        return info.format & SF_FORMAT_TYPEMASK;
    }
    qint64 read(float* out, qint64 count) override {
        const sf_count_t n = sf_readf_float(m_file, out, count);
        return n < 0 ? 0 : n;
    }

    int subtype = 0;

private:
    SNDFILE* m_file = nullptr;
};

// --- libmpg123 over a QIODevice --------------------------------------------------------------

mpg123_ssize_t mpgRead(void* user, void* buffer, size_t bytes) {
    const qint64 n = static_cast<QIODevice*>(user)->read(static_cast<char*>(buffer), qint64(bytes));
    return n < 0 ? -1 : mpg123_ssize_t(n);
}
off_t mpgSeek(void* user, off_t offset, int whence) {
    return off_t(sfSeek(sf_count_t(offset), whence, user));
}

class Mpg123Source : public PcmSource {
public:
    ~Mpg123Source() override {
        if (m_handle) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
        }
    }
    bool open(QIODevice& device) {
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        int error = MPG123_OK;
        m_handle = mpg123_new(nullptr, &error);
        if (!m_handle)
            return false;
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0.0);
        if (mpg123_replace_reader_handle(m_handle, mpgRead, mpgSeek, nullptr) != MPG123_OK ||
            mpg123_open_handle(m_handle, &device) != MPG123_OK)
            return false;
        long r = 0;
        int ch = 0, encoding = 0;
        if (mpg123_getformat(m_handle, &r, &ch, &encoding) != MPG123_OK || encoding != MPG123_ENC_FLOAT_32 ||
            r < 1 || ch < 1)
            return false;
        channels = ch;
        rate = int(r);
        // Without a scan the length is guessed from the first frame, which for a VBR stream with
        // no Xing/Info header is far too short.
        if (mpg123_scan(m_handle) != MPG123_OK)
            return false;
        const off_t length = mpg123_length(m_handle);
        frames = length >= 0 ? qint64(length) : -1;
        return true;
    }
    qint64 read(float* out, qint64 count) override {
        const size_t frameBytes = sizeof(float) * size_t(channels);
        size_t done = 0;
        size_t filled = 0;
        const size_t want = size_t(count) * frameBytes;
        while (filled < want && !m_ended) {
            const int r = mpg123_read(m_handle, reinterpret_cast<unsigned char*>(out) + filled, want - filled, &done);
            filled += done;
            if (r == MPG123_NEW_FORMAT) {
                long newRate = 0;
                int newChannels = 0, encoding = 0;
                mpg123_getformat(m_handle, &newRate, &newChannels, &encoding);
                // A stream that changes its format midway ends where it changed.
                if (newRate != rate || newChannels != channels || encoding != MPG123_ENC_FLOAT_32)
                    m_ended = true;
            } else if (r != MPG123_OK) {
                m_ended = true;  // MPG123_DONE, or an error: what was decoded stands
            } else if (done == 0) {
                m_ended = true;
            }
        }
        return qint64(filled / frameBytes);
    }

private:
    mpg123_handle* m_handle = nullptr;
    bool m_ended = false;
};

// --- recognising the containers --------------------------------------------------------------

// Up to n bytes at pos, leaving the device where it was.
QByteArray readAt(QIODevice& device, qint64 pos, qint64 n) {
    const qint64 was = device.pos();
    QByteArray out;
    if (device.seek(pos))
        out = device.read(n);
    device.seek(was);
    return out;
}

struct MpegFrameHeader {
    int version = 0;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int layer = 0;    // 3: layer I, 2: layer II, 1: layer III
    int rate = 0;
    int length = 0;  // bytes of the whole frame
};

// The MPEG audio frame header at p, or false when these four bytes are no header whose frame
// length can be known (free-format streams included: their length is not in the header).
bool parseMpegFrameHeader(const unsigned char* p, MpegFrameHeader& h) {
    if (p[0] != 0xff || (p[1] & 0xe0) != 0xe0)
        return false;
    h.version = (p[1] >> 3) & 3;
    h.layer = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (h.version == 1 || h.layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    static const int kKbps[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2/2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 layers II, III
    };
    static const int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = h.version == 3;
    const int table = mpeg1 ? 3 - h.layer : (h.layer == 3 ? 3 : 4);
    const int bitrate = kKbps[table][bitrateIndex] * 1000;
    h.rate = kRates[rateIndex] >> (mpeg1 ? 0 : h.version == 2 ? 1 : 2);
    const int padding = (p[2] >> 1) & 1;
    if (h.layer == 3)
        h.length = (12 * bitrate / h.rate + padding) * 4;
    else if (h.layer == 1 && !mpeg1)
        h.length = 72 * bitrate / h.rate + padding;
    else
        h.length = 144 * bitrate / h.rate + padding;
    return h.length >= 4;
}

// Whether the stream is MPEG audio: after any ID3v2 tags (and the zero padding some taggers
// leave behind them), frame headers that chain one into the next, all of one version, layer and
// rate. Libmpg123 itself resynchronises on anything that looks like a sync word, which turns
// text, damaged WAV or FLAC files and programs into short silent sounds; a few chained frames
// are what random bytes practically never show.
bool isMpegStream(QIODevice& device) {
    constexpr int kChainedFrames = 4;
    const qint64 start = device.pos();
    const qint64 end = device.size();
    qint64 at = start;
    for (;;) {
        const QByteArray tag = readAt(device, at, 10);
        if (tag.size() < 10 || !tag.startsWith("ID3"))
            break;
        const auto* s = reinterpret_cast<const unsigned char*>(tag.constData());
        if ((s[6] | s[7] | s[8] | s[9]) & 0x80)
            return false;
        const qint64 size = (qint64(s[6]) << 21) | (s[7] << 14) | (s[8] << 7) | s[9];
        at += 10 + size + ((s[5] & 0x10) ? 10 : 0);
    }
    if (at > start) {
        constexpr qint64 kMaxPadding = 64 * 1024;
        const QByteArray pad = readAt(device, at, kMaxPadding);
        qint64 zeros = 0;
        while (zeros < pad.size() && pad[zeros] == '\0')
            ++zeros;
        at += zeros;
    }
    MpegFrameHeader first;
    for (int n = 0; n < kChainedFrames; ++n) {
        const QByteArray bytes = readAt(device, at, 4);
        if (n > 0 && (at == end || bytes.startsWith("TAG") || bytes.startsWith("APET") || bytes.startsWith("LYRI")))
            return true;  // a stream of fewer frames that ends cleanly
        MpegFrameHeader h;
        if (bytes.size() < 4 || !parseMpegFrameHeader(reinterpret_cast<const unsigned char*>(bytes.constData()), h))
            return false;
        if (n == 0)
            first = h;
        else if (h.version != first.version || h.layer != first.layer || h.rate != first.rate)
            return false;
        at += h.length;
    }
    return true;
}

// Bits per sample that the WAV header's "fmt " chunk states, or -1 when it is not found. RIFF,
// RIFX and RF64 share the chunk layout; Wave64 is not looked into.
int wavHeaderBitsPerSample(QIODevice& device) {
    const qint64 start = device.pos();
    const QByteArray head = readAt(device, start, 12);
    if (head.size() < 12 || head.mid(8, 4) != "WAVE")
        return -1;
    const bool bigEndian = head.startsWith("RIFX");
    if (!bigEndian && !head.startsWith("RIFF") && !head.startsWith("RF64"))
        return -1;
    auto number = [bigEndian](const QByteArray& b, int at, int bytes) {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint32 byte = static_cast<unsigned char>(b[at + (bigEndian ? i : bytes - 1 - i)]);
            v = (v << 8) | byte;
        }
        return v;
    };
    qint64 at = start + 12;
    for (int chunks = 0; chunks < 64; ++chunks) {
        const QByteArray chunk = readAt(device, at, 8);
        if (chunk.size() < 8)
            return -1;
        const quint32 size = number(chunk, 4, 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = readAt(device, at + 8, 16);
            return fmt.size() < 16 ? -1 : int(number(fmt, 14, 2));
        }
        at += 8 + qint64(size) + (size & 1);
    }
    return -1;
}

// --- choosing a provider ---------------------------------------------------------------------

bool isAcceptedSndfileFormat(int major) {
    switch (major) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
    case SF_FORMAT_W64:
    case SF_FORMAT_FLAC:
        return true;
    default:
        return false;
    }
}

// Libsndfile reads a WAV whose format tag says A-law or mu-law as 8-bit companded samples
// whatever sample size the header states; with another size the file is damaged, and read so it
// would only be loud noise.
bool companderMatchesHeader(SndfileSource& source, QIODevice& device, qint64 start) {
    if (source.subtype != SF_FORMAT_ULAW && source.subtype != SF_FORMAT_ALAW)
        return true;
    const qint64 was = device.pos();
    device.seek(start);
    const int bits = wavHeaderBitsPerSample(device);
    device.seek(was);
    return bits < 0 || bits == 8;
}

// The provider for the stream, or null when no provider takes it: WAV family and FLAC through
// libsndfile, MPEG through libmpg123; other formats libsndfile knows (AIFF, Ogg …) are refused,
// and so is anything neither recognises.
std::unique_ptr<PcmSource> openSource(QIODevice& device) {
    const qint64 start = device.pos();
    if (isMpegStream(device)) {
        auto mpeg = std::make_unique<Mpg123Source>();
        if (!mpeg->open(device))
            return nullptr;
        return mpeg;
    }
    auto sndfile = std::make_unique<SndfileSource>();
    const int major = sndfile->open(device);
    if (!isAcceptedSndfileFormat(major) || sndfile->channels < 1 || sndfile->rate < 1 ||
        !companderMatchesHeader(*sndfile, device, start))
        return nullptr;
    return sndfile;
}

// --- mixing, resampling, conversion ----------------------------------------------------------

// Channels averaged down (output channel c takes the input channels c, c + out, …) or repeated
// up (output channel c is input channel c mod in).
void mixChannels(const float* in, int inChannels, float* out, int outChannels, qint64 frames) {
    if (inChannels == outChannels) {
        std::memcpy(out, in, sizeof(float) * size_t(frames) * size_t(inChannels));
        return;
    }
    for (qint64 f = 0; f < frames; ++f) {
        const float* i = in + f * inChannels;
        float* o = out + f * outChannels;
        if (outChannels > inChannels) {
            for (int c = 0; c < outChannels; ++c)
                o[c] = i[c % inChannels];
        } else {
            for (int c = 0; c < outChannels; ++c) {
                float sum = 0;
                int n = 0;
                for (int k = c; k < inChannels; k += outChannels, ++n)
                    sum += i[k];
                o[c] = sum / float(n);
            }
        }
    }
}

// Appends samples in the target format: full scale is 2^(bits-1), as the readers normalise, so
// integer input at its own format comes back bit for bit.
void appendConverted(QByteArray& out, const float* in, qint64 samples, QAudioFormat::SampleFormat format) {
    const qsizetype at = out.size();
    out.resize(at + samples * bytesPerSample(format));
    char* o = out.data() + at;
    switch (format) {
    case QAudioFormat::UInt8:
        for (qint64 i = 0; i < samples; ++i)
            o[i] = char(uint8_t(std::lrint(std::clamp(in[i] * 128.0f, -128.0f, 127.0f)) + 128));
        break;
    case QAudioFormat::Int16:
        for (qint64 i = 0; i < samples; ++i) {
            const auto v = int16_t(std::lrint(std::clamp(in[i] * 32768.0f, -32768.0f, 32767.0f)));
            std::memcpy(o + 2 * i, &v, 2);
        }
        break;
    case QAudioFormat::Int32:
        for (qint64 i = 0; i < samples; ++i) {
            const auto v = int32_t(std::llrint(std::clamp(double(in[i]) * 2147483648.0, -2147483648.0, 2147483647.0)));
            std::memcpy(o + 4 * i, &v, 4);
        }
        break;
    default:
        std::memcpy(o, in, sizeof(float) * size_t(samples));
        break;
    }
}

struct SoxrDeleter {
    void operator()(soxr_t s) const { soxr_delete(s); }
};
using Resampler = std::unique_ptr<std::remove_pointer_t<soxr_t>, SoxrDeleter>;

DecodeResult failure(const char* text) {
    DecodeResult r;
    r.error = QString::fromLatin1(text);
    return r;
}

DecodeResult decodeSource(PcmSource& source, const QAudioFormat& format, const CancelCheck& cancelled,
                          const std::function<void(double)>& progress) {
    const int outChannels = format.channelCount();
    const int outRate = format.sampleRate();
    const double ratio = double(outRate) / double(source.rate);
    const double expectedOut = std::max(1.0, std::ceil(double(source.frames) * ratio));

    Resampler resampler;
    if (outRate != source.rate) {
        soxr_error_t error = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        // One thread: the job already runs off the GUI thread, and soxr's OpenMP workers would
        // only spin beside it.
        const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
        resampler.reset(soxr_create(source.rate, outRate, unsigned(outChannels), &error, &io, &quality, &runtime));
        if (!resampler || error)
            return failure(error ? error : kUnknownError);
    }

    std::vector<float> input(size_t(kBlockFrames) * size_t(source.channels));
    std::vector<float> mixed(size_t(kBlockFrames) * size_t(outChannels));
    const size_t resampledCapacity = size_t(std::ceil(kBlockFrames * ratio)) + 64;
    std::vector<float> resampled(resampler ? resampledCapacity * size_t(outChannels) : 0);

    DecodeResult result;
    // Reserved for the announced length, within reason: a header may lie.
    const double announcedBytes = expectedOut * outChannels * bytesPerSample(format.sampleFormat());
    result.bytes.reserve(qsizetype(std::min(announcedBytes, double(64 << 20))));
    qint64 framesIn = 0;
    qint64 framesOut = 0;
    double reported = -1;
    auto emitOut = [&](const float* samples, qint64 frames) {
        appendConverted(result.bytes, samples, frames * outChannels, format.sampleFormat());
        framesOut += frames;
    };
    for (;;) {
        if (cancelled && cancelled())
            return failure(kCancelled);
        // Never past the announced length: what follows it is not part of the stream.
        const qint64 want = std::min<qint64>(kBlockFrames, source.frames - framesIn);
        const qint64 got = want > 0 ? source.read(input.data(), want) : 0;
        framesIn += got;
        mixChannels(input.data(), source.channels, mixed.data(), outChannels, got);
        const bool last = got < kBlockFrames;
        if (!resampler) {
            emitOut(mixed.data(), got);
        } else {
            size_t offset = 0;
            do {
                size_t used = 0, produced = 0;
                // The last call passes no input, which tells soxr to drain what it holds.
                const float* in = last && offset == size_t(got) ? nullptr : mixed.data() + offset * outChannels;
                soxr_error_t e = soxr_process(resampler.get(), in, size_t(got) - offset, &used,
                                              resampled.data(), resampledCapacity, &produced);
                if (e)
                    return failure(e);
                offset += used;
                emitOut(resampled.data(), qint64(produced));
                if (produced == 0 && (in == nullptr || used == 0))
                    break;
            } while (offset < size_t(got) || last);
        }
        const double fraction = std::min(1.0, double(framesOut) / expectedOut);
        if (progress && (fraction - reported >= 0.001 || last)) {
            reported = fraction;
            progress(last ? 1.0 : fraction);
        }
        if (last)
            break;
    }
    result.ok = true;
    return result;
}

}  // namespace

StreamLength probeLength(QIODevice& device) {
    std::unique_ptr<PcmSource> source = openSource(device);
    if (!source || source->frames < 0)
        return {};
    return {source->frames, source->rate};
}

qint64 probeDurationMs(QIODevice& device) {
    const StreamLength l = probeLength(device);
    if (l.frames < 0)
        return -1;
    return qint64(static_cast<long double>(l.frames) * 1000 / l.rate);
}

qint64 probeDurationMs(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return probeDurationMs(file);
}

// A format the decoder can produce: besides being usable, within what any audio file holds, so
// that a mistyped rate or channel count cannot ask for gigabytes of buffers.
static bool isDecodableFormat(const QAudioFormat& format) {
    return isUsableFormat(format) && format.channelCount() <= 1024 && format.sampleRate() <= 1536000;
}

DecodeResult decode(QIODevice& device, const QAudioFormat& format, const CancelCheck& cancelled,
                    const std::function<void(double)>& progress) {
    if (!isDecodableFormat(format))
        return failure(kFormatError);
    try {
        std::unique_ptr<PcmSource> source = openSource(device);
        if (!source)
            return failure(kOpenError);
        if (source->frames < 0)
            return failure(kLengthError);
        return decodeSource(*source, format, cancelled, progress);
    } catch (const std::exception& e) {
        DecodeResult r;
        r.error = QString::fromLocal8Bit(e.what());
        if (r.error.isEmpty())
            r.error = QString::fromLatin1(kUnknownError);
        return r;
    } catch (...) {
        return failure(kUnknownError);
    }
}

DecodeResult decode(const QString& fileName, const QAudioFormat& format, const CancelCheck& cancelled,
                    const std::function<void(double)>& progress) {
    if (!isDecodableFormat(format))
        return failure(kFormatError);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcAudio) << "cannot open" << fileName << file.errorString();
        return failure(kOpenError);
    }
    return decode(file, format, cancelled, progress);
}

}  // namespace AudioKit::internal
