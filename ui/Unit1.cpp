#include "Unit1.h"
#include "ui_Unit1.h"

#include "ImageFieldMap.h"
#include "MeasurementText.h"
#include "Measurements.h"
#include "Texts.h"

#include <QCoreApplication>
#include <QFont>
#include <QLocale>
#include <QSignalBlocker>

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

double dispersionPercent(double speedSpread)
{
    return 100.0 * speedSpread / kCentralSpeed;
}

QString dispersionText(double speedSpread)
{
    return Texts::text("readout.dispersion")
        .arg(QLocale().toString(dispersionPercent(speedSpread), 'f', kReadoutDecimals));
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
    , lowestFieldRow_(sim::LowestFieldRow(fieldMap_))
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

    // The typing boxes take their ranges and steps from their sliders, so the form holds them once.
    const std::pair<QScrollBar*, QSpinBox*> typed[] = {
        {ui->ScrollBar1, ui->SpinEdit1}, {ui->ScrollBar2, ui->SpinEdit2}, {ui->ScrollBar3, ui->SpinEdit3}};
    for (const auto& [slider, box] : typed) {
        box->setRange(slider->minimum(), slider->maximum());
        box->setSingleStep(slider->singleStep());
    }
    const QLabel* labels[] = {ui->Label1, ui->Label2, ui->Label3};
    for (int n = 0; n < 3; ++n)
        sliderLabels_[n] = {labels[n]->text(), labels[n]->geometry()};
    ui->Shape1->setMouseSource(ui->Image1);
    ui->Shape1->setCaption(ui->CheckBox2->text());
}

TForm1::~TForm1() = default;

sim::SliderPositions TForm1::Positions() const
{
    return {ui->ScrollBar1->value(), ui->ScrollBar2->value(), ui->ScrollBar3->value()};
}

void TForm1::Button1Click()
{
    const sim::SliderPositions positions = Positions();
    if (!Measuring()) {
        raysPositions_.reset();
        sim::TraceRays(positions, *ui->PaintBox1, fieldMap_, quantities_);
        return;
    }
    // The instruments read the points of the run as it is drawn.
    sim::RayRecorder recorder(ui->PaintBox1);
    sim::TraceRays(positions, recorder, fieldMap_, quantities_);
    rays_ = recorder.rays();
    raysPositions_ = positions;
    ShowMeasurements();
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
    UpdateReadout();
}

void TForm1::UpdateReadout()
{
    // The form's caption of the readout is the text for a beam of equal speeds.
    ui->Label4->setText(ui->ScrollBar2->value() == 0 ? monoenergeticText_ : dispersionText(quantities_.s));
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
    const sim::SliderPositions preset = presetPositions(button);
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
    return ui->CheckBox1->isChecked() || ui->CheckBox2->isChecked();
}

void TForm1::CheckBox1Click()
{
    const bool shown = ui->CheckBox1->isChecked();
    ui->Label6->setVisible(shown);
    ui->PaintBox2->setFieldSignShown(shown);
    ShowSliderValues(shown);
    ShowMeasurements();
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
    ui->ScrollBar1->setValue(ui->SpinEdit1->value());
}

void TForm1::SpinEdit2Change()
{
    ui->ScrollBar2->setValue(ui->SpinEdit2->value());
}

void TForm1::SpinEdit3Change()
{
    ui->ScrollBar3->setValue(ui->SpinEdit3->value());
}

void TForm1::Shape1Move()
{
    ShowMeasurements();
}

void TForm1::ShowSliderValues(bool shown)
{
    QLabel* labels[] = {ui->Label1, ui->Label2, ui->Label3};
    QSpinBox* boxes[] = {ui->SpinEdit1, ui->SpinEdit2, ui->SpinEdit3};
    for (int n = 0; n < 3; ++n) {
        boxes[n]->setVisible(shown);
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
    const sim::SliderPositions positions = Positions();
    const bool recorded = raysPositions_ && raysPositions_->field == positions.field
                          && raysPositions_->spread == positions.spread
                          && raysPositions_->divergence == positions.divergence;
    if (!recorded) {
        // No run recorded at these positions yet (the instrument was just switched on): trace
        // them without drawing, so the picture and the readout's run stay as they are.
        sim::RayRecorder recorder;
        sim::TraceQuantities quantities;
        sim::TraceRays(positions, recorder, fieldMap_, quantities);
        rays_ = recorder.rays();
        raysPositions_ = positions;
    }
    const sim::Measurements m = sim::Measure(rays_, positions, lowestFieldRow_, ui->Shape1->row());

    if (ui->CheckBox2->isChecked()) {
        std::array<std::optional<double>, sim::kRayCount> hits{};
        for (std::size_t r = 0; r < hits.size() && r < rays_.size(); ++r)
            hits[r] = sim::RowCrossing(rays_[r], ui->Shape1->row());
        ui->Shape1->setHits(hits);
    }
    if (!ui->CheckBox1->isChecked())
        return;
    ui->Label6->setText(MeasurementText::values(m));
    const QString values[] = {MeasurementText::fieldValue(m),
                              MeasurementText::spreadValue(dispersionPercent(positions.spread / 1000.0)),
                              MeasurementText::divergenceValue(m)};
    QLabel* labels[] = {ui->Label1, ui->Label2, ui->Label3};
    QSpinBox* boxes[] = {ui->SpinEdit1, ui->SpinEdit2, ui->SpinEdit3};
    const int settings[] = {positions.field, positions.spread, positions.divergence};
    for (int n = 0; n < 3; ++n) {
        labels[n]->setText(sliderLabels_[n].caption + u'\n' + values[n]);
        const QSignalBlocker quiet(boxes[n]);
        boxes[n]->setValue(settings[n]);
    }
}
