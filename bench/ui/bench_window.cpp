// How fast the window follows a dragged slider: every new thumb position runs the tracer into
// the overlay and repaints the simulation area.
#include "RayOverlay.h"
#include "Unit1.h"

#include <QApplication>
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

// One slider step as the user drags: the change runs the tracer, then the event loop paints.
void BM_FieldSliderStep(benchmark::State& state)
{
    TForm1 form;
    form.show();
    QCoreApplication::processEvents();
    auto* slider = control<QScrollBar>(form, "ScrollBar1");
    int value = kDragFrom;
    for (auto _ : state) {
        slider->setValue(value);
        QCoreApplication::processEvents();
        value = value == kDragTo ? kDragFrom : value + 1;
    }
}
BENCHMARK(BM_FieldSliderStep)->Unit(benchmark::kMillisecond);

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
