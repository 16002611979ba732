#pragma once

#include "DrawingTarget.h"
#include "InfoPageLayout.h"
#include "SceneWidget.h"

#include <QImage>
#include <QTextDocument>

#include <optional>
#include <utility>

/// The info page: a German textbook page that explains what the simulation shows, with two
/// drawings that the tracer computes when the page is made. The page is 976 × 613 pixels and paints
/// its text at run time, so it stays sharp on screens of any pixel density: the core composes the
/// page around its texts (sim::ComposeInfoPage), and the paragraphs are laid out here.
class InfoPage : public SceneWidget
{
    Q_OBJECT

public:
    explicit InfoPage(QWidget* parent = nullptr);

    /// The left column's text, laid out as it is painted.
    const QTextDocument& bodyText() const { return body_; }
    /// The section on the model in numbers at the column's foot, laid out as it is painted.
    const QTextDocument& modelText() const { return model_; }
    /// The paragraph on momentum and speed under the drawings, laid out as it is painted.
    const QTextDocument& relativityText() const { return relativity_; }
    /// The caption above drawing 0 (focus) or 1 (fan), laid out as it is painted.
    const QTextDocument& caption(int figure) const { return captions_[figure]; }
    /// Drawing 0 (focus) or 1 (fan), as the tracer drew it.
    const QImage& drawing(int figure) const { return drawings_[figure]; }
    /// Where "Fokus" points in drawing 0, and the fan's ends in drawing 1's bottom row, as the core
    /// finds them from the rays; none where the rays give none.
    const std::optional<sim::PixelPoint>& focusPoint() const { return focus_; }
    const std::optional<std::pair<int, int>>& fanEnds() const { return fanEnds_; }

    QSize sizeHint() const override;
    const QImage* picture(sim::Picture picture) const override;

protected:
    void paintOver(ScenePainter& painter) override;

private:
    QTextDocument body_;
    QTextDocument model_;
    QTextDocument relativity_;
    QTextDocument captions_[InfoPageLayout::kFigureCount];
    QImage drawings_[InfoPageLayout::kFigureCount];
    std::optional<sim::PixelPoint> focus_;
    std::optional<std::pair<int, int>> fanEnds_;
};
