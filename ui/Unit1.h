#pragma once

#include "FieldMap.h"
#include "RayTracer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    /// Takes every control but the info page out of focus and input while the page covers them,
    /// or gives them back.
    void setCoveredControlsShown(bool shown);
    /// Gives the restored window its bounds with the frame included, where it has a frame.
    void fitFrameToRestoredBounds();

    std::unique_ptr<Ui::TForm1> ui;
    /// The field map of Image1's picture, built once.
    const sim::PixelFieldMap fieldMap_;
    /// The quantities of the latest run; the readout reads its speed spread.
    sim::TraceQuantities quantities_;
    /// While the info page shows: the controls it covers, and where the focus was before.
    QList<QPointer<QWidget>> coveredControls_;
    QPointer<QWidget> focusBeforeInfoPage_;
    /// The window's size when not maximized, frame included, as the form file stores it.
    QSize restoredSize_;
    /// Restored from maximized: the frame is fitted to the restored bounds, with the frame
    /// margins last fitted to.
    bool fittingRestoredFrame_ = false;
    QMargins fittedFrame_;
};
