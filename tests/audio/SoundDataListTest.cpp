#include "audio/AudioClip.h"
#include "audio/BinaryArray.h"
#include "audio/QuickAudioFormat.h"
#include "audio/SoundData.h"
#include "audio/SoundDataList.h"
#include "audio/WaveFile.h"
#include "platform/fs/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace SoundPadIO;
using AudioKit::plainFormat;

namespace {

const QAudioFormat kPad = plainFormat(1, 48000, QAudioFormat::Int16);

std::unique_ptr<SoundData> sound(const QByteArray& pcm, const QAudioFormat& format = kPad) {
    auto data = std::make_unique<SoundData>();
    data->pcm()->setData(pcm);
    data->setFormat(format);
    return data;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isEmptyPad(const SoundData& d) {
    return d.pcm()->data().isEmpty() && d.pcm()->hash() == 0 && AudioKit::sameFormat(d.format(), kPad);
}

// A child process that holds the lock of a pad file until it is killed (or, with exitAfter,
// that takes it and exits without letting go). Answers the child's pid once the lock is held.
pid_t holdLockInChild(const QString& lockPath, bool exitAfter) {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        QLockFile lock(lockPath);
        const char ok = lock.tryLock(5000) ? 1 : 0;
        if (write(ready[1], &ok, 1) != 1)
            _exit(2);
        if (exitAfter)
            _exit(0);  // no unlock: the lock file stays with a dead owner
        for (;;)
            pause();
    }
    close(ready[1]);
    char ok = 0;
    const bool held = read(ready[0], &ok, 1) == 1 && ok == 1;
    close(ready[0]);
    if (exitAfter)
        waitpid(pid, nullptr, 0);
    return held ? pid : -1;
}

class SoundDataListTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SoundDataList store{dir.filePath(QStringLiteral("soundpad"))};
};

}  // namespace

TEST_F(SoundDataListTest, MissingPadIsEmptyAndApplyThenFetchRoundTrips) {
    std::unique_ptr<SoundData> missing(store.fetch(3));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->parent(), nullptr);
    EXPECT_TRUE(isEmptyPad(*missing));
    SoundData target;
    EXPECT_TRUE(store.load(3, target));

    QSignalSpy changed(&store, &SoundDataList::listChanged);
    const auto applied = sound(QByteArray("\x01\x02\x03\x04\xff\x7f", 6));
    ASSERT_TRUE(store.apply(3, applied.get()));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 3);
    std::unique_ptr<SoundData> back(store.fetch(3));
    EXPECT_EQ(back->pcm()->data(), applied->pcm()->data());
    EXPECT_EQ(back->pcm()->hash(), applied->pcm()->hash());
    EXPECT_TRUE(AudioKit::sameFormat(back->format(), kPad));

    // The index is not limited to the six pads; a null sound writes nothing.
    EXPECT_TRUE(store.apply(7, applied.get()));
    EXPECT_TRUE(QFile::exists(store.filePath(7)));
    EXPECT_EQ(store.filePath(7), dir.filePath("soundpad/sound-7.wav"));
    EXPECT_FALSE(store.apply(4, nullptr));
    EXPECT_FALSE(QFile::exists(store.filePath(4)));
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(SoundDataListTest, DamagedOrFloatPadReadsAsEmptyWithFailure) {
    ASSERT_TRUE(QDir().mkpath(store.directory()));
    const AudioKit::AudioClip floats(QByteArray(8, 0), plainFormat(1, 48000, QAudioFormat::Float));
    ASSERT_TRUE(AudioKit::saveWaveFile(store.filePath(2), floats));
    QFile text(store.filePath(5));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("RIFF");
    text.close();
    for (int pad : {2, 5}) {
        const auto target = sound("stale bytes", plainFormat(2, 8000, QAudioFormat::UInt8));
        EXPECT_FALSE(store.load(pad, *target)) << pad;
        EXPECT_TRUE(isEmptyPad(*target)) << pad;
    }
}

// The lock guards a pad against other threads and processes, but never blocks for ever: a dead
// holder's lock is taken over, a live holder's is waited for a bounded time, and a lock that
// can never be made fails at once. Each failure keeps the old file and emits nothing.
TEST_F(SoundDataListTest, LocksAreTakenOverFromTheDeadWaitedForBoundedAndNeverSkipped) {
    const auto old = sound(QByteArray("old!"));
    const auto fresh = sound(QByteArray("new sound"));
    ASSERT_TRUE(store.apply(1, old.get()));
    const QByteArray oldFile = fileBytes(store.filePath(1));
    const QString lockPath = store.filePath(1) + ".lock";
    QSignalSpy changed(&store, &SoundDataList::listChanged);

    // A dead owner: the stale time (30 s) is beyond this wait, so success means it was taken over.
    ASSERT_GT(holdLockInChild(lockPath, true), 0);
    ASSERT_TRUE(QFile::exists(lockPath));
    store.setLockTimeout(20000);
    SoundData target;
    EXPECT_TRUE(store.load(1, target));
    EXPECT_EQ(target.pcm()->data(), QByteArray("old!"));

    const pid_t holder = holdLockInChild(lockPath, false);
    ASSERT_GT(holder, 0);
    store.setLockTimeout(300);
    EXPECT_FALSE(store.apply(1, fresh.get()));
    EXPECT_FALSE(store.load(1, target));
    EXPECT_TRUE(isEmptyPad(target));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(fileBytes(store.filePath(1)), oldFile);

    // Root may write anywhere, but no one can lock a path taken by a folder.
    QFile::remove(lockPath);
    ASSERT_TRUE(QDir().mkdir(lockPath));
    EXPECT_FALSE(store.apply(1, fresh.get()));
    EXPECT_FALSE(store.load(1, target));
    EXPECT_EQ(fileBytes(store.filePath(1)), oldFile);
    EXPECT_TRUE(changed.isEmpty());
}

// A write that fails for real (a file-size limit, in a child process so the limit stays there)
// answers false, emits nothing and leaves the old pad file.
TEST_F(SoundDataListTest, FailedWriteAnswersFalseKeepsTheOldFileAndEmitsNothing) {
    const auto old = sound(QByteArray("old!"));
    ASSERT_TRUE(store.apply(0, old.get()));
    const QByteArray oldFile = fileBytes(store.filePath(0));
    const auto big = sound(QByteArray(64 * 1024, 'x'));

    const pid_t pid = fork();
    if (pid == 0) {
        SafeSave::ignoreFileSizeSignal();
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        int emitted = 0;
        QObject::connect(&store, &SoundDataList::listChanged, [&emitted] { ++emitted; });
        const bool ok = store.apply(0, big.get());
        _exit((ok ? 1 : 0) | (emitted ? 2 : 0) | 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4) << "1: apply answered true, 2: listChanged was emitted";
    EXPECT_EQ(fileBytes(store.filePath(0)), oldFile);
}

// The synchroniser loads and applies from its own thread while the screens do from theirs: each
// load sees one whole sound or the other.
TEST_F(SoundDataListTest, LoadAndApplyFromOtherThreadsSeeWholeSounds) {
    const QByteArray a(4000, 'a'), b(6000, 'b');
    std::thread writer([&] {
        for (int i = 0; i < 40; ++i) {
            const auto s = sound(i % 2 ? a : b);
            ASSERT_TRUE(store.apply(4, s.get()));
        }
    });
    std::thread reader([&] {
        for (int i = 0; i < 40; ++i) {
            SoundData target;
            ASSERT_TRUE(store.load(4, target));
            const QByteArray& pcm = target.pcm()->data();
            ASSERT_TRUE(pcm.isEmpty() || pcm == a || pcm == b) << pcm.size();
        }
    });
    writer.join();
    reader.join();
}
