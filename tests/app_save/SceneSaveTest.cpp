// The current scene saved where the file system, the path or the process misbehave. The rule
// in every case: the save reports false and the old file is there byte for byte, or it
// reports true and the new file is there whole; never a shorter file, never a change to
// whatever else sits at the path.
#include "app/CurrentSceneFile.h"
#include "platform/fs/SafeSave.h"
#include "platform_ext/TempDir.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Why this process cannot mount, or empty when it can (see main).
std::string& mountBlocked() {
    static std::string why;
    return why;
}

#define SKIP_WITHOUT_MOUNTS()                                                                     \
    if (!mountBlocked().empty())                                                                  \
    GTEST_SKIP() << "Cannot mount a file system for this test (" << mountBlocked()                 \
                 << "); it needs root or CAP_SYS_ADMIN"

// A tmpfs of a given size on a fresh folder, unmounted and removed at the end.
class Tmpfs {
public:
    explicit Tmpfs(size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    ~Tmpfs() {
        if (mounted_)
            ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    std::string operator/(const std::string& name) const { return dir_ / name; }
    const std::string& path() const { return dir_.path(); }

private:
    TempDir dir_;
    bool mounted_ = false;
    std::string error_;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

size_t temporariesIn(const std::string& folder) {
    size_t n = 0;
    for (const std::string& name : namesIn(folder))
        n += name.find(SafeSave::kTemporaryTag) != std::string::npos;
    return n;
}

// Takes what is left of the file system, but `room` bytes, into one filler file.
void fillLeaving(const std::string& filler, size_t room) {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(4096, 'f');
    off_t size = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n <= 0)
            break;
        size += n;
    }
    ASSERT_GE(size, off_t(room));
    ASSERT_EQ(::ftruncate(fd, size - off_t(room)), 0);
    ::close(fd);
}

std::vector<uint8_t> pattern(size_t n, uint8_t fill) {
    return std::vector<uint8_t>(n, fill);
}

std::string asString(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// Collects the log lines of this process.
QStringList& logLines() {
    static QStringList lines;
    return lines;
}
void collectLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    logLines() << message;
}
bool logged(const std::string& a, const std::string& b) {
    for (const QString& line : logLines())
        if (line.contains(QString::fromStdString(a)) && line.contains(QString::fromStdString(b)))
            return true;
    return false;
}

}  // namespace

// No room at all, or one page of room, against scenes smaller and larger than what a
// buffered writer keeps before it flushes; written whole and in pieces.
TEST(SceneSave, AFullFileSystemKeepsTheOldSceneOrTakesTheNewOneWhole) {
    SKIP_WITHOUT_MOUNTS();
    const std::vector<uint8_t> old = pattern(2138, 'o');
    for (size_t room : {size_t(0), size_t(4096)}) {
        for (size_t size : {2048u, 8192u, 16384u, 65536u}) {
            for (bool pieces : {false, true}) {
                SCOPED_TRACE("room " + std::to_string(room) + ", scene " + std::to_string(size) +
                             (pieces ? ", in pieces" : ", whole"));
                Tmpfs fs(32 * 1024);
                ASSERT_TRUE(fs.mounted()) << fs.error();
                const std::string path = fs / "current.scene";
                ASSERT_TRUE(SafeSave::writeFile(path, old));
                fillLeaving(fs / "filler", room);

                const std::vector<uint8_t> scene = pattern(size, 'n');
                bool saved = false;
                if (pieces) {
                    SafeSave::SafeSaveFile file;
                    bool ok = file.open(path).ok;
                    for (size_t at = 0; ok && at < size; at += 1000)
                        ok = file.write(scene.data() + at, std::min<size_t>(1000, size - at)).ok;
                    saved = file.commit().ok;
                    EXPECT_TRUE(ok || !saved);
                } else {
                    saved = CurrentSceneFile(QString::fromStdString(path)).write(scene);
                }
                EXPECT_EQ(slurp(path), saved ? asString(scene) : asString(old));
                if (room == 0) {
                    EXPECT_FALSE(saved);
                }
                if (room >= size) {
                    EXPECT_TRUE(saved);
                }
                EXPECT_EQ(namesIn(fs.path()), (std::vector<std::string>{"current.scene", "filler"}));
            }
        }
    }
}

// Whatever is at the path that is not our regular file: reading gives up at once, saving
// refuses, and the thing and anything a link points to stay as they were.
TEST(SceneSave, LinksAndSpecialFilesAtThePathAreLeftAlone) {
    TempDir dir, elsewhere;
    const std::string path = dir / "current.scene";
    const std::string sibling = dir / "other.scene", far = elsewhere / "far.scene", node = elsewhere / "node";
    ASSERT_TRUE(SafeSave::writeFile(sibling, pattern(100, 's')));
    ASSERT_TRUE(SafeSave::writeFile(far, pattern(100, 'f')));
    const bool haveNode = ::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;

    enum Kind { LinkToSibling, LinkToFar, LinkToNode, Fifo, Folder, Socket };
    std::vector<Kind> kinds{LinkToSibling, LinkToFar, Fifo, Folder, Socket};
    if (haveNode)
        kinds.push_back(LinkToNode);
    QtMessageHandler previous = qInstallMessageHandler(collectLog);
    for (Kind kind : kinds) {
        SCOPED_TRACE(int(kind));
        int socketFd = -1;
        switch (kind) {
        case LinkToSibling: ASSERT_EQ(::symlink(sibling.c_str(), path.c_str()), 0); break;
        case LinkToFar: ASSERT_EQ(::symlink(far.c_str(), path.c_str()), 0); break;
        case LinkToNode: ASSERT_EQ(::symlink(node.c_str(), path.c_str()), 0); break;
        case Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
        case Folder: ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); break;
        case Socket: {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
            ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
            break;
        }
        }
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);

        CurrentSceneFile file(QString::fromStdString(path));
        std::vector<uint8_t> bytes;
        ::alarm(10);  // a read that blocks ends the test instead of hanging it
        EXPECT_FALSE(file.read(bytes));
        ::alarm(0);
        logLines().clear();
        EXPECT_FALSE(file.write(pattern(50, 'n')));
        EXPECT_TRUE(logged(path, "")) << logLines().join('\n').toStdString();

        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(slurp(sibling), std::string(100, 's'));
        EXPECT_EQ(slurp(far), std::string(100, 'f'));
        if (haveNode) {
            struct stat st {};
            ASSERT_EQ(::lstat(node.c_str(), &st), 0);
            EXPECT_TRUE(S_ISCHR(st.st_mode));
            EXPECT_EQ(st.st_rdev, makedev(1, 3));
        }
        EXPECT_EQ(temporariesIn(dir.path()), 0u);

        if (socketFd >= 0)
            ::close(socketFd);
        if (kind == Folder)
            ::rmdir(path.c_str());
        else
            ::unlink(path.c_str());
    }
    qInstallMessageHandler(previous);
}

// At the file-size limit the save fails with a line in the log, and the process goes on
// to exit normally instead of being killed by the limit's signal.
TEST(SceneSave, AFileSizeLimitFailsTheSaveWithoutKillingTheProcess) {
    TempDir dir;
    const std::string path = dir / "current.scene";
    const std::vector<uint8_t> old = pattern(2138, 'o');
    ASSERT_TRUE(SafeSave::writeFile(path, old));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 8192;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // What the application does first thing.
        SafeSave::ignoreFileSizeSignal();
        qInstallMessageHandler(collectLog);
        const bool saved = CurrentSceneFile(QString::fromStdString(path)).write(pattern(64 * 1024, 'n'));
        ::_exit(saved ? 1 : logged(path, std::strerror(EFBIG)) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save claimed success; 2: no log line with the path and reason";
    EXPECT_EQ(slurp(path), asString(old));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"current.scene"});
}

// A read-only bind mount of the folder (or, for a user who may not mount, a folder without
// write permission).
TEST(SceneSave, AReadOnlyFolderFailsTheSaveKeepsTheOldFileAndSaysSo) {
    TempDir dir, view;
    const std::string path = dir / "current.scene";
    const std::vector<uint8_t> old = pattern(2138, 'o');
    ASSERT_TRUE(SafeSave::writeFile(path, old));
    std::string folder = view.path();
    int reason = EROFS;
    if (mountBlocked().empty()) {
        ASSERT_EQ(::mount(dir.path().c_str(), view.path().c_str(), nullptr, MS_BIND, nullptr), 0)
            << std::strerror(errno);
        ASSERT_EQ(::mount(nullptr, view.path().c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    } else if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        folder = dir.path();
        reason = EACCES;
    } else {
        SKIP_WITHOUT_MOUNTS();
    }

    QtMessageHandler previous = qInstallMessageHandler(collectLog);
    logLines().clear();
    const std::string readOnlyPath = folder + "/current.scene";
    EXPECT_FALSE(CurrentSceneFile(QString::fromStdString(readOnlyPath)).write(pattern(3000, 'n')));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(logged(readOnlyPath, std::strerror(reason))) << logLines().join('\n').toStdString();
    if (mountBlocked().empty())
        ::umount2(view.path().c_str(), MNT_DETACH);
    EXPECT_EQ(slurp(path), asString(old));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"current.scene"});
}

// A process killed at any moment of its saves leaves the old scene or the new one whole;
// what it leaves besides is gone after the next start.
TEST(SceneSave, AKillAtAnyMomentLeavesAWholeSceneAndTheNextStartCleansUp) {
    // On a tmpfs where possible, so that two hundred runs of syncing saves stay quick.
    Tmpfs fs(4 * 1024 * 1024);
    TempDir fallback;
    const std::string folder = fs.mounted() ? fs.path() : fallback.path();
    const std::string path = folder + "/current.scene";

    // Each scene says how long it is and what it is filled with, so a cut or mixed file shows.
    auto scene = [](uint32_t round) {
        const uint32_t size = 1500 + (round * 97) % 3000;
        std::vector<uint8_t> bytes(size, uint8_t(1 + round % 250));
        std::memcpy(bytes.data(), &size, sizeof size);
        return bytes;
    };
    auto whole = [](const std::string& text) {
        uint32_t size = 0;
        if (text.size() < 8)
            return false;
        std::memcpy(&size, text.data(), sizeof size);
        return size == text.size() &&
               text.find_first_not_of(text[sizeof size], sizeof size) == std::string::npos;
    };
    ASSERT_TRUE(SafeSave::writeFile(path, scene(0)));

    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (uint32_t round = 1;; ++round)
                (void)SafeSave::writeFile(path, scene(round));
        }
        ::usleep(useconds_t(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(whole(slurp(path))) << "after kill " << kill;
    }

    // What the application does at start-up.
    SafeSave::removeStaleTemporaries(folder);
    EXPECT_EQ(temporariesIn(folder), 0u);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"current.scene"});
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A mount namespace of our own, with nothing shared back: every mount made here goes
    // with the process, whatever way it ends.
    if (::unshare(CLONE_NEWNS) != 0)
        mountBlocked() = std::string("unshare: ") + std::strerror(errno);
    else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        mountBlocked() = std::string("private mounts: ") + std::strerror(errno);
    else if (Tmpfs probe(4096); !probe.mounted())
        mountBlocked() = "tmpfs: " + probe.error();
    return RUN_ALL_TESTS();
}
