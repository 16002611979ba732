#pragma once

#include "FieldMap.h"
#include "Lesson.h"
#include "ScenePainter.h"
#include "SeriesTaking.h"
#include "SliderUnits.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class LayoutScaler;
class MotionLayer;
class ProjectorStrip;
class QDate;
class QPrinter;
class QTimer;
class SeriesBook;
class SeriesWindow;

namespace Ui {
class TForm1;
}

/// Form1, the program's one window: the field map with the rays and the readout over it, the
/// slider panel, the button bar and the info page. The layout and the bindings of the handlers
/// below to their controls are stored in Unit1.ui.
///
/// The state of the lesson (positions, options, screen row, the run shown, the readout, the series)
/// is one sim::Lesson: the handlers write it, and what the window shows is read from it. Everything
/// drawn over the area is the core's scene of the lesson, replayed by the area's widgets.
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
    /// A value typed into the box next to a slider, in the slider's unit, moves the slider to the
    /// nearest position; text that is no number or a value out of range leaves it and shows a hint.
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    /// The screen line moved: its readings follow.
    void Shape1Move();
    /// "Farben nach Impuls": each ray in its own colour, slowest to fastest, or all in blue.
    void CheckBox4Click();
    /// "Zeitmarken": a dot on every ray at equal time intervals, or none.
    void CheckBox5Click();
    /// "Kreisbahn": the circle fitted to the middle ray (to each ray with its colour), with its
    /// centre and radius, or none.
    void CheckBox7Click();
    /// "Konstruktion": Barber's rule drawn over a focused beam, or nothing.
    void CheckBox8Click();
    /// "Projektor": the window fills the screen and the whole layout is enlarged to fill it, or
    /// the normal window comes back as it was.
    void Button8Click();
    /// "Bild speichern": asks for a file name, then saves the picture with its caption.
    void Button9Click();
    /// "Link teilen": copies the link of the view shown and shows it with its QR code.
    void LinkButtonClick();
    /// "Messwert übernehmen": adds a row for the current setting to the series, and shows the series.
    void Button10Click();
    /// "Messreihe": shows the series' window.
    void Button11Click();
    /// "Bewegung": the five electrons fly along the rays shown, starting paused at the beam's
    /// origin, and the motion's controls work; off, the area is as without.
    void CheckBox9Click();
    /// "Zum Start", "Schritt zurück", "Abspielen" or "Anhalten", "Schritt vor".
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void Button15Click();
    /// "Zeitlupe": how many seconds of playing one ns of flight takes.
    void ComboBox1Change();
    /// "Pfeile": the velocity and the Lorentz force on each electron.
    void CheckBox10Click();

public:
    /// The lesson the window shows.
    sim::Lesson& lesson() { return lesson_; }
    /// The simulation area as the normal window shows it, 720 × 570, whatever the window's scale.
    QImage areaPicture();
    /// What a saved or printed picture says under the area: the setting, the program and the day.
    QString captionText(const QDate& date) const;
    /// The sheet that is saved and printed: the area as the normal window shows it, or at this many
    /// printed pixels per area pixel, with the caption strip under it and, with "mit Messwerten",
    /// the instruments' values in a table beside it.
    sim::Scene pictureScene(double scale = 1);
    /// The sheet as it is saved.
    QImage pictureWithCaption();
    /// The strip of key values in projector mode.
    const ProjectorStrip& projectorStrip() const { return *strip_; }
    /// Saves the picture with its caption as PNG. The file appears whole or not at all; on failure
    /// the window shows why, and false is returned.
    bool savePicture(const QString& fileName);
    /// Puts the area on the clipboard as a picture.
    void copyPicture();
    /// Prints the picture with its caption on one page of the printer; false when it cannot.
    bool printPicture(QPrinter& printer);
    /// Everything the screen shows that a link carries.
    sim::ViewSetting currentView() const;
    /// Shows a view with one run.
    void showView(const sim::ViewSetting& view);
    /// The link of the view shown: the page's file with the view's fragment.
    QString viewLink() const;
    /// Opens the view a link (or its fragment) names over the view shown; false, and nothing
    /// changed, when it names none.
    bool openLink(const QString& link);
    /// The measurement series, kept in the user's data folder and restored after the first frame.
    SeriesBook& seriesBook() const { return *seriesBook_; }
    /// The series' window, made when first asked for.
    SeriesWindow& seriesWindow();

private:
    /// Sets the sliders to a preset button's setting without a run for each, then runs once.
    void ApplyPreset(const QObject& button);
    /// Sets the lesson and the sliders to these positions without a run for each, then runs once.
    void ApplyPositions(const sim::SliderPositions& positions);
    /// Sets the controls to the lesson's view without a run for each, then runs once.
    void ShowLesson();
    /// "Reihe aufnehmen" from the series' window: the rows, then the picture of the last setting.
    void TakeSeries(const sim::SeriesRequest& request);
    /// The readout's text for the speed spread of the latest run.
    void UpdateReadout();
    /// The positions the sliders stand at.
    sim::SliderPositions Positions() const;
    /// An option of the picture, from its control into the lesson.
    void SetOption(bool sim::LessonOptions::*option, bool on);
    /// What the window shows after the lesson changed.
    void LessonChanged(unsigned changes);
    /// The area's content and its display, as the lesson and the layout have them.
    sim::AreaContent AreaContent();
    sim::AreaDisplay AreaDisplay() const;
    /// Gives the area's widgets the core's scenes of the lesson; they repaint what changed.
    void ShowArea();
    ScenePainter::Pictures AreaPictures() const;
    /// The motion's layer, its controls and their keys, made once.
    void SetUpMotion();
    /// The motion's layer shows the electrons where the lesson has them: in every frame while
    /// they play, so only the motion is composed anew.
    void ShowMotion();
    /// The motion's controls as the lesson has them; the frames run while it plays.
    void ShowMotionControls();
    /// One frame of the playing motion: the lesson moves on by the time since the last one.
    void MotionFrame();
    /// A click on the area, paused: the electron there shows its values.
    void PickElectron(QPointF areaPoint);
    /// True while an instrument shows readings: the values, the screen or the projector's strip.
    bool Measuring() const;
    /// Shows the readings of the latest run on every instrument that is switched on.
    void ShowMeasurements();
    /// Shows or hides the slider values in the labels and the typing boxes.
    void ShowSliderValues(bool shown);
    /// Takes the value typed into the slider's box, or shows why not.
    void TakeTypedValue(sim::Slider slider);
    /// Shows a hint under the slider, and tells it to assistive technology; an empty one hides it.
    void ShowTypedHint(sim::Slider slider, const QString& hint);
    /// Tells assistive technology each slider's value in its unit.
    void TellSliderValues();
    /// The instruments' values for the table of a saved or printed picture: none unless "mit
    /// Messwerten" is checked.
    std::vector<std::vector<std::string>> ValuesTable();

protected:
    /// While a control of the motion has the focus, Space plays and pauses, Left and Right step and
    /// Home goes back to the start.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// After the first frame, the kept series is restored.
    bool event(QEvent* event) override;
    /// Enter and keypad Enter press the focused button.
    void keyPressEvent(QKeyEvent* event) override;
    /// Restored from maximized, the window gets its bounds with the frame.
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    /// Takes every control but the info page out of focus and input while the page covers them,
    /// or gives them back.
    void setCoveredControlsShown(bool shown);
    /// Gives the restored window its bounds with the frame included, where it has a frame.
    void fitFrameToRestoredBounds();
    /// Scales the layout to the window where it must: in projector mode, and on a screen smaller
    /// than the form; elsewhere it stays at scale 1. The area's scenes follow the area's size.
    void fitLayout();
    void showShortcutsInToolTips();
    void askAndPrint();
    void showWarning(const QString& text);

    std::unique_ptr<Ui::TForm1> ui;
    /// The field map of Image1's picture, built once, and the lesson over it.
    const sim::PixelFieldMap fieldMap_;
    sim::Lesson lesson_;
    /// The readout's text for a beam of equal speeds: its caption in the form; and the readout's
    /// place in the area and its font at scale 1, for the pictures of the area.
    QString monoenergeticText_;
    sim::Box readoutBox_;
    sim::Font readoutFont_;
    /// Measures the texts the core places.
    QtTextMeasure measure_;

    /// The slider labels as the form has them, for when the values are switched off again.
    struct SliderLabel
    {
        QString caption;
        QRect geometry;
    };
    SliderLabel sliderLabels_[3];
    /// While the info page shows: the controls it covers, and where the focus was before.
    QList<QPointer<QWidget>> coveredControls_;
    QPointer<QWidget> focusBeforeInfoPage_;
    /// The window's size when not maximized, frame included, as the form file stores it.
    QSize restoredSize_;
    /// Restored from maximized: the frame is fitted to the restored bounds, with the frame
    /// margins last fitted to.
    bool fittingRestoredFrame_ = false;
    QMargins fittedFrame_;

    /// The series of measurements, and its window once shown.
    SeriesBook* seriesBook_ = nullptr;
    QPointer<SeriesWindow> seriesWindow_;
    bool seriesRestoreDue_ = true;

    /// Enlarges the layout in projector mode.
    std::unique_ptr<LayoutScaler> scaler_;
    ProjectorStrip* strip_ = nullptr; // owned by the form
    /// The window's state before projector mode, to come back to.
    Qt::WindowStates normalState_;
    QRect normalGeometry_;

    /// The electrons in motion: their layer over the rays (owned by PaintBox1), the frames' timer
    /// and clock while they play, and the area's content last shown, which each frame shows
    /// anew at its own time.
    MotionLayer* motionLayer_ = nullptr;
    QTimer* motionTimer_ = nullptr;
    QElapsedTimer motionClock_;
    qint64 lastFrameNs_ = 0;
    sim::AreaContent shownContent_;
    /// Whether the play button shows "Anhalten"; none before it was first shown.
    std::optional<bool> playShown_;
    QList<QObject*> motionControls_;
};
