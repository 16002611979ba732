// How fast the window follows a dragged slider: every new thumb position runs the tracer into
// the overlay and repaints the parts of the simulation area the rays left or reached; and how long
// a frame of the electrons in motion takes.
#include "LayoutScaler.h"
#include "RayOverlay.h"
#include "Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

// A drag across the field values where the rays are bent by about 90°.
constexpr int kDragFrom = 1800;
constexpr int kDragTo = 2200;

template <typename Control>
Control* control(const QWidget& form, const char* name)
{
    return form.findChild<Control*>(QString::fromLatin1(name));
}

/// Counts the paint events a widget receives, to show that each step was painted.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget)
    {
        widget->installEventFilter(this);
    }
    long paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Drag
{
    const char* slider;
    int from;
    int to;
    int step;
    int field = 0;      // the positions of the other sliders
    int divergence = 0;
    bool instruments = false; // values, screen and grid switched on
    qreal scale = 1.0;  // of the whole layout, as in projector mode
    bool rayOptions = false; // colours by momentum and time marks
};

// A layout twice the normal size is a little more than projector mode fills on a 1920 × 1080 screen
// (1.58 times): the area is 1440 × 1140 screen pixels.
constexpr qreal kProjectorScale = 2.0;

// Slider steps as the user drags, from one end to the other and over again: each change runs
// the tracer, then the event loop paints. The whole reaction of the window to one step.
void drag(benchmark::State& state, const Drag& drag)
{
    TForm1 form;
    control<QScrollBar>(form, "ScrollBar1")->setValue(drag.field);
    control<QScrollBar>(form, "ScrollBar3")->setValue(drag.divergence);
    if (drag.instruments)
        for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"})
            control<QCheckBox>(form, name)->setChecked(true);
    if (drag.rayOptions) {
        control<QCheckBox>(form, "CheckBox4")->click();
        control<QCheckBox>(form, "CheckBox5")->click();
    }
    LayoutScaler scaler(&form);
    scaler.apply(drag.scale);
    form.resize(scaler.layoutSize() * drag.scale);
    form.show();
    QCoreApplication::processEvents();
    auto* slider = control<QScrollBar>(form, drag.slider);
    const PaintCounter overlayPaints(control<QWidget>(form, "PaintBox1"));
    int value = drag.from;
    for (auto _ : state) {
        slider->setValue(value);
        QCoreApplication::processEvents();
        value = value >= drag.to ? drag.from : value + drag.step;
    }
    state.counters["overlay paints/step"] = double(overlayPaints.paints) / double(state.iterations());
}

// The field slider across the values where the rays are bent by about 90°.
void BM_FieldSliderStep(benchmark::State& state)
{
    drag(state, {"ScrollBar1", kDragFrom, kDragTo, 1});
}
BENCHMARK(BM_FieldSliderStep)->Unit(benchmark::kMillisecond);

// The heaviest reaction: the speed-spread slider, which also rewrites the readout, in the 90° field
// with the widest beam, across its whole range in its steps of 3.
void BM_SpreadSliderStepHeaviest(benchmark::State& state)
{
    drag(state, {"ScrollBar2", 0, 300, 3, 2013, 100});
}
BENCHMARK(BM_SpreadSliderStepHeaviest)->Unit(benchmark::kMillisecond);

// The same with every instrument on: the run is recorded and measured, the values under the sliders
// are laid out anew, and the screen line and the grid are painted with the rays.
void BM_SpreadSliderStepHeaviestWithInstruments(benchmark::State& state)
{
    drag(state, {"ScrollBar2", 0, 300, 3, 2013, 100, true});
}
BENCHMARK(BM_SpreadSliderStepHeaviestWithInstruments)->Unit(benchmark::kMillisecond);

// The same two drags with the layout enlarged for a projector: the field map magnified and the
// rays drawn as lines three screen pixels wide.
void BM_FieldSliderStepProjector(benchmark::State& state)
{
    drag(state, {"ScrollBar1", kDragFrom, kDragTo, 1, 0, 0, false, kProjectorScale});
}
BENCHMARK(BM_FieldSliderStepProjector)->Unit(benchmark::kMillisecond);

void BM_SpreadSliderStepHeaviestProjector(benchmark::State& state)
{
    drag(state, {"ScrollBar2", 0, 300, 3, 2013, 100, false, kProjectorScale});
}
BENCHMARK(BM_SpreadSliderStepHeaviestProjector)->Unit(benchmark::kMillisecond);

// The heaviest drag enlarged, with the rays in their colours and with time marks.
void BM_SpreadSliderStepHeaviestProjectorMarked(benchmark::State& state)
{
    drag(state, {"ScrollBar2", 0, 300, 3, 2013, 100, false, kProjectorScale, true});
}
BENCHMARK(BM_SpreadSliderStepHeaviestProjectorMarked)->Unit(benchmark::kMillisecond);

// The run alone, without the repaint: the tracer drawing into the overlay's image.
void BM_StartRunWithoutRepaint(benchmark::State& state)
{
    TForm1 form;
    auto* slider = control<QScrollBar>(form, "ScrollBar1");
    auto* start = control<QPushButton>(form, "Button1");
    slider->setValue(2013);
    for (auto _ : state)
        start->click();
}
BENCHMARK(BM_StartRunWithoutRepaint)->Unit(benchmark::kMillisecond);

// The repaint alone: the whole simulation area, picture and rays.
void BM_RepaintArea(benchmark::State& state)
{
    TForm1 form;
    form.show();
    control<QScrollBar>(form, "ScrollBar1")->setValue(2013);
    QCoreApplication::processEvents();
    auto* overlay = control<RayOverlay>(form, "PaintBox1");
    for (auto _ : state)
        overlay->repaint();
}
BENCHMARK(BM_RepaintArea)->Unit(benchmark::kMillisecond);

// One frame of "Bewegung" at most: the electrons moved on by a step, their layer composed anew and
// repainted where they moved (and whatever lies under it there), in the widest fanned beam; at the
// motion's end they start again. A step moves the dots farther than a frame at 60 Hz does, so the
// region repainted is the larger.
void motionFrames(benchmark::State& state, qreal scale, bool arrows)
{
    TForm1 form;
    control<QScrollBar>(form, "ScrollBar1")->setValue(2013);
    control<QScrollBar>(form, "ScrollBar2")->setValue(300);
    control<QScrollBar>(form, "ScrollBar3")->setValue(100);
    control<QCheckBox>(form, "CheckBox9")->click();
    if (arrows)
        control<QCheckBox>(form, "CheckBox10")->click();
    LayoutScaler scaler(&form);
    scaler.apply(scale);
    form.resize(scaler.layoutSize() * scale);
    form.show();
    QCoreApplication::processEvents();
    sim::Lesson& lesson = form.lesson();
    const PaintCounter layerPaints(control<QWidget>(form, "MotionLayer"));
    const PaintCounter overlayPaints(control<QWidget>(form, "PaintBox1"));
    for (auto _ : state) {
        if (lesson.motion().t >= lesson.electrons().endNs())
            lesson.rewindMotion();
        else
            lesson.stepMotion(1);
        QCoreApplication::processEvents();
    }
    state.counters["layer paints/frame"] = double(layerPaints.paints) / double(state.iterations());
    state.counters["overlay paints/frame"] = double(overlayPaints.paints) / double(state.iterations());
}

void BM_MotionFrame(benchmark::State& state)
{
    motionFrames(state, 1.0, false);
}
BENCHMARK(BM_MotionFrame)->Unit(benchmark::kMillisecond);

// With the arrows, and in a layout enlarged as for a projector, where the rays under the dots are
// lines drawn afresh.
void BM_MotionFrameArrowsProjector(benchmark::State& state)
{
    motionFrames(state, kProjectorScale, true);
}
BENCHMARK(BM_MotionFrameArrowsProjector)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
