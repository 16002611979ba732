#include "TraceCommand.h"
#include "TraceOutput.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    holdClosedStandardOutput();
    QCoreApplication app(argc, argv); // for the picture format plugins
    // The output is written in one piece at the end, so that a failed write is noticed and said.
    QByteArray output;
    QTextStream out(&output);
    QTextStream err(stderr);
    int status = runTraceCommand(app.arguments().mid(1), out, err);
    out.flush();
    if (!writeStandardOutput(output, err) && status == TraceOk)
        status = TraceBadFile;
    return status;
}
