#pragma once

#include <QScrollBar>

/// A scroll bar that is worked from the keyboard like a Windows scroll bar: Left and Up step
/// back, Right and Down step on, Page Up and Page Down move by a page, Home and End go to the
/// ends. (Qt's scroll bars turn Left and Right the other way round.)
class KeyboardScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit KeyboardScrollBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
