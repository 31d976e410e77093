#pragma once
// Reports, once the first window has put its first frame on screen (or, given a signal of the
// window, its first frame after that signal), how long that took since the launcher's time
// stamp (TK_BENCH_T0_NS, CLOCK_REALTIME in ns, taken just before exec) and the peak resident
// memory so far, then closes every window so the program ends as a user's close would end it.
// For a closer look, TK_BENCH_SMAPS=<file> keeps the memory map at that point and
// TK_BENCH_GRAB=<png> a picture of the window.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace FirstFrameProbe {

inline long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

inline long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Call before the event loop runs, after the main document has been loaded. afterSignal is
// in SIGNAL() form; the window is looked for among all top-level windows, shown or not yet.
inline void arm(const char* label, const char* afterSignal = nullptr) {
    const char* t0 = std::getenv("TK_BENCH_T0_NS");
    const long long start = t0 ? std::atoll(t0) : nowNs();
    static bool ready = afterSignal == nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(w);
        if (!quick || (!afterSignal && !quick->isVisible()))
            continue;
        if (afterSignal) {
            // A signal named by string cannot reach a lambda: it ends a stand-in object instead.
            auto* flag = new QObject(quick);
            QObject::connect(quick, afterSignal, flag, SLOT(deleteLater()));
            QObject::connect(flag, &QObject::destroyed, quick, [quick] {
                ready = true;
                quick->update();
            });
        }
        QObject::connect(quick, &QQuickWindow::frameSwapped, qApp, [start, label] {
            static bool done = false;
            if (done || !ready)
                return;
            done = true;
            std::printf("%s first_frame_ms=%.1f peak_rss_kib=%ld\n", label, (nowNs() - start) / 1e6, peakKiB());
            std::fflush(stdout);
            // The memory map at this point, for telling what the peak is made of.
            if (const char* copy = std::getenv("TK_BENCH_SMAPS")) {
                QFile in(QStringLiteral("/proc/self/smaps"));
                QFile out(QString::fromLocal8Bit(copy));
                if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                    out.write(in.readAll());
            }
            // Drawn again for the picture: the launch screen, as the first frame showed it.
            if (const char* grab = std::getenv("TK_BENCH_GRAB")) {
                for (QWindow* w : QGuiApplication::topLevelWindows())
                    if (auto* q = qobject_cast<QQuickWindow*>(w))
                        q->grabWindow().save(QString::fromLocal8Bit(grab));
            }
            QTimer::singleShot(0, [] {
                for (QWindow* w : QGuiApplication::topLevelWindows())
                    w->close();
            });
        });
    }
}

}  // namespace FirstFrameProbe
