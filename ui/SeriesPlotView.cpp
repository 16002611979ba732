/*
 * Draws two quantities of the series against each other and lists the fitted line's results beside
 * the plot. The constructor, new axes, a changed book and a resized plot all end in redraw(),
 * which reads the rows and the fit anew, so no copy of the data is kept here. fitTexts() and
 * picture() read back what redraw() last put into the widgets.
 */
#include "SeriesPlotView.h"

#include "CoreText.h"
#include "PlotScene.h"
#include "SceneWidget.h"
#include "SeriesBook.h"

#include <QHBoxLayout>
#include <QLabel>

using CoreText::qs;

namespace {

constexpr int kFitTextWidth = 230;
// The least plot that still holds its frame with the numbers around it.
constexpr QSize kLeastPlotSize(200, 120);

const QtTextMeasure& measure()
{
    static const QtTextMeasure measure;
    return measure;
}

} // namespace

SeriesPlotView::SeriesPlotView(const SeriesBook& book, QWidget* parent)
    : QWidget(parent)
    , book_(book)
    , x_(sim::PlotChoices().front().x)
    , y_(sim::PlotChoices().front().y)
    , plot_(new SceneWidget)
    , fit_(new QLabel)
{
    plot_->setAccessibleName(qs(texts::series::window::plot));
    plot_->setMinimumSize(kLeastPlotSize);
    fit_->setWordWrap(true);
    fit_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Fixed, so that new fit texts do not change the plot's width and set off another redraw
    // through resized.
    fit_->setFixedWidth(kFitTextWidth);
    fit_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fit_->setObjectName(QStringLiteral("fitTexts"));
    fit_->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot_, 1);
    layout->addWidget(fit_);
    connect(&book_, &SeriesBook::changed, this, &SeriesPlotView::redraw);
    connect(plot_, &SceneWidget::resized, this, &SeriesPlotView::redraw);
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
    // Undoes the join in redraw(); with SkipEmptyParts an empty label gives an empty list, not one
    // empty line.
    return fit_->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QImage SeriesPlotView::picture()
{
    return grab().toImage();
}

void SeriesPlotView::redraw()
{
    const sim::PlotFrame frame = sim::FramePlot(book_.series(), x_, y_, book_.lesson().fitShape());
    // The scene is composed for the plot's present width and height, hence the redraw at each
    // resize.
    plot_->setScene(sim::ComposePlot(frame, sim::AxisInfo(x_).heading, sim::AxisInfo(y_).heading, plot_->width(),
                                     plot_->height(), CoreText::numberStyle(), measure()));

    QStringList lines;
    for (const std::string& text : sim::FitTexts(book_.lesson().seriesFit(x_, y_), x_, y_, CoreText::numberStyle()))
        lines << qs(text);
    fit_->setText(lines.join(QLatin1Char('\n')));
    plot_->setAccessibleDescription(lines.join(QLatin1Char(' ')));
}
