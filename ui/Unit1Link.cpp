// The view in a link: "Link teilen", and a link given to the window when it starts.

#include "Unit1.h"
#include "ui_Unit1.h"

#include "CoreText.h"
#include "LinkDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalBlocker>

sim::ViewSetting TForm1::currentView() const
{
    return lesson_.view();
}

void TForm1::showView(const sim::ViewSetting& view)
{
    lesson_.showView(view);
    ShowLesson();
}

// The controls as the lesson has them, then one run.
void TForm1::ShowLesson()
{
    const sim::SliderPositions& positions = lesson_.positions();
    {
        // Each slider would run the tracer on its own change; the view is drawn once.
        const QSignalBlocker field(ui->ScrollBar1);
        const QSignalBlocker spread(ui->ScrollBar2);
        const QSignalBlocker divergence(ui->ScrollBar3);
        ui->ScrollBar1->setValue(positions.field);
        ui->ScrollBar2->setValue(positions.spread);
        ui->ScrollBar3->setValue(positions.divergence);
    }
    // "Messwerte", "Schirm" and "Raster" follow their toggles; the ray options are drawn by the run.
    const sim::LessonOptions& options = lesson_.options();
    ui->CheckBox1->setChecked(options.values);
    ui->CheckBox2->setChecked(options.screen);
    ui->CheckBox3->setChecked(options.grid);
    ui->CheckBox4->setChecked(options.coloursByMomentum);
    ui->CheckBox5->setChecked(options.timeMarks);
    ui->CheckBox7->setChecked(options.circle);
    ui->CheckBox8->setChecked(options.construction);
    ui->Button1->click();
    UpdateReadout();
}

QString TForm1::viewLink() const
{
    return CoreText::qs(texts::link::pageFile) + CoreText::qs(sim::ViewLinkFragment(currentView()));
}

bool TForm1::openLink(const QString& link)
{
    const QByteArray text = link.toUtf8();
    const std::optional<std::string_view> fragment = sim::LinkFragment({text.constData(), size_t(text.size())});
    if (!fragment || !lesson_.openView(*fragment))
        return false;
    ShowLesson();
    return true;
}

void TForm1::LinkButtonClick()
{
    const QString link = viewLink();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(link);
    auto* dialog = new LinkDialog(ui->LinkButton->text(), link, clipboard->text() == link, this);
    dialog->open();
}
