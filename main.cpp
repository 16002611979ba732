#include "DesktopIdentity.h"
#include "QtGermanTexts.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    applyDesktopIdentity();
    // A German program throughout; without the translations Qt's few own texts stay English.
    installQtGermanTexts();
    // One look on every desktop, the one the layout and its colours were made for; it also keeps
    // a click in a slider's trough moving the slider by a page, not to the click.
    QApplication::setStyle(QStringLiteral("Fusion"));
    TForm1 Form1;
    Form1.showMaximized();
    return application.exec();
}
