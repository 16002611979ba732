#pragma once

#include "InfoPageLayout.h"

#include <QImage>
#include <QTextDocument>
#include <QWidget>

#include <utility>

/// The info page: a German textbook page that explains what the simulation shows, with two
/// drawings that the tracer computes when the page is made. The page is 976 × 613 pixels and paints
/// its text at run time, so it stays sharp on screens of any pixel density.
class InfoPage : public QWidget
{
    Q_OBJECT

public:
    explicit InfoPage(QWidget* parent = nullptr);

    /// The left column's text, laid out as it is painted.
    const QTextDocument& bodyText() const { return body_; }
    /// The section on the model in numbers at the column's foot, laid out as it is painted.
    const QTextDocument& modelText() const { return model_; }
    /// The caption above drawing 0 (focus) or 1 (fan), laid out as it is painted.
    const QTextDocument& caption(int figure) const { return captions_[figure]; }
    /// Drawing 0 (focus) or 1 (fan), as the tracer drew it.
    const QImage& drawing(int figure) const { return drawings_[figure]; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFigure(QPainter& painter, int figure);
    void paintFocusLabel(QPainter& painter) const;
    void paintFanLabels(QPainter& painter) const;

    QTextDocument body_;
    QTextDocument model_;
    QTextDocument captions_[InfoPageLayout::kFigureCount];
    QImage drawings_[InfoPageLayout::kFigureCount];
    QPoint focus_;                  // in the focus drawing; null when the rays meet nowhere below the magnet
    std::pair<int, int> fanEnds_{}; // slowest and fastest ray in the fan drawing's bottom row
};
