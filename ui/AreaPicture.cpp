/*
 * Draws the visible layers and labels of a form into an image or onto a page, optionally with a
 * table at the right and a caption below. sceneOf collects the widgets, and paint then draws them
 * at the scale asked for, whether for the bare area or the full sheet. The scene keeps plain
 * pointers to the layers, so the form must outlive it. Sizes are worked out before anything is
 * painted, so the measuring and the painting helpers have to change together.
 */
#include "AreaPicture.h"

#include "AreaLayer.h"
#include "CoreText.h"
#include "FieldMap.h"
#include "LabelUnderRays.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace AreaPicture {

namespace {

using look::caption::padding;
constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// The table beside the picture, in area pixels: its width, and the first column of the table of
// the rays (the ray's number).
constexpr int kTableWidth = look::caption::tableWidth;
constexpr int kFirstColumn = look::caption::tableFirstColumn;

QFont captionFont()
{
    return CoreText::layoutFont(look::caption::pixelSize);
}

QRect captionTextRect(int width)
{
    // Measuring and painting share this rectangle and the flags, so the text wraps at the same
    // words in both.
    return QRect(padding, padding, width - 2 * padding, sim::kAreaHeight);
}

void addLayers(const QWidget& form, const QObject& parent, std::vector<const AreaLayer*>& layers)
{
    // A layer goes in before its own children, so nested layers are painted over it. A hidden
    // layer is skipped with everything inside it.
    for (const QObject* child : parent.children())
        if (const auto* layer = qobject_cast<const AreaLayer*>(child); layer && layer->isVisibleTo(&form)) {
            layers.push_back(layer);
            addLayers(form, *layer, layers);
        }
}

int captionHeight(const QString& caption, int width)
{
    const QFontMetrics metrics(captionFont());
    return metrics.boundingRect(captionTextRect(width), kCaptionFlags, caption).height() + 2 * padding;
}

void paintCaption(QPainter& painter, const QString& caption, int width)
{
    painter.save();
    painter.fillRect(QRect(0, 0, width, captionHeight(caption, width)), Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(captionFont());
    painter.drawText(captionTextRect(width), kCaptionFlags, caption);
    painter.restore();
}

int rowHeight()
{
    return QFontMetrics(captionFont()).height() + 2;
}

int tableHeight(const ValuesTable& table)
{
    // Every row counts, even an empty one: three rows of 16 pixels take 48 plus the padding above
    // and below.
    return table.empty() ? 0 : int(table.size()) * rowHeight() + 2 * padding;
}

int tableWidth(const ValuesTable& table)
{
    return table.empty() ? 0 : kTableWidth;
}

// The lines and the table of the rays as the values under the sliders show them: a line of its
// own for a single cell, otherwise the number at the left and the other cells right-aligned in
// equal columns.
void paintTable(QPainter& painter, const ValuesTable& table)
{
    painter.save();
    painter.fillRect(QRect(0, 0, kTableWidth, tableHeight(table)), Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(captionFont());
    const int inner = kTableWidth - 2 * padding;
    int y = padding;
    for (const QStringList& row : table) {
        if (row.size() == 1) {
            painter.drawText(QRect(padding, y, inner, rowHeight()), Qt::AlignLeft | Qt::AlignVCenter, row.front());
        } else if (!row.isEmpty()) {
            painter.drawText(QRect(padding, y, kFirstColumn, rowHeight()), Qt::AlignLeft | Qt::AlignVCenter, row.front());
            const int columns = int(row.size()) - 1;
            // At least two cells are present here, so the divisor is never 0. The division rounds
            // down: 200 pixels for 3 columns give 66 each, and 2 stay free at the right.
            const int width = (inner - kFirstColumn) / columns;
            for (int c = 0; c < columns; ++c)
                painter.drawText(QRect(padding + kFirstColumn + c * width, y, width, rowHeight()),
                                 Qt::AlignRight | Qt::AlignVCenter, row[c + 1]);
        }
        y += rowHeight();
    }
    painter.restore();
}

QSize sheetSize(const QString& caption, const ValuesTable& table)
{
    const int width = sim::kAreaWidth + tableWidth(table);
    // The caption wraps over the full width, table included, so its height depends on whether
    // there is a table.
    return QSize(width, std::max(sim::kAreaHeight, tableHeight(table)) + captionHeight(caption, width));
}

// The picture, the table at its right and the caption under both, in area pixels.
void paintSheet(QPainter& painter, const Scene& scene, qreal scale, const QString& caption, const ValuesTable& table)
{
    const QSize size = sheetSize(caption, table);
    painter.save();
    painter.fillRect(QRectF(0, 0, size.width() * scale, size.height() * scale), Qt::white);
    // paint applies the scale itself, so it has to run before the painter is scaled for the table
    // and caption.
    paint(painter, scene, scale);
    painter.scale(scale, scale);
    if (!table.empty()) {
        painter.save();
        painter.translate(sim::kAreaWidth, 0);
        paintTable(painter, table);
        painter.restore();
    }
    // This must be the same maximum as in sheetSize, or the caption would leave the sheet or
    // overlap the table.
    painter.translate(0, std::max(sim::kAreaHeight, tableHeight(table)));
    paintCaption(painter, caption, size.width());
    painter.restore();
}

} // namespace

Scene sceneOf(const QWidget& form)
{
    Scene scene;
    addLayers(form, form, scene.layers);
    for (const QObject* child : form.children())
        if (const auto* label = qobject_cast<const LabelUnderRays*>(child); label && label->isVisibleTo(&form))
            scene.labels.push_back(label);
    return scene;
}

void paint(QPainter& painter, const Scene& scene, qreal scale)
{
    painter.save();
    // The clip keeps layers that draw past the area's edge off the table and the caption.
    painter.setClipRect(QRectF(0, 0, sim::kAreaWidth * scale, sim::kAreaHeight * scale));
    painter.scale(scale, scale);
    for (const AreaLayer* layer : scene.layers) {
        painter.save();
        layer->paintArea(painter, scale);
        painter.restore();
    }
    // A label is drawn as it shows, mapped from the layout's size onto the area.
    const AreaLayer* area = scene.layers.empty() ? nullptr : scene.layers.front();
    for (const QWidget* label : scene.labels) {
        if (!area)
            break;
        // With the bottom layer 1440 pixels wide, sx is 2: a label 100 pixels from its left edge
        // lands at 50 in the area and is drawn at half its size.
        const qreal sx = qreal(area->width()) / sim::kAreaWidth;
        const qreal sy = qreal(area->height()) / sim::kAreaHeight;
        const QPoint at = label->mapTo(area->window(), QPoint()) - area->mapTo(area->window(), QPoint());
        painter.save();
        painter.translate(at.x() / sx, at.y() / sy);
        painter.scale(1 / sx, 1 / sy);
        const_cast<QWidget*>(label)->render(&painter, QPoint(), QRegion(),
                                            QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.restore();
    }
    painter.restore();
}

QImage area(const Scene& scene)
{
    QImage picture(sim::kAreaWidth, sim::kAreaHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paint(painter, scene, 1.0);
    return picture;
}

QImage withCaption(const Scene& scene, const QString& caption, const ValuesTable& table)
{
    QImage picture(sheetSize(caption, table), QImage::Format_RGB32);
    QPainter painter(&picture);
    // The empty scene leaves the area white; the finished picture is then laid over it.
    paintSheet(painter, Scene{}, 1.0, caption, table);
    // The area exactly as it is copied.
    painter.drawImage(0, 0, area(scene));
    return picture;
}

void paintOnPage(QPainter& painter, const QRect& page, const Scene& scene, const QString& caption,
                 const ValuesTable& table)
{
    const QSize size = sheetSize(caption, table);
    // The smaller ratio makes both sides fit: a 720 × 600 sheet on a 2000 × 1200 page gets scale
    // 2, becomes 1440 wide and starts 280 from the left.
    const qreal scale = std::min(qreal(page.width()) / size.width(), qreal(page.height()) / size.height());
    painter.save();
    painter.translate(page.left() + (page.width() - size.width() * scale) / 2, page.top());
    paintSheet(painter, scene, scale, caption, table);
    painter.restore();
}

} // namespace AreaPicture
