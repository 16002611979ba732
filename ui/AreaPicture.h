#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

class AreaLayer;
class QPainter;
class QRect;
class QWidget;

/// The simulation area as a picture for the clipboard, a file or paper, exactly as the screen shows
/// it: the form's area layers painted bottom first and the readout over them, at the normal size or
/// enlarged, and for files and paper a caption strip underneath and, if asked for, the
/// instruments' values in a table beside it.
namespace AreaPicture {

/// What the screen shows over the area, bottom first.
struct Scene
{
    /// The visible area layers among the form's children, in the order they are drawn: a layer
    /// that lies on another (a child of it) after that one.
    std::vector<const AreaLayer*> layers;
    /// Visible labels that lie over the area and paint the layers above them over themselves (the
    /// readout), drawn last as the screen shows them.
    std::vector<const QWidget*> labels;
};

Scene sceneOf(const QWidget& form);

/// The table's rows: a row of one cell is a line, a row of several is one of the table of the rays.
using ValuesTable = std::vector<QStringList>;

/// Paints the scene into the painter, one area pixel spanning scale of the painter's pixels.
void paint(QPainter& painter, const Scene& scene, qreal scale);

/// The area at its normal size, 720 × 570.
QImage area(const Scene& scene);

/// The area at its normal size with the caption strip under it and the table, if any, beside it.
QImage withCaption(const Scene& scene, const QString& caption, const ValuesTable& table = {});

/// Paints the area with its caption (and table) as large as fits into the page, centred at its top.
void paintOnPage(QPainter& painter, const QRect& page, const Scene& scene, const QString& caption,
                 const ValuesTable& table = {});

} // namespace AreaPicture
