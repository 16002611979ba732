#include "SeriesPlotView.h"

#include "CoreText.h"
#include "SeriesBook.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

using CoreText::qs;

namespace {

constexpr int kFitTextWidth = 230;
constexpr qreal kPointSize = 8.0;
constexpr int kLineWidth = 2;
// A little room around the points, so none sits on the frame.
constexpr double kMarginShare = 0.05;

void setRange(QValueAxis& axis, double low, double high)
{
    if (!(low < high)) { // no points, or all at one value
        const double middle = low == high ? low : 0.0;
        const double half = middle == 0.0 ? 1.0 : std::abs(middle) * 0.1;
        low = middle - half;
        high = middle + half;
    }
    const double margin = (high - low) * kMarginShare;
    axis.setRange(low - margin, high + margin);
    axis.applyNiceNumbers();
}

} // namespace

SeriesPlotView::SeriesPlotView(const SeriesBook& book, QWidget* parent)
    : QWidget(parent)
    , book_(book)
    , x_(sim::PlotChoices().front().x)
    , y_(sim::PlotChoices().front().y)
    , chart_(new QChart)
    , points_(new QScatterSeries)
    , leftOut_(new QScatterSeries)
    , line_(new QLineSeries)
    , axisX_(new QValueAxis)
    , axisY_(new QValueAxis)
    , fit_(new QLabel)
{
    // Axis numbers with the reader's decimal separator, as the table writes them.
    chart_->setLocalizeNumbers(true);
    chart_->setLocale(QLocale());
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setAnimationOptions(QChart::NoAnimation);
    points_->setName(qs(texts::series::window::points));
    points_->setMarkerSize(kPointSize);
    leftOut_->setName(qs(texts::series::window::leftOutPoints));
    leftOut_->setMarkerSize(kPointSize);
    line_->setName(qs(texts::series::window::fitLine));
    QPen pen = line_->pen();
    pen.setWidth(kLineWidth);
    line_->setPen(pen);
    chart_->addSeries(line_);
    chart_->addSeries(points_);
    chart_->addSeries(leftOut_);
    // Hollow, in the fitted points' colour.
    leftOut_->setBrush(Qt::white);
    QPen ring(points_->color());
    ring.setWidthF(1.5);
    leftOut_->setPen(ring);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    for (QXYSeries* series : {static_cast<QXYSeries*>(line_), static_cast<QXYSeries*>(points_),
                              static_cast<QXYSeries*>(leftOut_)}) {
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
    }

    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setAccessibleName(qs(texts::series::window::plot));
    fit_->setWordWrap(true);
    fit_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fit_->setFixedWidth(kFitTextWidth);
    fit_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fit_->setObjectName(QStringLiteral("fitTexts"));
    fit_->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_, 1);
    layout->addWidget(fit_);
    connect(&book_, &SeriesBook::changed, this, &SeriesPlotView::redraw);
    redraw();
}

void SeriesPlotView::setAxes(const sim::PlotAxis& x, const sim::PlotAxis& y)
{
    x_ = x;
    y_ = y;
    redraw();
}

QStringList SeriesPlotView::fitTexts() const
{
    return fit_->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QImage SeriesPlotView::picture()
{
    return grab().toImage();
}

void SeriesPlotView::redraw()
{
    const std::vector<sim::PlotPoint> points = sim::PlotPoints(book_.series(), x_, y_);
    QList<QPointF> shown;
    QList<QPointF> leftOut;
    shown.reserve(qsizetype(points.size()));
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    for (std::size_t n = 0; n < points.size(); ++n) {
        const sim::PlotPoint& p = points[n];
        (p.leftOut ? leftOut : shown) << QPointF(p.x, p.y);
        xLow = n == 0 ? p.x : std::min(xLow, p.x);
        xHigh = n == 0 ? p.x : std::max(xHigh, p.x);
        yLow = n == 0 ? p.y : std::min(yLow, p.y);
        yHigh = n == 0 ? p.y : std::max(yHigh, p.y);
    }
    points_->replace(shown);
    leftOut_->replace(leftOut);
    // A line through the origin is shown reaching it.
    if (book_.lesson().fitShape() == sim::FitShape::ThroughOrigin && !points.empty()) {
        xLow = std::min(xLow, 0.0);
        xHigh = std::max(xHigh, 0.0);
        yLow = std::min(yLow, 0.0);
        yHigh = std::max(yHigh, 0.0);
    }

    const sim::SeriesFit fit = book_.lesson().seriesFit(x_, y_);
    QList<QPointF> line;
    if (fit.fit.line) {
        for (double x : {xLow, xHigh})
            line << QPointF(x, fit.fit.line->slope * x + fit.fit.line->intercept);
        for (const QPointF& p : std::as_const(line)) {
            yLow = std::min(yLow, p.y());
            yHigh = std::max(yHigh, p.y());
        }
    }
    line_->replace(line);
    line_->setVisible(!line.isEmpty());

    axisX_->setTitleText(qs(sim::AxisInfo(x_).heading));
    axisY_->setTitleText(qs(sim::AxisInfo(y_).heading));
    setRange(*axisX_, xLow, xHigh);
    setRange(*axisY_, yLow, yHigh);

    QStringList lines;
    for (const std::string& text : sim::FitTexts(fit, x_, y_, CoreText::numberStyle()))
        lines << qs(text);
    fit_->setText(lines.join(QLatin1Char('\n')));
    view_->setAccessibleDescription(lines.join(QLatin1Char(' ')));
}
