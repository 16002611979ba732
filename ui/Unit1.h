#pragma once

#include "FieldMap.h"
#include "RayRecorder.h"
#include "RayTracer.h"

#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TForm1;
}

/// Form1, the program's one window: the field map with the rays and the readout over it, the
/// slider panel, the button bar and the info page. The layout and the bindings of the handlers
/// below to their controls are stored in Unit1.ui.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

public slots:
    /// "Start": draws the rays for the three slider positions.
    void Button1Click();
    /// "Info": shows the info page over everything else.
    void Button2Click();
    /// "Ende": closes the window, which ends the program.
    void Button3Click();
    /// "Zurück": hides the info page and draws the rays again on the uncovered picture.
    void Button4Click();
    void ScrollBar1Change();
    /// Redraws, then shows the speed spread of the new run in the readout.
    void ScrollBar2Change();
    void ScrollBar3Change();

    /// The presets "Fokussierung", "Auffächerung" and "Grundstellung": set the three sliders to the
    /// button's setting and draw it with one run.
    void Button5Click();
    void Button6Click();
    void Button7Click();
    /// "Messwerte": the values under the sliders, the sliders' values in their labels, the boxes
    /// to type a setting into, and the field's direction on the magnet.
    void CheckBox1Click();
    /// "Schirm": the screen line over the picture.
    void CheckBox2Click();
    /// "Raster": the centimetre grid on the picture.
    void CheckBox3Click();
    /// A setting typed into the box next to a slider moves the slider.
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    /// The screen line moved: its readings follow.
    void Shape1Move();

private:
    /// Sets the sliders to a preset button's setting without a run for each, then runs once.
    void ApplyPreset(const QObject& button);
    /// The readout's text for the speed spread of the latest run.
    void UpdateReadout();
    sim::SliderPositions Positions() const;
    /// True while an instrument needs the points of the rays: the values or the screen.
    bool Measuring() const;
    /// Shows the readings of the latest run on every instrument that is switched on.
    void ShowMeasurements();
    /// Shows or hides the slider values in the labels and the typing boxes.
    void ShowSliderValues(bool shown);

    std::unique_ptr<Ui::TForm1> ui;
    /// The field map of Image1's picture, built once.
    const sim::PixelFieldMap fieldMap_;
    /// The quantities of the latest run; the readout reads its speed spread.
    sim::TraceQuantities quantities_;
    /// The readout's text for a beam of equal speeds: its caption in the form.
    QString monoenergeticText_;

    /// The lowest row of the field map that bears field: the magnet's bottom edge.
    const std::optional<int> lowestFieldRow_;
    /// The points of the latest run, kept while an instrument measures them, and its positions.
    std::vector<sim::RecordedRay> rays_;
    std::optional<sim::SliderPositions> raysPositions_;

    /// The slider labels as the form has them, for when the values are switched off again.
    struct SliderLabel
    {
        QString caption;
        QRect geometry;
    };
    SliderLabel sliderLabels_[3];
};
