#pragma once

// The one fixture of the window's tests: a fresh form for every test function, shown, active and
// in German, and what its tests read from it.

#include "ImageFieldMap.h"
#include "RayImage.h"
#include "RayOverlay.h"
#include "RayTracer.h"
#include "TracedArea.h"
#include "Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(sim::SliderPositions)

/// The simulation area in the form's client area.
inline const QRect kArea(8, 8, 720, 570);

/// The control of the form with the given object name; fails the test when there is none.
template <typename Control = QWidget>
Control* control(const QWidget& form, const char* name)
{
    auto* found = form.findChild<Control*>(QString::fromLatin1(name));
    if (!found)
        qFatal("the form has no %s named %s", Control::staticMetaObject.className(), name);
    return found;
}

/// The rays that the tracer draws for these positions on the built-in field map, transparent elsewhere.
inline QImage tracedRays(const sim::SliderPositions& positions)
{
    RayImage rays;
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, rays.target(), fieldMapFromImage(builtInFieldMapImage()), quantities);
    return rays.image().copy();
}

/// Sets the three sliders, then presses "Start" (so it draws even when no position changed).
inline void setPositions(QWidget& form, const sim::SliderPositions& positions)
{
    control<QScrollBar>(form, "ScrollBar1")->setValue(positions.field);
    control<QScrollBar>(form, "ScrollBar2")->setValue(positions.spread);
    control<QScrollBar>(form, "ScrollBar3")->setValue(positions.divergence);
    control<QPushButton>(form, "Button1")->click();
    QCoreApplication::processEvents();
}

/// The simulation area as the window must show it after a run: the picture with the readout as the
/// window shows it when no ray is drawn (`withoutRays`), and over both every pixel in which the
/// traced picture (`traced`) differs from the bare one (`bare`). All three at the same scale.
inline QImage raysOver(const QImage& withoutRays, const QImage& traced, const QImage& bare)
{
    QImage shown = withoutRays.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (traced.pixel(x, y) != bare.pixel(x, y))
                shown.setPixel(x, y, traced.pixel(x, y));
    return shown;
}

/// Paints over the readout's box in a picture of the simulation area: the readout lies over the
/// rays, so the pictures compared are the same everywhere else.
inline void maskReadout(const QWidget& form, QImage& area)
{
    const QRect box = control<QLabel>(form, "Label4")->geometry().translated(-kArea.topLeft());
    QPainter painter(&area);
    painter.fillRect(box.adjusted(-1, -1, 1, 1), Qt::magenta);
}

/// The picture as the screen shows it at a scale factor: every area pixel drawn over the device
/// pixels it covers, the same way the window draws its picture and its rays.
inline QImage asOnScreen(const QImage& area, qreal scale)
{
    const QSize deviceSize(int(std::lround(area.width() * scale)), int(std::lround(area.height() * scale)));
    QImage screen(deviceSize, QImage::Format_RGB32);
    screen.setDevicePixelRatio(scale);
    QPainter painter(&screen);
    painter.drawImage(0, 0, area);
    return screen;
}

/// The primitives of a kind in a scene.
inline std::vector<const sim::Primitive*> primitivesOf(const sim::Scene& scene, sim::PrimitiveKind kind)
{
    std::vector<const sim::Primitive*> found;
    for (const sim::Primitive& p : scene.primitives)
        if (p.kind == kind)
            found.push_back(&p);
    return found;
}

inline QRectF rectOf(const sim::Box& box)
{
    return QRectF(box.x, box.y, box.w, box.h);
}

/// The base of the window's tests: each test function starts with a new form.
class FormTest : public QObject
{
    Q_OBJECT

protected:
    /// A new form, shown and active, numbers written as on a German classroom computer.
    void startForm()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        form = std::make_unique<TForm1>();
        form->show();
        // Without a window manager, X makes only a window that shows the active one.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    template <typename Control = QWidget>
    Control* find(const char* name) const
    {
        return control<Control>(*form, name);
    }
    QScrollBar* slider(const char* name) const { return find<QScrollBar>(name); }
    QCheckBox* checkBox(const char* name) const { return find<QCheckBox>(name); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QLabel* readout() const { return find<QLabel>("Label4"); }
    RayOverlay* overlay() const { return find<RayOverlay>("PaintBox1"); }
    sim::SliderPositions positions() const
    {
        return {slider("ScrollBar1")->value(), slider("ScrollBar2")->value(), slider("ScrollBar3")->value()};
    }
    /// The simulation area as the form paints it now, the readout's box painted over.
    QImage shownArea() const
    {
        QCoreApplication::processEvents();
        QImage shot = form->grab(kArea).toImage().convertToFormat(QImage::Format_RGB32);
        maskReadout(*form, shot);
        return shot;
    }
    /// A picture of the area as the screen shows it at its scale factor, the readout's box painted over.
    QImage expectedArea(const QImage& area) const
    {
        QImage expected = asOnScreen(area, form->devicePixelRatioF());
        maskReadout(*form, expected);
        return expected;
    }

    std::unique_ptr<TForm1> form;

private slots:
    void init() { startForm(); }
    void cleanup()
    {
        form.reset();
        QLocale::setDefault(QLocale::c());
    }
};
