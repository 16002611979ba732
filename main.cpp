#include "CoreText.h"
#include "DesktopIdentity.h"
#include "QtGermanTexts.h"
#include "Unit1.h"

#include <QApplication>

#include <cstdio>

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
    // A link of the view ("Link teilen", or the page's address) opens that view; anything else is
    // named and left aside.
    for (int n = 1; n < argc; ++n) {
        const QString argument = QString::fromLocal8Bit(argv[n]);
        if (!Form1.openLink(argument))
            std::fprintf(stderr, "%s\n", qUtf8Printable(CoreText::qs(texts::link::notALink).arg(argument)));
    }
    Form1.showMaximized();
    return application.exec();
}
