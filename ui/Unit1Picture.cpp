// The picture of the area leaves the window: copied, saved with its caption strip, printed.

#include "Unit1.h"
#include "ui_Unit1.h"

#include "CoreText.h"
#include "FileSaving.h"
#include "InstrumentTexts.h"
#include "PicturePlaces.h"
#include "PictureScenes.h"
#include "ScenePainter.h"
#include "WholeFile.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>

using CoreText::qs;

// The pictures the area's scene names: the field map under the rays as the window holds them.
ScenePainter::Pictures TForm1::AreaPictures() const
{
    return [this](sim::Picture picture) {
        return picture == sim::Picture::Rays ? ui->PaintBox1->picture(picture) : ui->Image1->picture(picture);
    };
}

QImage TForm1::areaPicture()
{
    const sim::Scene area = sim::ComposeArea(AreaContent(), sim::AreaDisplay{}, measure_);
    return ScenePainter::image(area, QSize(sim::kAreaWidth, sim::kAreaHeight), AreaPictures());
}

QString TForm1::captionText(const QDate& date) const
{
    // The sliders' captions as the form has them: with the values on, their labels show more.
    const QByteArray captions[] = {sliderLabels_[0].caption.toUtf8(), sliderLabels_[1].caption.toUtf8(),
                                   sliderLabels_[2].caption.toUtf8()};
    const QByteArray title = windowTitle().toUtf8();
    return qs(sim::CaptionText(lesson_.positions(), {captions[0].data(), captions[1].data(), captions[2].data()},
                               title.data(), {date.year(), date.month(), date.day()}, CoreText::numberStyle()));
}

std::vector<std::vector<std::string>> TForm1::ValuesTable()
{
    if (!lesson_.options().withValues)
        return {};
    // Measuring may trace the setting unseen, which changes nothing that is shown.
    return sim::ValuesTableRows(sim::MeasurementTextsOf(lesson_.measurements(), CoreText::numberStyle()));
}

sim::Scene TForm1::pictureScene(double scale)
{
    const sim::Scene area = sim::ComposeArea(AreaContent(), sim::AreaDisplay{scale}, measure_);
    return sim::ComposeSheet(area, captionText(QDate::currentDate()).toStdString(), ValuesTable(), measure_);
}

// The area is the screen's at scale 1, pixel for pixel: the same scenes, the same pictures.
QImage TForm1::pictureWithCaption()
{
    const sim::Box size = sim::SheetSize(captionText(QDate::currentDate()).toStdString(), ValuesTable(), measure_);
    return ScenePainter::image(pictureScene(), QSize(int(size.w), int(size.h)), AreaPictures());
}

void TForm1::Button9Click()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString name = qs(sim::PictureFileName(lesson_.positions()));
    auto* dialog = new QFileDialog(this, ui->Button9->text(), QDir(folder).filePath(name),
                                   qs(texts::picture::fileType));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("png"));
    connect(dialog, &QFileDialog::fileSelected, this, &TForm1::savePicture);
    dialog->open();
}

bool TForm1::savePicture(const QString& fileName)
{
    const QByteArray png = encodePng(pictureWithCaption());
    const std::optional<QString> problem = png.isEmpty() ? qs(texts::file::notWritten) : saveWholeFile(fileName, png);
    if (problem)
        showWarning(qs(texts::picture::saveFailed).arg(QDir::toNativeSeparators(fileName), *problem));
    return !problem;
}

void TForm1::copyPicture()
{
    QGuiApplication::clipboard()->setImage(areaPicture());
}

void TForm1::askAndPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    // A worksheet with the values beside the picture fits an A4 page across.
    if (lesson_.options().withValues)
        printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printPicture(printer);
}

// As large as fits on the page, centred at its top, drawn at the printer's resolution.
bool TForm1::printPicture(QPrinter& printer)
{
    const std::string caption = captionText(QDate::currentDate()).toStdString();
    const auto table = ValuesTable();
    if (!table.empty())
        printer.setPageOrientation(QPageLayout::Landscape);
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    const sim::Box size = sim::SheetSize(caption, table, measure_);
    const double scale = std::min(page.width() / size.w, page.height() / size.h);
    QTransform transform = QTransform::fromTranslate((page.width() - size.w * scale) / 2, 0);
    transform.scale(scale, scale);
    ScenePainter painter(&printer, transform, AreaPictures());
    if (!painter.isActive()) {
        showWarning(qs(texts::picture::printFailed));
        return false;
    }
    painter.paint(pictureScene(scale));
    return painter.end();
}
