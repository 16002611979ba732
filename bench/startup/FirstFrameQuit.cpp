#include "FirstFrameQuit.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <cstdio>

FirstFrameQuit::FirstFrameQuit(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstFrameQuit::eventFilter(QObject* watched, QEvent* event)
{
    if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
        painted_ = true;
        QMetaObject::invokeMethod(this, &FirstFrameQuit::reportAndQuit, Qt::QueuedConnection);
    }
    return false;
}

void FirstFrameQuit::reportAndQuit()
{
    // The steady clock is CLOCK_MONOTONIC, shared by all processes, so the parent that started
    // the program can subtract its own start time.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first-frame %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stdout);
    QCoreApplication::quit();
}
