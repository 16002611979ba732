#pragma once

#include <QImage>
#include <QString>

#include <vector>

class AreaLayer;
class QPainter;
class QWidget;

/// The simulation area as a picture for the clipboard, a file or paper: the form's area layers
/// painted bottom first, at the normal size or enlarged, and for files and paper a caption strip
/// underneath.
namespace AreaPicture {

/// The visible area layers among the form's children, in the order they are drawn.
std::vector<const AreaLayer*> layersOf(const QWidget& form);

/// Paints the layers into the painter, one area pixel spanning scale of the painter's pixels.
void paint(QPainter& painter, const std::vector<const AreaLayer*>& layers, qreal scale);

/// The area at its normal size, 720 × 570, as the normal window shows it.
QImage area(const std::vector<const AreaLayer*>& layers);

/// Height of the caption strip for this text, in area pixels.
int captionHeight(const QString& caption);

/// Paints the strip with the caption over the given width (in area pixels) from the painter's origin.
void paintCaption(QPainter& painter, const QString& caption, int width);

/// The area at its normal size with the caption strip under it.
QImage withCaption(const std::vector<const AreaLayer*>& layers, const QString& caption);

/// Paints the area with its caption as large as fits into the page, centred at its top.
void paintOnPage(QPainter& painter, const QRect& page, const std::vector<const AreaLayer*>& layers,
                 const QString& caption);

} // namespace AreaPicture
