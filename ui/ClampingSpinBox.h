#pragma once

#include <QSpinBox>

/// A spin box that takes any whole number typed into it and brings it into its range when the
/// input is finished (Enter or leaving the box): 12000 in a box up to 9000 becomes 9000. Letters
/// cannot be typed at all. It reports a new value only when the input is finished, not per key.
class ClampingSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit ClampingSpinBox(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;
};
