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
    sim::ViewSetting view;
    view.positions = Positions();
    view.values = ui->CheckBox1->isChecked();
    view.screen = ui->CheckBox2->isChecked();
    view.screenRow = ui->Shape1->row();
    view.grid = ui->CheckBox3->isChecked();
    view.coloursByMomentum = ui->CheckBox4->isChecked();
    view.timeMarks = ui->CheckBox5->isChecked();
    return view;
}

void TForm1::showView(const sim::ViewSetting& view)
{
    {
        // Each slider would run the tracer on its own change; the view is drawn once.
        const QSignalBlocker field(ui->ScrollBar1);
        const QSignalBlocker spread(ui->ScrollBar2);
        const QSignalBlocker divergence(ui->ScrollBar3);
        ui->ScrollBar1->setValue(view.positions.field);
        ui->ScrollBar2->setValue(view.positions.spread);
        ui->ScrollBar3->setValue(view.positions.divergence);
    }
    ui->Shape1->setRow(view.screenRow);
    // "Messwerte", "Schirm" and "Raster" follow their toggles; the ray options their clicks.
    ui->CheckBox1->setChecked(view.values);
    ui->CheckBox2->setChecked(view.screen);
    ui->CheckBox3->setChecked(view.grid);
    ui->CheckBox4->setChecked(view.coloursByMomentum);
    ui->CheckBox5->setChecked(view.timeMarks);
    CheckBox4Click();
    CheckBox5Click();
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
    if (!fragment)
        return false;
    const std::optional<sim::ViewSetting> view = sim::ReadViewLink(*fragment, currentView());
    if (!view)
        return false;
    showView(*view);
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
