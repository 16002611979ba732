#include "DesktopIdentity.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>

namespace {

/// Every rendered size of the icon, from the resource folder the build fills with them.
QIcon applicationIcon()
{
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")});
    while (sizes.hasNext())
        icon.addFile(sizes.next()); // the size is read from the file
    return icon;
}

} // namespace

void applyDesktopIdentity()
{
    QGuiApplication::setWindowIcon(applicationIcon());
    // Lets the desktop (Wayland's app id, the task bar) match the window to its launcher entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(BAHNWENDER_APP_ID));
}
