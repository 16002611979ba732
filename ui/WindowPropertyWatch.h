#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWidget>

/// Tells when the window manager changes a property of a window, on X11, where it reports the
/// window's frame that way (_NET_FRAME_EXTENTS) and Qt passes no news of it on. Elsewhere it tells
/// nothing.
class WindowPropertyWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit WindowPropertyWatch(QWidget* window);
    ~WindowPropertyWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    /// Sent once Qt has taken in the change, so that what Qt reports of the window is fresh.
    void propertyChanged();

private:
    QWidget* window_;
};
