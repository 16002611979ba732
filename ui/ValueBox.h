#pragma once

#include <QLineEdit>
#include <QPointer>

class QAbstractSlider;

/// The box beside a slider's value (SpinEdit1 to SpinEdit3): it shows the slider's value in its
/// unit and takes a value typed in that unit.
///
/// A typed value is handed on (valueTyped) when the input is finished, with Enter or by leaving the
/// box, and only when it was typed: a box left as it was shown moves nothing. As in a spin box, Up
/// and Down step its slider by a step, Page Up and Page Down by a page.
class ValueBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit ValueBox(QWidget* parent = nullptr);

    /// The slider whose steps the arrow and page keys take.
    void setSlider(QAbstractSlider* slider);
    /// Shows the slider's value; it counts as shown, not typed.
    void showValue(const QString& text);

signals:
    /// A value was typed and the input finished; text() holds it.
    void valueTyped();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finishInput();

    QPointer<QAbstractSlider> slider_;
    QString shown_; // the value last shown
};
