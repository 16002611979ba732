#include "Unit1.h"
#include "ui_Unit1.h"

#include "ImageFieldMap.h"
#include "WindowPropertyWatch.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

// Bounds of the window when it is not maximized, frame included. A form file keeps only the size
// of a window, which Qt gives to the client area.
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

QString dispersionText(int spreadPosition, double speedSpread)
{
    if (spreadPosition == 0)
        return QStringLiteral("monoenergetisch");
    const double percent = 100.0 * speedSpread / kCentralSpeed;
    return QStringLiteral("Geschwindigkeitsdispersion: ") + QLocale().toString(percent, 'f', kReadoutDecimals)
        + QStringLiteral(" %");
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , fieldMap_(fieldMapFromImage(builtInFieldMapImage()))
{
    substituteMissingLayoutFont();
    ui->setupUi(this);
    restoredSize_ = size();
    connect(new WindowPropertyWatch(this), &WindowPropertyWatch::propertyChanged, this,
            &TForm1::fitFrameToRestoredBounds);
    move(kRestoredLeft, kRestoredTop);
    ui->Label4->setRays(ui->PaintBox1);
    ui->Label4->adjustSize();
    // Set here rather than in the form file, which can hold only a fixed text: the version comes
    // from the build, so the page never names an old one.
    ui->Label5->setText(QStringLiteral("Version " BAHNWENDER_VERSION));
    ui->Label5->adjustSize();
}

TForm1::~TForm1() = default;

void TForm1::Button1Click()
{
    const sim::SliderPositions positions{ui->ScrollBar1->value(), ui->ScrollBar2->value(),
                                         ui->ScrollBar3->value()};
    sim::TraceRays(positions, *ui->PaintBox1, fieldMap_, quantities_);
}

void TForm1::Button2Click()
{
    if (!ui->Panel3->isHidden())
        return;
    focusBeforeInfoPage_ = focusWidget();
    ui->Panel3->show();
    ui->Panel3->raise();
    // The page covers the button that had the focus; a keyboard user goes on from "Zurück", and
    // neither Tab nor any key reaches the controls under the page.
    ui->Button4->setFocus();
    setCoveredControlsShown(false);
}

void TForm1::Button3Click()
{
    close();
}

void TForm1::Button4Click()
{
    setCoveredControlsShown(true);
    ui->Panel3->hide();
    if (focusBeforeInfoPage_)
        focusBeforeInfoPage_->setFocus(Qt::OtherFocusReason);
    focusBeforeInfoPage_ = nullptr;
    // Let the uncovered controls repaint before the rays are drawn again.
    QCoreApplication::processEvents();
    ui->Button1->click();
}

// The page covers everything else on the form, so hiding it changes nothing on the screen. Hidden,
// the controls take no focus and no input, and screen readers skip them too; unlike disabled ones
// they still work from the program, so a slider changed meanwhile still clicks "Start".
void TForm1::setCoveredControlsShown(bool shown)
{
    if (shown) {
        for (QWidget* control : std::as_const(coveredControls_))
            if (control)
                control->show();
        coveredControls_.clear();
        return;
    }
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control != ui->Panel3 && !control->isHidden()) {
            control->hide();
            coveredControls_ << control;
        }
    }
}

// Enter and keypad Enter press the focused button, as Space does and as on the desktops teachers
// know. Outside a dialog Qt's buttons pass these keys on to the form, and so do the sliders, which
// keep ignoring them. (A button's auto-default setting would do it too, but changes its look.)
void TForm1::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && plain && button) {
        if (!event->isAutoRepeat()) // held down, it presses once, as Space does
            button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    fittingRestoredFrame_ = (change->oldState() & Qt::WindowMaximized) && windowState() == Qt::WindowNoState;
    fittedFrame_ = QMargins();
    fitFrameToRestoredBounds();
}

// The window manager may report the frame of the restored window only after the new state, along
// with the restored size or position or on its own, so the window is fitted again whenever the
// frame it reports changes, until the state changes again. A user resizing it changes no frame.
void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitFrameToRestoredBounds();
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    fitFrameToRestoredBounds();
}

// The window system restores the client area it was given before the window opened maximized,
// and only then, with the window framed, tells how wide the frame is.
void TForm1::fitFrameToRestoredBounds()
{
    if (!fittingRestoredFrame_ || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull() || frame == fittedFrame_)
        return;
    fittedFrame_ = frame;
    setGeometry(QRect(QPoint(kRestoredLeft, kRestoredTop), restoredSize_).marginsRemoved(frame));
}

void TForm1::ScrollBar1Change()
{
    ui->Button1->click();
}

void TForm1::ScrollBar2Change()
{
    ui->Button1->click();
    ui->Label4->setText(dispersionText(ui->ScrollBar2->value(), quantities_.s));
    ui->Label4->adjustSize();
}

void TForm1::ScrollBar3Change()
{
    ui->Button1->click();
}
