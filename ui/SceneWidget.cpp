/*
 * Shows a scene on a widget and limits repainting to what changed. A new scene is compared with
 * the one shown, the changed boxes are marked on a grid of squares, and the marked squares become
 * a region passed to update() and to the repainting signal. The paint event then replays the scene
 * directly or, when it is kept, copies a picture that is drawn again only after it was dropped or
 * the widget's pixel size or density changed.
 */
#include "SceneWidget.h"

#include <QPaintEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The side of the squares, in scene pixels, that the changed parts of a scene are gathered into:
// hundreds of time marks make a few rectangles to repaint, not hundreds.
constexpr double kTile = 32;

} // namespace

SceneWidget::SceneWidget(QWidget* parent, QSizeF sceneSize)
    : QWidget(parent)
    , sceneSize_(sceneSize)
{
}

qreal SceneWidget::sceneScale() const
{
    return sceneSize_.isEmpty() ? 1.0 : width() / sceneSize_.width();
}

QTransform SceneWidget::sceneTransform() const
{
    if (sceneSize_.isEmpty())
        return QTransform();
    // Width and height are scaled apart, so the scene fills the widget even where their
    // proportions differ.
    return QTransform::fromScale(width() / sceneSize_.width(), height() / sceneSize_.height());
}

ScenePainter::Pictures SceneWidget::pictures() const
{
    // The function holds a bare pointer to this widget and must not outlive it.
    return [this](sim::Picture picture) { return this->picture(picture); };
}

void SceneWidget::setKept(bool kept)
{
    kept_ = kept;
    drawn_ = QImage();
}

void SceneWidget::redraw()
{
    drawn_ = QImage();
    update();
}

void SceneWidget::setScene(sim::Scene scene)
{
    // Compared before the move below, which overwrites the scene shown.
    const std::vector<sim::Box> changed = sim::ChangedBoxes(scene_, scene);
    scene_ = std::move(scene);
    if (changed.empty())
        return;
    drawn_ = QImage();
    const QSizeF size = sceneSize_.isEmpty() ? QSizeF(this->size()) : sceneSize_;
    const int columns = int(std::ceil(size.width() / kTile));
    const int rows = int(std::ceil(size.height() / kTile));
    std::vector<bool> touched(std::size_t(columns * rows), false);
    for (const sim::Box& box : changed) {
        // A pixel more all round, for a text's smoothed edges.
        const int left = std::max(0, int(std::floor((box.x - 1) / kTile)));
        // Clamped to the grid; a box wholly outside it gives an empty range and marks nothing.
        // With x = 32 and a right edge of 63, the extra pixel gives columns 0 to 2.
        const int right = std::min(columns - 1, int(std::floor((box.right() + 1) / kTile)));
        const int top = std::max(0, int(std::floor((box.y - 1) / kTile)));
        const int bottom = std::min(rows - 1, int(std::floor((box.bottom() + 1) / kTile)));
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column)
                touched[std::size_t(row * columns + column)] = true;
    }
    updateRegion(tilesRegion(touched, columns, kTile));
}

// Neighbouring squares in a row make one rectangle.
QRegion SceneWidget::tilesRegion(const std::vector<bool>& marked, int columns, double side) const
{
    QRegion region;
    const int rows = int(marked.size()) / columns;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!marked[std::size_t(row * columns + column)])
                continue;
            // Marked columns 2, 3 and 4 with a side of 32 give one rectangle from x = 64, 96 wide.
            const int first = column;
            while (column + 1 < columns && marked[std::size_t(row * columns + column + 1)])
                ++column;
            region += onWidget(QRectF(first * side, row * side, (column + 1 - first) * side, side));
        }
    }
    return region;
}

QRect SceneWidget::onWidget(const QRectF& sceneRect) const
{
    // Aligned outwards, so that pixels the rectangle covers only in part are repainted too.
    return sceneTransform().mapRect(sceneRect).toAlignedRect() & rect();
}

void SceneWidget::updateScene(const QRectF& sceneRect)
{
    updateRegion(onWidget(sceneRect));
}

void SceneWidget::updateRegion(const QRegion& region)
{
    if (region.isEmpty())
        return;
    update(region);
    emit repainting(region);
}

void SceneWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void SceneWidget::paintEvent(QPaintEvent* event)
{
    if (!kept_) {
        ScenePainter painter(this, sceneTransform(), pictures(), event->region());
        painter.paint(scene_);
        paintOver(painter);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // A dropped picture is null and has no size, so it fails this test and is drawn again.
    if (drawn_.size() != pixels || drawn_.devicePixelRatio() != ratio) {
        drawn_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, the painter works in the widget's coordinates, and the same
        // sceneTransform serves both ways of drawing.
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::transparent);
        ScenePainter painter(&drawn_, sceneTransform(), pictures());
        painter.paint(scene_);
        paintOver(painter);
    }
    ScenePainter(this, QTransform(), {}, event->region()).paint(drawn_);
}
