#pragma once

#include "ScenePainter.h"

#include <QWidget>

#include <vector>

/// A widget that shows a scene of the core: the simulation area's 720 × 570 (or another size of
/// the scene's pixels) mapped onto the widget, so that it is drawn afresh, sharp, at whatever size
/// the layout gives it. A new scene repaints only the parts that changed from the one shown, so a
/// drawing the core adds to a scene needs nothing here.
class SceneWidget : public QWidget
{
    Q_OBJECT

public:
    /// An empty `sceneSize` maps one scene pixel onto one widget pixel.
    explicit SceneWidget(QWidget* parent = nullptr, QSizeF sceneSize = QSizeF());

    const sim::Scene& scene() const { return scene_; }
    void setScene(sim::Scene scene);
    /// Keeps the scene drawn in a picture at the screen's pixel density, which a repaint copies:
    /// for a scene that changes seldom but lies under one that changes often.
    void setKept(bool kept);

    /// How many of the widget's pixels one scene pixel spans across: 1 in the normal window.
    qreal sceneScale() const;
    /// Scene coordinates to the widget's.
    QTransform sceneTransform() const;
    /// The pictures the scene names, as this widget holds them.
    virtual const QImage* picture(sim::Picture) const { return nullptr; }
    ScenePainter::Pictures pictures() const;

signals:
    /// This part of the widget (its coordinates) is painted anew.
    void repainting(const QRegion& region);
    /// The widget has a new size: its scene may need to be composed for it.
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// Paints over the scene in a paint event; nothing by default.
    virtual void paintOver(ScenePainter&) {}
    /// Schedules the part of the widget that shows a rectangle of the scene for repainting.
    void updateScene(const QRectF& sceneRect);
    void updateRegion(const QRegion& region);
    /// The scene's pictures changed: everything is drawn anew.
    void redraw();
    /// The part of the widget that shows the marked squares of a grid over the scene, `columns`
    /// wide and row by row, each `side` scene pixels large.
    QRegion tilesRegion(const std::vector<bool>& marked, int columns, double side) const;

private:
    QRect onWidget(const QRectF& sceneRect) const;

    sim::Scene scene_;
    const QSizeF sceneSize_;
    bool kept_ = false;
    QImage drawn_; // the scene as last drawn, when kept
};
