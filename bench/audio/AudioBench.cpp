// Decoding long files to the pads' format (against sox on the same file when it is installed),
// the MP3 length scan that runs on the GUI thread when a file is chosen, and peak extraction of
// a long clip for the waveform views. The input is generated once per run in a temporary folder.
#include "AudioFixtures.h"

#include "audio/AudioClip.h"
#include "audio/AudioDecodeJob.h"
#include "audio/PeakExtractor.h"
#include "audio/QuickAudioFormat.h"
#include "audio/SampleDecoding.h"
#include "audio/SampleView.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

const QAudioFormat kPad = AudioKit::plainFormat(1, 48000, QAudioFormat::Int16);

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// 10 minutes of 44.1 kHz stereo in the given format, written once.
QString tenMinutes(int format, const char* name) {
    static std::map<QString, QString> made;
    const QString path = folder().filePath(QString::fromLatin1(name));
    if (!made.count(path)) {
        std::fprintf(stderr, "writing %s …\n", name);
        AudioFixtures::writeSine(path, format, 2, 44100, 600.0);
        made[path] = path;
    }
    return path;
}

// 30 minutes of MP3 with no Xing frame: the scan has to read every frame.
QString thirtyMinuteMp3() {
    const QString path = folder().filePath(QStringLiteral("thirty.mp3"));
    if (!QFile::exists(path)) {
        QFile ten(tenMinutes(AudioFixtures::kMp3, "ten.mp3"));
        ten.open(QIODevice::ReadOnly);
        const QByteArray bare = AudioFixtures::withoutXingFrame(ten.readAll());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bare.repeated(3));
    }
    return path;
}

// Seconds sox takes for the same conversion, or -1 when it is not installed or fails.
double soxSeconds(const QString& input) {
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty())
        return -1;
    QElapsedTimer t;
    t.start();
    const int code = QProcess::execute(sox, {input, QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                                             QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
                                             folder().filePath(QStringLiteral("sox-out.wav"))});
    return code == 0 ? t.nsecsElapsed() / 1e9 : -1;
}

void decodeToPad(benchmark::State& state, int format, const char* name) {
    const QString path = tenMinutes(format, name);
    qint64 frames = 0;
    for (auto _ : state) {
        const auto r = AudioKit::internal::decode(path, kPad, [] { return false; });
        if (!r.ok)
            state.SkipWithError(r.error.toUtf8().constData());
        frames = r.bytes.size() / 2;
        benchmark::DoNotOptimize(r.bytes.constData());
    }
    state.counters["frames"] = double(frames);
    // Seconds of sound per second of decoding.
    state.counters["x_realtime"] = benchmark::Counter(600.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    const double sox = soxSeconds(path);
    if (sox > 0)
        state.counters["sox_x_realtime"] = 600.0 / sox;
    else
        state.SetLabel("sox not installed (or cannot read this format): no comparison");
}

void BM_DecodeMp3TenMinutesToPad(benchmark::State& state) {
    decodeToPad(state, AudioFixtures::kMp3, "ten.mp3");
}
BENCHMARK(BM_DecodeMp3TenMinutesToPad)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DecodeFlacTenMinutesToPad(benchmark::State& state) {
    decodeToPad(state, AudioFixtures::kFlac16, "ten.flac");
}
BENCHMARK(BM_DecodeFlacTenMinutesToPad)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ProbeThirtyMinuteMp3(benchmark::State& state) {
    const QString path = thirtyMinuteMp3();
    for (auto _ : state)
        benchmark::DoNotOptimize(AudioKit::internal::probeDurationMs(path));
    state.counters["ms"] = double(AudioKit::internal::probeDurationMs(path));
}
BENCHMARK(BM_ProbeThirtyMinuteMp3)->Unit(benchmark::kMillisecond);

void BM_PeaksOfThirtyMinutesAt48k(benchmark::State& state) {
    const QByteArray pcm(qsizetype(48000) * 1800 * 2, '\x11');
    const AudioKit::SampleView view(pcm, AudioKit::SampleDecoding::decodeSample16LE, 2);
    QList<double> peaks(5000);
    for (auto _ : state)
        benchmark::DoNotOptimize(AudioKit::PeakExtractor::extract(view, peaks, 0, view.sampleCount(), 1));
}
BENCHMARK(BM_PeaksOfThirtyMinutesAt48k)->Unit(benchmark::kMillisecond);

}  // namespace
