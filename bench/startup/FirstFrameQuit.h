#pragma once

#include <QObject>

/// Watches every event of the application. At the first paint of a widget it posts a call that
/// runs once the paint is done and shown (the whole frame is painted and flushed before control
/// returns to the event loop): that call prints "first-frame <steady clock in ns>" on the
/// standard output and quits the application.
class FirstFrameQuit : public QObject
{
    Q_OBJECT

public:
    explicit FirstFrameQuit(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportAndQuit();

    bool painted_ = false;
};
