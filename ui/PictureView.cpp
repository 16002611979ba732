#include "PictureView.h"

#include "FieldMap.h"

PictureView::PictureView(QWidget* parent)
    : SceneWidget(parent, QSizeF(sim::kAreaWidth, sim::kAreaHeight))
{
    // The grid's labels would be laid out at every step of a slider otherwise.
    setKept(true);
}

void PictureView::setPixmap(const QPixmap& pixmap)
{
    picture_ = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    redraw();
}

const QImage* PictureView::picture(sim::Picture picture) const
{
    return picture == sim::Picture::FieldMap ? &picture_ : nullptr;
}
