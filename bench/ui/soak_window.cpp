// Memory of the window under long use. Not a test: it prints figures for docs/performance.md.
//
//   bahnwender-bench-soak-window [--steps 20000] [--per-frame 4] [--every 5000] [--warm-up 1000]
//                                [--rounds normal,projector,motion]
//
// Each round opens the window at (2013, 300, 100), switches every option on ("Messwerte", "Schirm",
// "Raster", "Farben nach Impuls", "Zeitmarken") and sweeps the field slider back and forth over its
// whole range by arrow-key presses, a few between two turns of the event loop, as under a held key.
// The "projector" round does the same in projector mode, on a screen of at least 1920 × 1080. After
// a warm-up and then after every so many steps it prints the process's resident memory (from
// /proc) and the bytes malloc has handed out; growth is counted from the warm-up. The "motion"
// round plays "Bewegung" with the arrows in projector mode instead, a step being one frame of
// 1/60 s, over and over from the start: 36 000 steps are ten minutes of playing.
#include "Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kProjectorWidth = 1920;
constexpr int kProjectorHeight = 1080;
constexpr double kMiB = 1024.0 * 1024.0;

template <typename Control>
Control* control(const QWidget& form, const char* name)
{
    return form.findChild<Control*>(QString::fromLatin1(name));
}

struct Memory
{
    double residentBytes = 0; // all its pages in memory, shared ones too
    double mallocBytes = -1;  // handed out by malloc and not yet freed; -1 where unknown
};

Memory memoryNow()
{
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string name;
        double kib = 0;
        fields >> name >> kib;
        if (name == "VmRSS:")
            m.residentBytes = kib * 1024;
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    m.mallocBytes = double(mallinfo2().uordblks);
#endif
    return m;
}

std::string describe(const Memory& m)
{
    char text[160];
    std::snprintf(text, sizeof text, "%.1f MiB resident, malloc %.1f MiB", m.residentBytes / kMiB, m.mallocBytes / kMiB);
    return text;
}

struct Sweep
{
    QScrollBar* slider;
    int direction = 1;
    int perFrame;

    /// n presses of the arrow keys, turning at the slider's ends; the event loop paints after
    /// every perFrame of them.
    void steps(long n)
    {
        for (long done = 0; done < n;) {
            for (int k = 0; k < perFrame && done < n; ++k, ++done) {
                if (slider->value() >= slider->maximum())
                    direction = -1;
                if (slider->value() <= slider->minimum())
                    direction = 1;
                QKeyEvent press(QEvent::KeyPress, direction > 0 ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
                QCoreApplication::sendEvent(slider, &press);
            }
            QCoreApplication::processEvents();
        }
    }
};

// Frames of the playing motion, each moving the lesson on by 1/60 s and painting; at the motion's end
// it plays again from the start.
// Each frame's time, from the clock's step to the painted layer, is kept for the percentiles.
struct Play
{
    sim::Lesson& lesson;
    std::vector<double> frameMs;

    void steps(long n)
    {
        for (long done = 0; done < n; ++done) {
            const auto start = std::chrono::steady_clock::now();
            if (!lesson.motion().playing)
                lesson.setPlaying(true);
            lesson.advanceMotion(1.0 / 60);
            QCoreApplication::processEvents();
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }

    double percentile(double p)
    {
        std::sort(frameMs.begin(), frameMs.end());
        return frameMs.empty() ? 0 : frameMs[std::min(frameMs.size() - 1, std::size_t(double(frameMs.size()) * p))];
    }
};

void soak(bool projector, bool motion, long warmUp, long stepCount, long every, int perFrame)
{
    TForm1 form;
    control<QScrollBar>(form, "ScrollBar1")->setValue(2013);
    control<QScrollBar>(form, "ScrollBar2")->setValue(300);
    control<QScrollBar>(form, "ScrollBar3")->setValue(100);
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"})
        control<QCheckBox>(form, name)->click();
    if (motion)
        for (const char* name : {"CheckBox9", "CheckBox10"}) // Bewegung, Pfeile
            control<QCheckBox>(form, name)->click();
    form.show();
    QCoreApplication::processEvents();
    if (projector) {
        control<QPushButton>(form, "Button8")->click();
        QCoreApplication::processEvents();
        // A virtual screen smaller than a projector's: the window takes a projector's size, and
        // the layout follows it as it follows the screen.
        if (form.width() < kProjectorWidth || form.height() < kProjectorHeight)
            form.resize(std::max(form.width(), kProjectorWidth), std::max(form.height(), kProjectorHeight));
        QCoreApplication::processEvents();
    }
    if (motion)
        std::printf("%ld frames of the electrons in motion with the arrows in projector mode, every option on (window %d × %d):\n",
                    stepCount, form.width(), form.height());
    else
        std::printf("%ld field-slider steps%s with every option on, %d between two turns of the event loop (window %d × %d):\n",
                    stepCount, projector ? " in projector mode" : "", perFrame, form.width(), form.height());
    std::printf("  opened:                  %s\n", describe(memoryNow()).c_str());
    Sweep sweep{control<QScrollBar>(form, "ScrollBar1"), 1, perFrame};
    Play play{form.lesson(), {}};
    play.frameMs.reserve(std::size_t(motion ? warmUp + stepCount : 0)); // kept out of the memory measured
    const auto steps = [&](long n) { motion ? play.steps(n) : sweep.steps(n); };
    steps(warmUp);
    const Memory warm = memoryNow();
    std::printf("  after %6ld of warm-up: %s\n", warmUp, describe(warm).c_str());
    Memory last = warm;
    for (long done = 0; done < stepCount;) {
        const long n = std::min(every, stepCount - done);
        steps(n);
        done += n;
        last = memoryNow();
        std::printf("  after %6ld more:      %s\n", done, describe(last).c_str());
    }
    std::printf("  growth over %ld steps after the warm-up: %+.1f MiB resident, malloc %+.1f MiB\n", stepCount,
                (last.residentBytes - warm.residentBytes) / kMiB, (last.mallocBytes - warm.mallocBytes) / kMiB);
    if (motion)
        std::printf("  frame times: median %.2f ms, 95th percentile %.2f ms, longest %.2f ms\n", play.percentile(0.5),
                    play.percentile(0.95), play.percentile(1.0));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption steps("steps", "Steps measured in each round.", "n", "20000");
    const QCommandLineOption warmUp("warm-up", "Steps before the first measurement.", "n", "1000");
    const QCommandLineOption perFrame("per-frame", "Steps between two turns of the event loop.", "n", "4");
    const QCommandLineOption every("every", "Steps between two measurements.", "n", "5000");
    const QCommandLineOption rounds("rounds", "normal, projector, motion, separated by commas.", "names",
                                    "normal,projector");
    parser.addOptions({steps, warmUp, perFrame, every, rounds});
    parser.process(app);

    auto count = [&](const QCommandLineOption& option, long least) {
        bool ok = false;
        const long n = parser.value(option).toLong(&ok);
        if (!ok || n < least) {
            std::fprintf(stderr, "--%s wants a whole number of at least %ld, not \"%s\"\n",
                         qPrintable(option.names().first()), least, qPrintable(parser.value(option)));
            std::exit(2);
        }
        return n;
    };
    const long stepCount = count(steps, 0);
    const long warmUpCount = count(warmUp, 0);
    const int perFrameCount = int(std::min(count(perFrame, 1), 1000000L));
    const long everyCount = count(every, 1);
    const QStringList names = parser.value(rounds).split(u',', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (name != u"normal" && name != u"projector" && name != u"motion") {
            std::fprintf(stderr, "unknown round \"%s\" (known: normal, projector, motion)\n", qPrintable(name));
            return 2;
        }
    }
    for (const QString& name : names)
        soak(name != u"normal", name == u"motion", warmUpCount, stepCount, everyCount, perFrameCount);
    return 0;
}
