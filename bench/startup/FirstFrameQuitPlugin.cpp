#include "FirstFrameQuitPlugin.h"

#include "FirstFrameQuit.h"

QObject* FirstFrameQuitPlugin::create(const QString& /*key*/, const QString& /*options*/)
{
    // The application deletes the plugin objects it created when it ends.
    return new FirstFrameQuit;
}
