#include "ArgumentNotice.h"
#include "CoreText.h"
#include "DesktopIdentity.h"
#include "QtGermanTexts.h"
#include "Unit1.h"

#include <QApplication>

namespace {

constexpr int kStandardError = 2;

// Qt's own messages go to standard error the same way: a program started with nobody reading it
// must not stop at the first warning.
void tellQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    tellWithoutWaiting(kStandardError, (qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit());
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(tellQtMessage);
    QApplication application(argc, argv);
    applyDesktopIdentity();
    // A German program throughout; without the translations Qt's few own texts stay English.
    installQtGermanTexts();
    // One look on every desktop, the one the layout and its colours were made for; it also keeps
    // a click in a slider's trough moving the slider by a page, not to the click.
    QApplication::setStyle(QStringLiteral("Fusion"));
    TForm1 Form1;
    // A link of the view ("Link teilen", or the page's address) opens that view; anything else is
    // named, short and harmless to the terminal, and left aside, without waiting for anyone to read it.
    for (int n = 1; n < argc; ++n) {
        const QString argument = QString::fromLocal8Bit(argv[n]);
        if (!Form1.openLink(argument))
            tellWithoutWaiting(kStandardError, (CoreText::qs(texts::link::notALink).arg(shownArgument(argument)) + u'\n').toUtf8());
    }
    Form1.showMaximized();
    return application.exec();
}
