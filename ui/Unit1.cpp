#include "Unit1.h"
#include "ui_Unit1.h"

#include "AreaPicture.h"
#include "CoreText.h"
#include "FileSaving.h"
#include "ImageFieldMap.h"
#include "LayoutScaler.h"
#include "InstrumentTexts.h"
#include "MeasurementText.h"
#include "Measurements.h"
#include "PicturePlaces.h"
#include "ProjectorStrip.h"
#include "SeriesBook.h"
#include "SeriesWindow.h"
#include "SliderUnits.h"
#include "TypedValues.h"
#include "ValueBox.h"
#include "WholeFile.h"
#include "WindowPropertyWatch.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QPushButton>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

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
    , fieldMask_(fieldMap_)
    , lowestFieldRow_(sim::LowestFieldRow(fieldMap_))
{
    substituteMissingLayoutFont();
    ui->setupUi(this);
    restoredSize_ = size();
    connect(new WindowPropertyWatch(this), &WindowPropertyWatch::propertyChanged, this,
            &TForm1::fitFrameToRestoredBounds);
    move(kRestoredLeft, kRestoredTop);
    ui->Label4->setRays(ui->PaintBox1);
    ui->Label4->addLayerOver(ui->Shape1);
    ui->Label4->adjustSize();
    monoenergeticText_ = ui->Label4->text();
    // Set here rather than in the form file, which can hold only a fixed text: the version comes
    // from the build, so the page never names an old one.
    ui->Label5->setText(qs(texts::info::version).arg(QStringLiteral(BAHNWENDER_VERSION)));
    ui->Label5->adjustSize();

    // The typing boxes step their sliders with the arrow and page keys, as spin boxes would.
    ui->SpinEdit1->setSlider(ui->ScrollBar1);
    ui->SpinEdit2->setSlider(ui->ScrollBar2);
    ui->SpinEdit3->setSlider(ui->ScrollBar3);
    TellSliderValues();
    const QLabel* labels[] = {ui->Label1, ui->Label2, ui->Label3};
    for (int n = 0; n < 3; ++n)
        sliderLabels_[n] = {labels[n]->text(), labels[n]->geometry()};
    ui->Shape1->setMouseSource(ui->Image1);
    ui->Shape1->setCaption(ui->CheckBox2->text());

    seriesBook_ = new SeriesBook(fieldMask_, lowestFieldRow_, SeriesBook::defaultStorePath(), this);
    connect(seriesBook_, &SeriesBook::storeFailed, this, &TForm1::showWarning);
    connect(seriesBook_, &SeriesBook::keptAside, this, &TForm1::showWarning);

    scaler_ = std::make_unique<LayoutScaler>(this);
    strip_ = new ProjectorStrip(this);
    // Commands without a control of their own.
    auto* leaveProjector = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(leaveProjector, &QShortcut::activated, this, [this] {
        if (ui->Button8->isChecked())
            ui->Button8->click();
    });
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &TForm1::copyPicture);
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this, &TForm1::askAndPrint);
    showShortcutsInToolTips();
}

TForm1::~TForm1() = default;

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
    const sim::SliderPositions positions = Positions();
    // The overlay keeps the run's unrounded paths: its time marks and enlarged lines follow them.
    ui->PaintBox1->trace(positions, fieldMask_, quantities_);
    TellSliderValues();
    if (!Measuring()) {
        raysPositions_.reset();
        return;
    }
    // The instruments read the run as it is drawn.
    rays_ = ui->PaintBox1->rays();
    paths_ = *ui->PaintBox1->paths();
    raysPositions_ = positions;
    ShowMeasurements();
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
    if (ui->Button8->isChecked()) {
        // The strip of key values along the bottom, the enlarged form above it.
        strip_->place(size());
        scaler_->fill(size() - QSize(0, strip_->height()));
        fitLegibleSizes();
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
    fitLegibleSizes();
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
    // The form's caption of the readout is the text for a beam of equal speeds.
    const auto text = sim::ReadoutText(ui->ScrollBar2->value(), quantities_.s, CoreText::numberStyle());
    ui->Label4->setText(text ? qs(*text) : monoenergeticText_);
    ui->Label4->adjustSize();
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

void TForm1::ApplyPositions(const sim::SliderPositions& preset)
{
    {
        // Each slider would run the tracer on its own change; the preset is drawn once.
        const QSignalBlocker field(ui->ScrollBar1);
        const QSignalBlocker spread(ui->ScrollBar2);
        const QSignalBlocker divergence(ui->ScrollBar3);
        ui->ScrollBar1->setValue(preset.field);
        ui->ScrollBar2->setValue(preset.spread);
        ui->ScrollBar3->setValue(preset.divergence);
    }
    ui->Button1->click();
    // As after a change of the spread slider: the readout names the spread of this run.
    UpdateReadout();
}

bool TForm1::Measuring() const
{
    return ui->CheckBox1->isChecked() || ui->CheckBox2->isChecked() || ui->Button8->isChecked();
}

void TForm1::CheckBox1Click()
{
    // The labels take places the form gives at scale 1: a scaled layout (projector mode, a small
    // screen) goes back to scale 1 for the change and is scaled again with it.
    scaler_->restore();
    const bool shown = ui->CheckBox1->isChecked();
    ui->Label6->setVisible(shown);
    ui->PaintBox2->setFieldSignShown(shown);
    ShowSliderValues(shown);
    ShowMeasurements();
    fitLayout();
}

void TForm1::CheckBox2Click()
{
    ui->Shape1->setVisible(ui->CheckBox2->isChecked());
    ShowMeasurements();
}

void TForm1::CheckBox3Click()
{
    ui->PaintBox2->setGridShown(ui->CheckBox3->isChecked());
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
    const sim::SliderPositions positions = Positions();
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

sim::Measurements TForm1::CurrentMeasurements()
{
    const sim::SliderPositions positions = Positions();
    if (raysPositions_ != positions) {
        // No run recorded at these positions yet (the instrument was just switched on): trace
        // them without drawing, so the picture and the readout's run stay as they are.
        sim::RayRecorder recorder;
        sim::TraceQuantities quantities;
        sim::TraceRays(positions, recorder, fieldMask_, quantities, sim::kNoStepLimit, &paths_);
        rays_ = recorder.rays();
        raysPositions_ = positions;
    }
    return sim::Measure(rays_, paths_, positions, lowestFieldRow_, ui->Shape1->row());
}

void TForm1::ShowMeasurements()
{
    if (!Measuring())
        return;
    const sim::SliderPositions positions = Positions();
    const sim::Measurements m = CurrentMeasurements();
    const sim::NumberStyle style = CoreText::numberStyle();
    if (ui->Button8->isChecked())
        strip_->setTexts(sim::ProjectorStripTexts(m, style));

    if (ui->CheckBox2->isChecked()) {
        std::array<std::optional<double>, sim::kRayCount> hits{};
        for (std::size_t r = 0; r < hits.size() && r < rays_.size(); ++r)
            hits[r] = sim::RowCrossing(rays_[r], ui->Shape1->row());
        ui->Shape1->setHits(hits);
    }
    if (!ui->CheckBox1->isChecked())
        return;
    ui->Label6->setText(measurementHtml(sim::MeasurementTextsOf(m, style)));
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

std::vector<QStringList> TForm1::valuesTable()
{
    if (!ui->CheckBox6->isChecked())
        return {};
    std::vector<QStringList> table;
    for (const auto& row : sim::ValuesTableRows(sim::MeasurementTextsOf(CurrentMeasurements(), CoreText::numberStyle()))) {
        QStringList cells;
        for (const std::string& cell : row)
            cells << qs(cell);
        table.push_back(cells);
    }
    return table;
}

void TForm1::CheckBox4Click()
{
    ui->PaintBox1->setColoursByMomentum(ui->CheckBox4->isChecked());
}

void TForm1::CheckBox5Click()
{
    ui->PaintBox1->setTimeMarks(ui->CheckBox5->isChecked());
}

void TForm1::Button8Click()
{
    if (ui->Button8->isChecked()) {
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

void TForm1::fitLegibleSizes()
{
    // In projector mode the labels and the legend take their share of the screen's height.
    const bool projector = ui->Button8->isChecked();
    const qreal areaScale = ui->PaintBox1->areaScale();
    const double screenHeight = projector ? height() : 0;
    const int labels = sim::LegiblePixelSize(look::grid::labelPixelSize, screenHeight, areaScale);
    ui->PaintBox2->setLabelPixelSize(labels);
    ui->Shape1->setLabelPixelSize(labels);
    ui->PaintBox1->setLegendSizes(sim::LegiblePixelSize(look::legend::pixelSize, screenHeight, areaScale), labels);
}

QImage TForm1::areaPicture() const
{
    return AreaPicture::area(AreaPicture::sceneOf(*this));
}

QString TForm1::captionText(const QDate& date) const
{
    // The sliders' captions as the form has them: with the values on, their labels show more.
    const QByteArray captions[] = {sliderLabels_[0].caption.toUtf8(), sliderLabels_[1].caption.toUtf8(),
                                   sliderLabels_[2].caption.toUtf8()};
    const QByteArray title = windowTitle().toUtf8();
    return qs(sim::CaptionText(Positions(), {captions[0].data(), captions[1].data(), captions[2].data()},
                               title.data(), {date.year(), date.month(), date.day()}, CoreText::numberStyle()));
}

QImage TForm1::pictureWithCaption() const
{
    // Measuring may trace the setting unseen, which changes nothing that is shown.
    const std::vector<QStringList> table = const_cast<TForm1*>(this)->valuesTable();
    return AreaPicture::withCaption(AreaPicture::sceneOf(*this), captionText(QDate::currentDate()), table);
}

void TForm1::Button9Click()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString name = qs(sim::PictureFileName(Positions()));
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
    if (ui->CheckBox6->isChecked())
        printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printPicture(printer);
}

bool TForm1::printPicture(QPrinter& printer)
{
    const std::vector<QStringList> table = valuesTable();
    if (!table.empty())
        printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        showWarning(qs(texts::picture::printFailed));
        return false;
    }
    const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    AreaPicture::paintOnPage(painter, page, AreaPicture::sceneOf(*this), captionText(QDate::currentDate()), table);
    return painter.end();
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
    if (const std::optional<QString> full = seriesBook_->takeRow({Positions(), ui->Shape1->row()})) {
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
    const sim::SeriesTaken taken = seriesBook_->takeSeries(request, {Positions(), ui->Shape1->row()});
    seriesWindow().showTakeHint(CoreText::qs(taken.hint));
    if (taken.rowsAdded > 0)
        ApplyPositions(taken.last.positions);
}
