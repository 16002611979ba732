#pragma once

#include "SceneWidget.h"

#include <QImage>
#include <QPixmap>

/// Image1: the field map under the rays, with what the core lays on it (the grid, the field's
/// sign). It shows the ground scene of the area (sim::ComposeGround); in an enlarged layout every
/// pixel of the field map becomes a sharp block, never a blur. The form file sets the field map
/// through the pixmap property.
class PictureView : public SceneWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)

public:
    explicit PictureView(QWidget* parent = nullptr);

    QPixmap pixmap() const { return QPixmap::fromImage(picture_); }
    void setPixmap(const QPixmap& pixmap);

    /// The field map as the form file gives it.
    const QImage& picture() const { return picture_; }
    const QImage* picture(sim::Picture picture) const override;

private:
    QImage picture_;
};
