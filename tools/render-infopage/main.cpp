// Renders the info page to a PNG file, as the window would show it at the given scale.
// Usage: render-infopage OUT.png [SCALE]
#include "InfoPage.h"

#include <QApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    bool scaleOk = true;
    const qreal scale = args.size() > 2 ? args.at(2).toDouble(&scaleOk) : 1.0;
    if (args.size() < 2 || args.size() > 3 || !scaleOk || scale < 1 || scale > 4) {
        err << "usage: render-infopage OUT.png [SCALE 1-4]\n";
        return 2;
    }

    InfoPage page;
    QImage picture(page.size() * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    page.render(&picture);
    if (!picture.save(args.at(1))) {
        err << "render-infopage: " << args.at(1) << ": cannot write\n";
        return 1;
    }
    return 0;
}
