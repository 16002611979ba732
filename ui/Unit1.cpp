#include "Unit1.h"
#include "ui_Unit1.h"

#include "AreaPicture.h"
#include "FieldStrength.h"
#include "ImageFieldMap.h"
#include "LayoutScaler.h"
#include "Texts.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>

namespace {

// Bounds of the window when it is not maximized. A form file keeps only the size of a window.
constexpr int kRestoredLeft = 149;
constexpr int kRestoredTop = 175;

// The layout's font, and the fonts to use in its place where it is not installed, the closest in
// width first: with a wider one the slider labels would not fit their boxes.
const char* const kLayoutFont = "MS Sans Serif";
const char* const kSubstituteFonts[] = {"Liberation Sans", "Arimo", "Arial", "DejaVu Sans"};

// The readout shows the speed difference of two neighbouring rays as a percentage of the
// central ray's speed 3, with one decimal.
constexpr double kCentralSpeed = 3.0;
constexpr int kReadoutDecimals = 1;

// The caption of a saved picture gives B in millitesla with this many decimals.
constexpr int kFieldDecimals = 1;
// The name a saved picture is offered under: the three slider positions.
const char* const kPictureFileName = "bahnwender-%1-%2-%3.png";

void substituteMissingLayoutFont()
{
    const QString family = QString::fromLatin1(kLayoutFont);
    if (!QFont::substitutes(family).isEmpty())
        return;
    QStringList substitutes;
    for (const char* name : kSubstituteFonts)
        substitutes << QString::fromLatin1(name);
    QFont::insertSubstitutions(family, substitutes);
}

QString dispersionText(double speedSpread)
{
    const double percent = 100.0 * speedSpread / kCentralSpeed;
    return Texts::text("readout.dispersion").arg(QLocale().toString(percent, 'f', kReadoutDecimals));
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , fieldMap_(fieldMapFromImage(builtInFieldMapImage()))
{
    substituteMissingLayoutFont();
    ui->setupUi(this);
    move(kRestoredLeft, kRestoredTop);
    ui->Label4->adjustSize();
    monoenergeticText_ = ui->Label4->text();
    // Set here rather than in the form file, which can hold only a fixed text: the version comes
    // from the build, so the page never names an old one.
    ui->Label5->setText(QStringLiteral("Version " BAHNWENDER_VERSION));
    ui->Label5->adjustSize();

    scaler_ = std::make_unique<LayoutScaler>(this);
    // Commands without a control of their own.
    auto* leaveProjector = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(leaveProjector, &QShortcut::activated, this, [this] {
        if (ui->Button5->isChecked())
            ui->Button5->click();
    });
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &TForm1::copyPicture);
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this, &TForm1::askAndPrint);
    showShortcutsInToolTips();
}

TForm1::~TForm1() = default;

// The keys are set once, in the form file; the tooltips name them in the words of the desktop.
void TForm1::showShortcutsInToolTips()
{
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (!button->shortcut().isEmpty())
            button->setToolTip(QStringLiteral("%1 (%2)").arg(button->toolTip(),
                                                             button->shortcut().toString(QKeySequence::NativeText)));
    }
    const auto keys = [](QKeySequence::StandardKey key) {
        return QKeySequence(key).toString(QKeySequence::NativeText);
    };
    ui->Button6->setToolTip(ui->Button6->toolTip() + QLatin1Char('\n')
                            + Texts::text("picture.copyShortcut").arg(keys(QKeySequence::Copy)) + QLatin1Char('\n')
                            + Texts::text("picture.printShortcut").arg(keys(QKeySequence::Print)));
}

void TForm1::Button1Click()
{
    const sim::SliderPositions positions{ui->ScrollBar1->value(), ui->ScrollBar2->value(),
                                         ui->ScrollBar3->value()};
    sim::TraceRays(positions, *ui->PaintBox1, fieldMap_, quantities_);
}

void TForm1::Button2Click()
{
    ui->Panel3->show();
    ui->Panel3->raise();
    // The page covers the button that had the focus; a keyboard user goes on from "Zurück".
    ui->Button4->setFocus();
}

void TForm1::Button3Click()
{
    close();
}

void TForm1::Button4Click()
{
    ui->Panel3->hide();
    // Let the uncovered controls repaint before the rays are drawn again.
    QCoreApplication::processEvents();
    ui->Button1->click();
}

void TForm1::ScrollBar1Change()
{
    ui->Button1->click();
}

void TForm1::ScrollBar2Change()
{
    ui->Button1->click();
    // The form's caption of the readout is the text for a beam of equal speeds.
    ui->Label4->setText(ui->ScrollBar2->value() == 0 ? monoenergeticText_ : dispersionText(quantities_.s));
    ui->Label4->adjustSize();
}

void TForm1::ScrollBar3Change()
{
    ui->Button1->click();
}

void TForm1::CheckBox1Click()
{
    ui->PaintBox1->setColoursByMomentum(ui->CheckBox1->isChecked());
}

void TForm1::CheckBox2Click()
{
    ui->PaintBox1->setTimeMarks(ui->CheckBox2->isChecked());
}

void TForm1::Button5Click()
{
    if (ui->Button5->isChecked()) {
        normalState_ = windowState();
        normalGeometry_ = geometry();
        // The window takes the screen's size first, for desktops without a window manager that
        // would carry out the request for the full screen.
        if (screen())
            setGeometry(screen()->geometry());
        showFullScreen();
        scaler_->fill(size());
    } else {
        scaler_->restore();
        if (normalState_ & Qt::WindowMaximized) {
            showMaximized();
        } else {
            showNormal();
            setGeometry(normalGeometry_);
        }
    }
}

// The window system may give the full screen's size only some time after it was asked for.
void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ui->Button5->isChecked())
        scaler_->fill(size());
}

QImage TForm1::areaPicture() const
{
    return AreaPicture::area(AreaPicture::layersOf(*this));
}

QString TForm1::captionText() const
{
    // Positions as the sliders count them, without thousands separators; B in the locale's format.
    const int field = ui->ScrollBar1->value();
    const QLocale locale;
    return Texts::text("picture.caption")
        .arg(ui->Label1->text(), QString::number(field),
             locale.toString(sim::fieldInMillitesla(field), 'f', kFieldDecimals), ui->Label2->text(),
             QString::number(ui->ScrollBar2->value()), ui->Label3->text(), QString::number(ui->ScrollBar3->value()),
             windowTitle(), locale.toString(QDate::currentDate(), QLocale::ShortFormat));
}

QImage TForm1::pictureWithCaption() const
{
    return AreaPicture::withCaption(AreaPicture::layersOf(*this), captionText());
}

void TForm1::Button6Click()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString name = QString::fromLatin1(kPictureFileName)
                             .arg(ui->ScrollBar1->value())
                             .arg(ui->ScrollBar2->value())
                             .arg(ui->ScrollBar3->value());
    auto* dialog = new QFileDialog(this, ui->Button6->text(), QDir(folder).filePath(name),
                                   Texts::text("picture.fileType"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("png"));
    connect(dialog, &QFileDialog::fileSelected, this, &TForm1::savePicture);
    dialog->open();
}

bool TForm1::savePicture(const QString& fileName)
{
    // QSaveFile writes to a temporary file beside the target and renames it only when everything
    // is written, so a failure never leaves half a picture behind.
    QSaveFile file(fileName);
    const bool saved = file.open(QIODevice::WriteOnly) && pictureWithCaption().save(&file, "PNG") && file.commit();
    if (!saved) {
        showWarning(Texts::text("picture.saveFailed").arg(QDir::toNativeSeparators(fileName), file.errorString()));
        file.cancelWriting();
    }
    return saved;
}

void TForm1::copyPicture()
{
    QGuiApplication::clipboard()->setImage(areaPicture());
}

void TForm1::askAndPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printPicture(printer);
}

bool TForm1::printPicture(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        showWarning(Texts::text("picture.printFailed"));
        return false;
    }
    const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    AreaPicture::paintOnPage(painter, page, AreaPicture::layersOf(*this), captionText());
    return painter.end();
}

// Not modal to the program: the message waits beside the window until it is read.
void TForm1::showWarning(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
