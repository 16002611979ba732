#include "Unit1.h"
#include "ui_Unit1.h"

#include "CoreText.h"
#include "ImageFieldMap.h"
#include "InstrumentTexts.h"
#include "LayoutScaler.h"
#include "MeasurementText.h"
#include "PicturePlaces.h"
#include "ProjectorStrip.h"
#include "ScenePainter.h"
#include "SeriesBook.h"
#include "SeriesWindow.h"
#include "TypedValues.h"
#include "ValueBox.h"
#include "WindowPropertyWatch.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QPushButton>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

using CoreText::qs;

namespace {

// Bounds of the window when it is not maximized, frame included. A form file keeps only the size
// of a window, which Qt gives to the client area.
constexpr int kRestoredLeft = 149;
constexpr int kRestoredTop = 175;

// The form's font is the first of the layout's fonts; the others stand in where it is missing.
void substituteMissingLayoutFont()
{
    QStringList families = CoreText::qsList(look::fonts::layout);
    const QString family = families.takeFirst();
    if (QFont::substitutes(family).isEmpty())
        QFont::insertSubstitutions(family, families);
}

// The setting a preset button stands for, stored with the button in the form.
sim::SliderPositions presetPositions(const QObject& button)
{
    return {button.property("field").toInt(), button.property("spread").toInt(),
            button.property("divergence").toInt()};
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , fieldMap_(fieldMapFromImage(builtInFieldMapImage()))
    , lesson_(fieldMap_)
{
    substituteMissingLayoutFont();
    ui->setupUi(this);
    restoredSize_ = size();
    connect(new WindowPropertyWatch(this), &WindowPropertyWatch::propertyChanged, this,
            &TForm1::fitFrameToRestoredBounds);
    move(kRestoredLeft, kRestoredTop);
    ui->Label4->setRays(ui->PaintBox1);
    ui->Label4->adjustSize();
    ui->Label4->ensurePolished();
    monoenergeticText_ = ui->Label4->text();
    const QRect readout = ui->Label4->geometry().translated(-ui->Image1->pos());
    readoutBox_ = {double(readout.x()), double(readout.y()), double(readout.width()), double(readout.height())};
    readoutFont_ = {sim::FontFamily::Layout, double(ui->Label4->font().pixelSize()), ui->Label4->font().bold()};
    // Set here rather than in the form file, which can hold only a fixed text: the version comes
    // from the build, so the page never names an old one.
    ui->Label5->setText(qs(texts::info::version).arg(QStringLiteral(BAHNWENDER_VERSION)));
    ui->Label5->adjustSize();
    // The drawings' names and tooltips are the shared data's, which the page shows too.
    const std::pair<QCheckBox*, std::pair<std::string_view, std::string_view>> drawingBoxes[] = {
        {ui->CheckBox7, {texts::drawings::circle, texts::drawings::circleTip}},
        {ui->CheckBox8, {texts::drawings::construction, texts::drawings::constructionTip}}};
    for (const auto& [box, words] : drawingBoxes) {
        box->setText(qs(words.first));
        box->setAccessibleName(qs(words.first));
        box->setToolTip(qs(words.second));
    }

    // The typing boxes step their sliders with the arrow and page keys, as spin boxes would.
    ui->SpinEdit1->setSlider(ui->ScrollBar1);
    ui->SpinEdit2->setSlider(ui->ScrollBar2);
    ui->SpinEdit3->setSlider(ui->ScrollBar3);
    TellSliderValues();
    const QLabel* labels[] = {ui->Label1, ui->Label2, ui->Label3};
    for (int n = 0; n < 3; ++n)
        sliderLabels_[n] = {labels[n]->text(), labels[n]->geometry()};
    ui->Shape1->setLesson(&lesson_);
    // The screen line hears the picture's presses first: one that grabs the line picks no electron.
    SetUpMotion();
    ui->Shape1->setMouseSource(ui->Image1);
    ui->Shape1->setAccessibleDescription(qs(sim::ScreenRowText(lesson_.screenRow())));
    // The scenes follow the area's size (projector mode, a small screen) and the screen's focus.
    connect(ui->PaintBox1, &SceneWidget::resized, this, &TForm1::ShowArea);
    connect(ui->Shape1, &ScreenLine::focusChanged, this, &TForm1::ShowArea);
    connect(ui->CheckBox6, &QCheckBox::toggled, this,
            [this](bool on) { SetOption(&sim::LessonOptions::withValues, on); });

    seriesBook_ = new SeriesBook(lesson_, SeriesBook::defaultStorePath(), this);
    connect(seriesBook_, &SeriesBook::storeFailed, this, &TForm1::showWarning);
    connect(seriesBook_, &SeriesBook::keptAside, this, &TForm1::showWarning);

    scaler_ = std::make_unique<LayoutScaler>(this);
    strip_ = new ProjectorStrip(this);
    // Commands without a control of their own.
    auto* leaveProjector = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(leaveProjector, &QShortcut::activated, this, [this] {
        if (lesson_.options().projector)
            ui->Button8->click();
    });
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &TForm1::copyPicture);
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this, &TForm1::askAndPrint);
    showShortcutsInToolTips();
    lesson_.subscribe([this](unsigned changes) { LessonChanged(changes); });
    ShowArea();
}

// The form's children go after its members: the series' window and book, which work on the
// lesson's series, go first, and the screen line, which loses the focus as the widgets close,
// leaves the lesson alone.
TForm1::~TForm1()
{
    motionTimer_->stop();
    delete seriesWindow_;
    delete seriesBook_;
    disconnect(ui->PaintBox1, nullptr, this, nullptr);
    disconnect(ui->Shape1, nullptr, this, nullptr);
    ui->Shape1->setLesson(nullptr);
}

sim::SliderPositions TForm1::Positions() const
{
    return {ui->ScrollBar1->value(), ui->ScrollBar2->value(), ui->ScrollBar3->value()};
}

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
    ui->Button9->setToolTip(ui->Button9->toolTip() + QLatin1Char('\n')
                            + qs(texts::picture::copyShortcut).arg(keys(QKeySequence::Copy)) + QLatin1Char('\n')
                            + qs(texts::picture::printShortcut).arg(keys(QKeySequence::Print)));
}

void TForm1::Button1Click()
{
    lesson_.setPositions(Positions());
    // The lesson keeps the run; the overlay, its drawing target, keeps the picture of its rays.
    lesson_.trace(*ui->PaintBox1);
}

// Everything the window shows follows the lesson from here.
void TForm1::LessonChanged(unsigned changes)
{
    using sim::Lesson;
    if (changes & Lesson::Readout) {
        const std::optional<std::string>& text = lesson_.readout();
        ui->Label4->setText(text ? qs(*text) : monoenergeticText_);
        ui->Label4->adjustSize();
    }
    if (changes & Lesson::ScreenRow)
        ui->Shape1->setAccessibleDescription(qs(sim::ScreenRowText(lesson_.screenRow())));
    if (changes & Lesson::Run) {
        TellSliderValues();
        ShowMeasurements();
    }
    if (changes & (Lesson::Run | Lesson::Options | Lesson::ScreenRow))
        ShowArea();
    else if (changes & Lesson::MotionChanged)
        ShowMotion();
    if (changes & Lesson::MotionChanged)
        ShowMotionControls();
}

sim::AreaContent TForm1::AreaContent()
{
    sim::AreaContent form;
    form.readout = monoenergeticText_.toStdString();
    form.readoutBox = readoutBox_;
    form.readoutFont = readoutFont_;
    form.screenCaption = ui->CheckBox2->text().toStdString();
    form.numberStyle = CoreText::numberStyle();
    return lesson_.areaContent(form);
}

sim::AreaDisplay TForm1::AreaDisplay() const
{
    // In projector mode the labels and the legend take their share of the screen's height.
    const double scale = ui->PaintBox1->sceneScale();
    return {scale, lesson_.options().projector ? double(height()) : 0.0, ui->Shape1->hasFocus()};
}

void TForm1::ShowArea()
{
    shownContent_ = AreaContent();
    const sim::AreaContent& content = shownContent_;
    const sim::AreaDisplay display = AreaDisplay();
    ui->Image1->setScene(sim::ComposeGround(content, display, measure_));
    sim::Scene overRays = sim::ComposeRays(content, display);
    overRays.append(sim::ComposeOverRays(content, display, measure_));
    ui->PaintBox1->setScene(std::move(overRays));
    ShowMotion();
}

void TForm1::Button2Click()
{
    if (!ui->Panel3->isHidden())
        return;
    focusBeforeInfoPage_ = focusWidget();
    // Nobody sees the electrons under the page.
    lesson_.setPlaying(false);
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
        // The series' window stands beside the form, not under the page.
        if (control != ui->Panel3 && !control->isHidden() && !control->isWindow()) {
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

// The kept series is measured again only once the window has shown its first frame, so that a long
// series does not delay the start.
bool TForm1::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::UpdateRequest && seriesRestoreDue_) {
        seriesRestoreDue_ = false;
        QTimer::singleShot(0, this, [this] {
            if (const std::optional<QString> problem = seriesBook_->restore())
                showWarning(*problem);
        });
    }
    return handled;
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
// In projector mode the window system may give the full screen's size only some time after it was
// asked for, so the layout follows every size.
void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitLayout();
    fitFrameToRestoredBounds();
}

// On a screen too small for the form (a netbook's 1024 × 600) the layout is made smaller until it
// fits the window, from the same corner, so that every control stays on the screen. Where the
// screen holds the form, the layout keeps its size, however small the window is made.
void TForm1::fitLayout()
{
    if (!scaler_)
        return;
    if (lesson_.options().projector) {
        // The strip of key values along the bottom, the enlarged form above it.
        strip_->place(size());
        scaler_->fill(size() - QSize(0, strip_->height()));
        ShowArea(); // the labels' share of the screen's height, whatever the area's size
        return;
    }
    const QScreen* shownOn = screen();
    const QSize layout = scaler_->layoutSize();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize room = shownOn ? shownOn->availableGeometry().size().shrunkBy(frame) : layout;
    const bool smallScreen = room.width() < layout.width() || room.height() < layout.height();
    const qreal factor = smallScreen ? std::min(1.0, scaler_->factorToFill(size())) : 1.0;
    if (factor < 1.0)
        scaler_->apply(factor);
    else
        scaler_->restore();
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
    QRect bounds(QPoint(kRestoredLeft, kRestoredTop), restoredSize_);
    // A screen that cannot hold them (a netbook's) gets its whole free area instead, and the layout
    // is scaled to fit it.
    if (screen() && !screen()->availableGeometry().contains(bounds))
        bounds = screen()->availableGeometry();
    setGeometry(bounds.marginsRemoved(frame));
}

void TForm1::ScrollBar1Change()
{
    ui->Button1->click();
}

void TForm1::ScrollBar2Change()
{
    ui->Button1->click();
    UpdateReadout();
}

void TForm1::UpdateReadout()
{
    lesson_.updateReadout(CoreText::numberStyle());
}

void TForm1::ScrollBar3Change()
{
    ui->Button1->click();
}

void TForm1::Button5Click()
{
    ApplyPreset(*ui->Button5);
}

void TForm1::Button6Click()
{
    ApplyPreset(*ui->Button6);
}

void TForm1::Button7Click()
{
    ApplyPreset(*ui->Button7);
}

void TForm1::ApplyPreset(const QObject& button)
{
    ApplyPositions(presetPositions(button));
}

void TForm1::ApplyPositions(const sim::SliderPositions& positions)
{
    lesson_.setPositions(positions);
    ShowLesson();
}

bool TForm1::Measuring() const
{
    const sim::LessonOptions& options = lesson_.options();
    return options.values || options.screen || options.projector;
}

void TForm1::SetOption(bool sim::LessonOptions::*option, bool on)
{
    sim::LessonOptions options = lesson_.options();
    options.*option = on;
    lesson_.setOptions(options);
}

void TForm1::CheckBox1Click()
{
    SetOption(&sim::LessonOptions::values, ui->CheckBox1->isChecked());
    // The labels take places the form gives at scale 1: a scaled layout (projector mode, a small
    // screen) goes back to scale 1 for the change and is scaled again with it.
    scaler_->restore();
    const bool shown = lesson_.options().values;
    ui->Label6->setVisible(shown);
    ShowSliderValues(shown);
    ShowMeasurements();
    fitLayout();
}

void TForm1::CheckBox2Click()
{
    SetOption(&sim::LessonOptions::screen, ui->CheckBox2->isChecked());
    ui->Shape1->setVisible(lesson_.options().screen);
    ShowMeasurements();
}

void TForm1::CheckBox3Click()
{
    SetOption(&sim::LessonOptions::grid, ui->CheckBox3->isChecked());
}

void TForm1::SpinEdit1Change()
{
    TakeTypedValue(sim::Slider::Field);
}

void TForm1::SpinEdit2Change()
{
    TakeTypedValue(sim::Slider::Spread);
}

void TForm1::SpinEdit3Change()
{
    TakeTypedValue(sim::Slider::Divergence);
}

void TForm1::TakeTypedValue(sim::Slider slider)
{
    const int n = int(slider);
    ValueBox* boxes[] = {ui->SpinEdit1, ui->SpinEdit2, ui->SpinEdit3};
    QScrollBar* sliders[] = {ui->ScrollBar1, ui->ScrollBar2, ui->ScrollBar3};
    const sim::NumberStyle style = CoreText::numberStyle();
    const sim::TypedValue typed = sim::ReadTypedValue(slider, boxes[n]->text().toStdString(), Positions(), style);
    ShowTypedHint(slider, qs(typed.hint));
    if (!typed.position)
        return; // the typed text stays, to be corrected
    sliders[n]->setValue(*typed.position);
    // The value reached, also where the slider stood there already.
    boxes[n]->showValue(qs(sim::SliderValueNumber(slider, Positions(), style)));
}

void TForm1::ShowTypedHint(sim::Slider slider, const QString& hint)
{
    const int n = int(slider);
    QLabel* hints[] = {ui->SpinHint1, ui->SpinHint2, ui->SpinHint3};
    ValueBox* boxes[] = {ui->SpinEdit1, ui->SpinEdit2, ui->SpinEdit3};
    hints[n]->setText(hint);
    hints[n]->setVisible(!hint.isEmpty());
    boxes[n]->setAccessibleDescription(hint);
}

void TForm1::TellSliderValues()
{
    const sim::SliderPositions& positions = lesson_.positions();
    const sim::NumberStyle style = CoreText::numberStyle();
    const std::pair<QScrollBar*, sim::Slider> sliders[] = {
        {ui->ScrollBar1, sim::Slider::Field}, {ui->ScrollBar2, sim::Slider::Spread},
        {ui->ScrollBar3, sim::Slider::Divergence}};
    for (const auto& [scrollBar, slider] : sliders) {
        const QString spoken = qs(sim::SliderValueText(slider, positions, style));
        if (scrollBar->accessibleDescription() != spoken)
            scrollBar->setAccessibleDescription(spoken);
    }
}

void TForm1::Shape1Move()
{
    ShowMeasurements();
}

void TForm1::ShowSliderValues(bool shown)
{
    QLabel* labels[] = {ui->Label1, ui->Label2, ui->Label3};
    ValueBox* boxes[] = {ui->SpinEdit1, ui->SpinEdit2, ui->SpinEdit3};
    for (int n = 0; n < 3; ++n) {
        boxes[n]->setVisible(shown);
        ShowTypedHint(sim::Slider(n), QString());
        if (!shown) {
            labels[n]->setText(sliderLabels_[n].caption);
            labels[n]->setGeometry(sliderLabels_[n].geometry);
        } else {
            // Two lines, growing upward: the caption, and under it the value next to its box.
            labels[n]->setGeometry(labels[n]->property("valuesGeometry").toRect());
        }
    }
}

void TForm1::ShowMeasurements()
{
    if (!Measuring())
        return;
    const sim::Measurements& m = lesson_.measurements();
    const sim::NumberStyle style = CoreText::numberStyle();
    if (lesson_.options().projector)
        strip_->setTexts(sim::ProjectorStripTexts(m, style));
    if (!lesson_.options().values)
        return;
    ui->Label6->setText(measurementHtml(sim::MeasurementTextsOf(m, style)));
    const sim::SliderPositions positions = lesson_.positions();
    const auto values = sim::SliderValueTexts(positions, style);
    QLabel* labels[] = {ui->Label1, ui->Label2, ui->Label3};
    ValueBox* boxes[] = {ui->SpinEdit1, ui->SpinEdit2, ui->SpinEdit3};
    for (int n = 0; n < 3; ++n) {
        labels[n]->setText(sliderLabels_[n].caption + u'\n' + qs(values[std::size_t(n)]));
        // Each run's values replace what was typed, and its hint.
        boxes[n]->showValue(qs(sim::SliderValueNumber(sim::Slider(n), positions, style)));
        ShowTypedHint(sim::Slider(n), QString());
    }
}

void TForm1::CheckBox4Click()
{
    SetOption(&sim::LessonOptions::coloursByMomentum, ui->CheckBox4->isChecked());
    // The same rays in their new pens.
    lesson_.redrawRays(*ui->PaintBox1);
}

void TForm1::CheckBox5Click()
{
    SetOption(&sim::LessonOptions::timeMarks, ui->CheckBox5->isChecked());
}

void TForm1::CheckBox7Click()
{
    SetOption(&sim::LessonOptions::circle, ui->CheckBox7->isChecked());
}

void TForm1::CheckBox8Click()
{
    SetOption(&sim::LessonOptions::construction, ui->CheckBox8->isChecked());
}

void TForm1::Button8Click()
{
    SetOption(&sim::LessonOptions::projector, ui->Button8->isChecked());
    if (lesson_.options().projector) {
        normalState_ = windowState();
        normalGeometry_ = geometry();
        // The window takes the screen's size first, for desktops without a window manager that
        // would carry out the request for the full screen.
        if (screen())
            setGeometry(screen()->geometry());
        showFullScreen();
        fitLayout();
        strip_->show();
        ShowMeasurements();
    } else {
        strip_->hide();
        scaler_->restore();
        if (normalState_ & Qt::WindowMaximized) {
            showMaximized();
        } else {
            showNormal();
            // Without a window manager the window system keeps the full screen's geometry.
            setGeometry(normalGeometry_);
        }
        fitLayout();
    }
}

// Not modal to the program: the message waits beside the window until it is read.
void TForm1::showWarning(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TForm1::Button10Click()
{
    if (const std::optional<QString> full = seriesBook_->takeRow({Positions(), lesson_.screenRow()})) {
        showWarning(*full);
        return;
    }
    // The table shows the new row; the keys stay with the form, for the next setting.
    SeriesWindow& window = seriesWindow();
    if (!window.isVisible()) {
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.show();
        window.setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

void TForm1::Button11Click()
{
    SeriesWindow& window = seriesWindow();
    window.show();
    window.raise();
    window.activateWindow();
}

SeriesWindow& TForm1::seriesWindow()
{
    if (!seriesWindow_) {
        seriesWindow_ = new SeriesWindow(*seriesBook_, {sliderLabels_[0].caption, sliderLabels_[1].caption,
                                                        sliderLabels_[2].caption}, this);
        connect(seriesWindow_, &SeriesWindow::seriesRequested, this, &TForm1::TakeSeries);
    }
    return *seriesWindow_;
}

void TForm1::TakeSeries(const sim::SeriesRequest& request)
{
    const sim::SeriesTaken taken = seriesBook_->takeSeries(request, {Positions(), lesson_.screenRow()});
    seriesWindow().showTakeHint(CoreText::qs(taken.hint));
    if (taken.rowsAdded > 0)
        ApplyPositions(taken.last.positions);
}
