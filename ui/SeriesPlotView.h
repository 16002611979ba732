#pragma once

#include "SeriesPlot.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

class QLabel;
class SceneWidget;
class SeriesBook;

/// The plot of the series: two of its quantities against each other with the least-squares line,
/// as the core composes it (sim::ComposePlot) at the plot's size, and beside it what the core's fit
/// says (slope, intercept, R², and for r over 1/B the momentum).
class SeriesPlotView : public QWidget
{
    Q_OBJECT

public:
    explicit SeriesPlotView(const SeriesBook& book, QWidget* parent = nullptr);

    void setAxes(const sim::PlotAxis& x, const sim::PlotAxis& y);
    const sim::PlotAxis& xAxis() const { return x_; }
    const sim::PlotAxis& yAxis() const { return y_; }

    /// The plot with the fit's lines beside it, as "Diagramm speichern" saves it.
    QImage picture();
    /// The widget that shows the plot's scene.
    const SceneWidget& plot() const { return *plot_; }
    /// The lines written beside the plot.
    QStringList fitTexts() const;

private:
    void redraw();

    const SeriesBook& book_;
    sim::PlotAxis x_;
    sim::PlotAxis y_;
    SceneWidget* plot_;
    QLabel* fit_;
};
