#pragma once

#include "SeriesPlot.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class SeriesBook;

/// The plot of the series: two of its quantities against each other (Qt Charts), the least-squares
/// line through the points, and beside it what the core's fit says (slope, intercept, R², and for
/// r over 1/B the momentum).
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
    QChart* chart() const { return chart_; }
    /// The lines written beside the plot.
    QStringList fitTexts() const;

private:
    void redraw();

    const SeriesBook& book_;
    sim::PlotAxis x_;
    sim::PlotAxis y_;
    QChart* chart_;
    QChartView* view_;
    QScatterSeries* points_;
    /// The points of rows left out of the fit, hollow.
    QScatterSeries* leftOut_;
    QLineSeries* line_;
    QValueAxis* axisX_;
    QValueAxis* axisY_;
    QLabel* fit_;
};
