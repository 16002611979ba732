#pragma once

#include "FieldMap.h"
#include "RayTracer.h"

#include <QImage>
#include <QWidget>

#include <memory>

class LayoutScaler;
class QPrinter;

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
    /// "Farben nach Impuls": each ray in its own colour, slowest to fastest, or all in blue.
    void CheckBox1Click();
    /// "Zeitmarken": a dot on every ray at equal time intervals, or none.
    void CheckBox2Click();
    /// "Projektor": the window fills the screen and the whole layout is enlarged to fill it, or
    /// the normal window comes back as it was.
    void Button5Click();
    /// "Bild speichern": asks for a file name, then saves the picture with its caption.
    void Button6Click();

public:
    /// The simulation area as the normal window shows it, 720 × 570, whatever the window's scale.
    QImage areaPicture() const;
    /// What a saved or printed picture says under the area: the setting, the program and the date.
    QString captionText() const;
    /// The area with the caption strip under it, as it is saved.
    QImage pictureWithCaption() const;
    /// Saves the picture with its caption as PNG. The file appears whole or not at all; on failure
    /// the window shows why, and false is returned.
    bool savePicture(const QString& fileName);
    /// Puts the area on the clipboard as a picture.
    void copyPicture();
    /// Prints the picture with its caption on one page of the printer; false when it cannot.
    bool printPicture(QPrinter& printer);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showShortcutsInToolTips();
    void askAndPrint();
    void showWarning(const QString& text);


    std::unique_ptr<Ui::TForm1> ui;
    /// The field map of Image1's picture, built once.
    const sim::PixelFieldMap fieldMap_;
    /// The quantities of the latest run; the readout reads its speed spread.
    sim::TraceQuantities quantities_;
    /// The readout's text for a beam of equal speeds: its caption in the form.
    QString monoenergeticText_;
    /// Enlarges the layout in projector mode.
    std::unique_ptr<LayoutScaler> scaler_;
    /// The window's state before projector mode, to come back to.
    Qt::WindowStates normalState_;
    QRect normalGeometry_;
};
