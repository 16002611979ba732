#include "ProjectorStrip.h"

#include "CoreText.h"
#include "LayoutScaler.h"

#include <QPainter>

#include <cmath>
#include <numeric>
#include <vector>

namespace {

namespace projector = look::projector;

QColor rgb(const std::array<int, 3>& c)
{
    return QColor(c[0], c[1], c[2]);
}

} // namespace

ProjectorStrip::ProjectorStrip(QWidget* form)
    : QWidget(form)
{
    setObjectName(QStringLiteral("ProjectorStrip"));
    setProperty(LayoutScaler::kKeepsItsSize, true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Projektor"));
    hide();
}

int ProjectorStrip::heightFor(int screenHeight)
{
    return int(std::lround(projector::stripShare * screenHeight));
}

int ProjectorStrip::textPixelSize(int screenHeight)
{
    return int(std::ceil(projector::stripTextShare * screenHeight));
}

void ProjectorStrip::setTexts(const std::array<std::string, 3>& texts)
{
    QStringList next;
    for (const std::string& text : texts)
        next << CoreText::qs(text);
    if (next == texts_)
        return;
    texts_ = next;
    setAccessibleDescription(texts_.join(QStringLiteral(", ")));
    update();
}

void ProjectorStrip::place(QSize formSize)
{
    const int height = heightFor(formSize.height());
    setGeometry(0, formSize.height() - height, formSize.width(), height);
    raise();
}

// The values side by side with equal room between them and at the ends, a rule in the middle of
// each gap. Where the screen is too narrow for them, the text is made smaller, never below the
// least share of the screen's height.
void ProjectorStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), rgb(projector::stripGround));
    const int screenHeight = int(std::lround(height() / projector::stripShare));
    const int least = int(std::ceil(projector::stripLeastTextShare * screenHeight));
    QFont font = CoreText::layoutFont(textPixelSize(screenHeight), true);
    const auto widths = [&] {
        const QFontMetrics metrics(font);
        std::vector<int> w;
        for (const QString& text : texts_)
            w.push_back(metrics.horizontalAdvance(text));
        return w;
    };
    std::vector<int> w = widths();
    const auto total = [&] { return std::accumulate(w.begin(), w.end(), 0); };
    while (font.pixelSize() > least && total() + font.pixelSize() * int(texts_.size() + 1) > width()) {
        font.setPixelSize(font.pixelSize() - 1);
        w = widths();
    }
    painter.setFont(font);
    const qreal gap = qreal(width() - total()) / (texts_.size() + 1);
    qreal x = gap;
    for (int n = 0; n < texts_.size(); ++n) {
        if (n > 0)
            painter.fillRect(QRectF(x - gap / 2, height() / 5.0, 1, height() * 3 / 5.0), rgb(projector::stripRule));
        painter.setPen(rgb(projector::stripInk));
        painter.drawText(QRectF(x, 0, w[std::size_t(n)], height()), Qt::AlignLeft | Qt::AlignVCenter, texts_[n]);
        x += w[std::size_t(n)] + gap;
    }
}
