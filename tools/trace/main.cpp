#include "TraceCommand.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv); // for the picture format plugins
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runTraceCommand(app.arguments().mid(1), out, err);
}
