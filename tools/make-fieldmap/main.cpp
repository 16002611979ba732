// Draws the built-in field map, assets/fieldmap.png: 720 × 570, 24-bit RGB.
//
// The picture is the only description of the magnet: the tracer lets the field act wherever a
// pixel is neither white nor RGB(254, 254, 254). So everything that must stay field-free is drawn in
// exactly those two colours, and the magnet and the label in anything else.
//
// Usage: make-fieldmap OUT.png

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 570;

// The magnet: a quarter ring right of column 474 and above row 241, around the corner point.
constexpr double kCentreX = 474.5;
constexpr double kCentreY = 241.5;
constexpr int kLeftEdge = 474;
constexpr int kBottomEdge = 241;
constexpr double kInnerRadius = 77.0;
constexpr double kOuterRadius = 219.5;
// Light anti-aliased pixels along the outer arc, as a paint program leaves them: grey enough to
// bear the field, light enough to look nearly white.
constexpr double kEdgeBand = 0.3;
constexpr int kEdgeDarkest = 200;
constexpr int kEdgeLightest = 245;
// Outline thickness: two pixels along the straight edges, a little more across the arcs.
constexpr int kStraightOutline = 2;
constexpr double kArcOutline = 3.1;

constexpr int kFill = 184;
constexpr int kOutline = 77;
constexpr int kNearWhite = 254;

// The near-white area left of the magnet: a rectangle whose lower corners are rounded.
constexpr QRect kNearWhiteBox(126, 21, 340, 401);
constexpr int kNearWhiteCornerRadius = 210;

// The accelerator's label, just left of the rays' start at (90, 92).
constexpr QRect kLabelBox(22, 86, 65, 17);
constexpr QRgb kLabelInk = qRgb(1, 1, 1);

QRgb grey(int level)
{
    return qRgb(level, level, level);
}

// Lighter the closer the pixel lies to the outer arc.
QRgb outerEdge(double radius)
{
    const double t = (radius - (kOuterRadius - kEdgeBand)) / kEdgeBand;
    return grey(int(std::lround(kEdgeDarkest + (kEdgeLightest - kEdgeDarkest) * t)));
}

void drawNearWhiteArea(QImage& image)
{
    QPainterPath path;
    const QRectF box = kNearWhiteBox;
    const double r = kNearWhiteCornerRadius;
    path.moveTo(box.left(), box.top());
    path.lineTo(box.right(), box.top());
    path.lineTo(box.right(), box.bottom() - r);
    path.arcTo(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r, 0, -90);
    path.lineTo(box.left() + r, box.bottom());
    path.arcTo(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r, 270, -90);
    path.closeSubpath();

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false); // exactly one colour, no blended edge
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(grey(kNearWhite)));
    painter.drawPath(path);
}

void drawMagnet(QImage& image)
{
    for (int y = 0; y <= kBottomEdge; ++y) {
        for (int x = kLeftEdge; x < kWidth; ++x) {
            const double r = std::hypot(x - kCentreX, y - kCentreY);
            if (r < kInnerRadius || r > kOuterRadius)
                continue;
            if (r > kOuterRadius - kEdgeBand) {
                image.setPixel(x, y, outerEdge(r));
                continue;
            }
            const bool onOutline = x - kLeftEdge < kStraightOutline || kBottomEdge - y < kStraightOutline
                || r - kInnerRadius < kArcOutline || kOuterRadius - r < kArcOutline;
            image.setPixel(x, y, grey(onOutline ? kOutline : kFill));
        }
    }
}

void drawLabel(QImage& image)
{
    QImage label(kLabelBox.size(), QImage::Format_RGB32);
    label.fill(Qt::white);
    QPainter painter(&label);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(kLabelInk));
    painter.drawText(label.rect(), Qt::AlignCenter, QStringLiteral("LINAC"));
    painter.end();

    // Only ink goes into the map; blended pixels never come out as exactly white or near-white.
    for (int y = 0; y < label.height(); ++y) {
        for (int x = 0; x < label.width(); ++x) {
            const QRgb pixel = label.pixel(x, y);
            if (pixel != qRgb(255, 255, 255))
                image.setPixel(kLabelBox.x() + x, kLabelBox.y() + y, qGray(pixel) >= kNearWhite ? grey(253) : grey(qGray(pixel)));
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // draws into an image only, needs no screen
    QGuiApplication app(argc, argv); // for the font of the label
    if (argc != 2) {
        QTextStream(stderr) << "usage: make-fieldmap OUT.png\n";
        return 2;
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(Qt::white);
    drawNearWhiteArea(image);
    drawMagnet(image);
    drawLabel(image);
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        QTextStream(stderr) << "make-fieldmap: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
