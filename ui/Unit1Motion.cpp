// "Bewegung": the five electrons flying along the rays shown, played, stepped and picked.

#include "Unit1.h"
#include "ui_Unit1.h"

#include "CoreText.h"
#include "MotionLayer.h"
#include "MotionScene.h"
#include "MotionTexts.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <iterator>

using CoreText::qs;

namespace {

namespace words = texts::motion;

// The frames follow the screen's refresh, but come no faster than this (a 144 Hz screen gains
// nothing from the dots moving a tenth of a pixel) and no slower than at 60 Hz.
constexpr int kShortestFrameMs = 8;
constexpr int kLongestFrameMs = 16;
constexpr double kSecondsPerNanosecond = 1e-9;

// A command and the key that gives it, for a tooltip: "Schritt vor (Rechts)".
QString withKey(const QString& command, Qt::Key key)
{
    return QStringLiteral("%1 (%2)").arg(command, QKeySequence(key).toString(QKeySequence::NativeText));
}

QString withKey(std::string_view command, Qt::Key key)
{
    return withKey(qs(command), key);
}

} // namespace

void TForm1::SetUpMotion()
{
    motionLayer_ = new MotionLayer(ui->PaintBox1);
    motionLayer_->setObjectName(QStringLiteral("MotionLayer"));
    // Under the screen line, which takes the keyboard's focus on the area.
    motionLayer_->stackUnder(ui->Shape1);
    motionLayer_->setMouseSource(ui->Image1);
    ui->Label4->addLayer(motionLayer_);
    connect(motionLayer_, &MotionLayer::clicked, this, &TForm1::PickElectron);

    // The names and tooltips are the shared data's, which the page shows too; the keys are named
    // in the words of the desktop.
    ui->CheckBox9->setText(qs(words::group));
    ui->CheckBox9->setAccessibleName(qs(words::group));
    const QStringList groupTip{qs(words::groupTip), qs(words::pickTip),
                               withKey(QStringLiteral("%1 / %2").arg(qs(words::play), qs(words::pause)), Qt::Key_Space),
                               withKey(words::stepBack, Qt::Key_Left), withKey(words::stepForward, Qt::Key_Right),
                               withKey(words::rewind, Qt::Key_Home)};
    ui->CheckBox9->setToolTip(groupTip.join(u'\n'));
    ui->CheckBox10->setText(qs(words::arrows));
    ui->CheckBox10->setAccessibleName(qs(words::arrows));
    ui->CheckBox10->setToolTip(qs(words::arrowsTip));
    // Icons of the style, so that no font needs the media symbols.
    const struct
    {
        QPushButton* button;
        QStyle::StandardPixmap icon;
        std::string_view name;
        Qt::Key key;
    } transport[] = {{ui->Button12, QStyle::SP_MediaSkipBackward, words::rewind, Qt::Key_Home},
                     {ui->Button13, QStyle::SP_MediaSeekBackward, words::stepBack, Qt::Key_Left},
                     {ui->Button15, QStyle::SP_MediaSeekForward, words::stepForward, Qt::Key_Right}};
    for (const auto& [button, icon, name, key] : transport) {
        button->setIcon(style()->standardIcon(icon));
        button->setAccessibleName(qs(name));
        button->setToolTip(withKey(name, key));
    }
    {
        // Filled before the lesson is told anything: the box tells its choices as they come.
        const QSignalBlocker quiet(ui->ComboBox1);
        for (const int secondsPerNs : sim::kSecondsPerNs)
            ui->ComboBox1->addItem(qs(sim::SlowMotionText(secondsPerNs, CoreText::numberStyle())));
    }
    ui->ComboBox1->setAccessibleName(qs(words::slowMotionLabel));
    ui->ComboBox1->setToolTip(qs(words::slowMotionLabel));

    motionControls_ = {ui->CheckBox9, ui->Button12, ui->Button13, ui->Button14, ui->Button15, ui->ComboBox1, ui->CheckBox10};
    for (QObject* control : std::as_const(motionControls_))
        control->installEventFilter(this);

    motionTimer_ = new QTimer(this);
    motionTimer_->setTimerType(Qt::PreciseTimer);
    connect(motionTimer_, &QTimer::timeout, this, &TForm1::MotionFrame);
    ShowMotionControls();
}

void TForm1::CheckBox9Click()
{
    lesson_.setMotionOn(ui->CheckBox9->isChecked());
}

void TForm1::Button12Click()
{
    lesson_.rewindMotion();
}

void TForm1::Button13Click()
{
    lesson_.stepMotion(-1);
}

void TForm1::Button14Click()
{
    lesson_.setPlaying(!lesson_.motion().playing);
}

void TForm1::Button15Click()
{
    lesson_.stepMotion(1);
}

void TForm1::ComboBox1Change()
{
    const int choice = ui->ComboBox1->currentIndex();
    if (choice >= 0 && choice < int(sim::kSecondsPerNs.size()))
        lesson_.setSlowMotion(sim::kSecondsPerNs[std::size_t(choice)]);
}

void TForm1::CheckBox10Click()
{
    lesson_.setArrows(ui->CheckBox10->isChecked());
}

void TForm1::ShowMotion()
{
    // Only the motion differs from the content the area shows.
    lesson_.putMotion(shownContent_);
    motionLayer_->setScene(sim::ComposeMotion(shownContent_, AreaDisplay(), measure_));
    motionLayer_->setVisible(lesson_.motion().on);
}

void TForm1::ShowMotionControls()
{
    const sim::MotionState& motion = lesson_.motion();
    ui->CheckBox9->setChecked(motion.on);
    ui->CheckBox10->setChecked(motion.arrows);
    for (QWidget* control : {static_cast<QWidget*>(ui->Button12), static_cast<QWidget*>(ui->Button13),
                             static_cast<QWidget*>(ui->Button14), static_cast<QWidget*>(ui->Button15),
                             static_cast<QWidget*>(ui->ComboBox1), static_cast<QWidget*>(ui->CheckBox10)})
        control->setEnabled(motion.on);
    const auto choice = std::find(sim::kSecondsPerNs.begin(), sim::kSecondsPerNs.end(), motion.secondsPerNs);
    if (choice != sim::kSecondsPerNs.end()) {
        const QSignalBlocker quiet(ui->ComboBox1);
        ui->ComboBox1->setCurrentIndex(int(std::distance(sim::kSecondsPerNs.begin(), choice)));
    }
    // The play button names what it does; its description says what the motion does.
    if (playShown_ != motion.playing) {
        playShown_ = motion.playing;
        const std::string_view name = motion.playing ? words::pause : words::play;
        ui->Button14->setIcon(style()->standardIcon(motion.playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
        ui->Button14->setAccessibleName(qs(name));
        ui->Button14->setAccessibleDescription(qs(motion.playing ? words::playing : words::paused));
        ui->Button14->setToolTip(withKey(name, Qt::Key_Space));
    }
    // Screen readers hear the flight time where the motion stands, not at every frame.
    const QString spoken = !motion.on        ? QString()
                           : motion.playing ? qs(words::playing)
                                            : qs(sim::MotionTimeSpoken(motion.t, CoreText::numberStyle()));
    if (ui->CheckBox9->accessibleDescription() != spoken)
        ui->CheckBox9->setAccessibleDescription(spoken);

    // The frames run while the motion plays, timed by the clock, not by the timer.
    if (motion.playing == motionTimer_->isActive())
        return;
    if (!motion.playing) {
        motionTimer_->stop();
        return;
    }
    const qreal refresh = screen() && screen()->refreshRate() > 0 ? screen()->refreshRate() : 60.0;
    motionTimer_->start(std::clamp(int(1000 / refresh), kShortestFrameMs, kLongestFrameMs));
    motionClock_.start();
    lastFrameNs_ = 0;
}

void TForm1::MotionFrame()
{
    const qint64 now = motionClock_.nsecsElapsed();
    const double seconds = double(now - lastFrameNs_) * kSecondsPerNanosecond;
    lastFrameNs_ = now;
    lesson_.advanceMotion(seconds);
}

void TForm1::PickElectron(QPointF areaPoint)
{
    if (lesson_.motion().playing)
        return;
    lesson_.pickElectron({areaPoint.x(), areaPoint.y()}, AreaDisplay());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !motionControls_.contains(watched) || !lesson_.motion().on)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Space:
        // A check box keeps Space, which switches it as everywhere.
        if (qobject_cast<QCheckBox*>(watched))
            return false;
        if (!key->isAutoRepeat()) // held down, it plays or pauses once
            ui->Button14->click();
        return true;
    case Qt::Key_Left:
        ui->Button13->click();
        return true;
    case Qt::Key_Right:
        ui->Button15->click();
        return true;
    case Qt::Key_Home:
        ui->Button12->click();
        return true;
    default:
        return false;
    }
}
