#include "InfoPage.h"

#include "InfoDrawing.h"
#include "InfoPageLayout.h"
#include "InfoText.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

using namespace InfoPageLayout;

namespace {

const QColor kInk(0x1e, 0x1e, 0x1e);
const QColor kRuleColour(0x40, 0x40, 0x40);
const QColor kFrameColour(0xb4, 0xb4, 0xb4);
const QColor kLabelInk(0x00, 0x00, 0x90);

constexpr int kFocusTickGap = 5;     // space between the focus and the tick that points at it
constexpr int kFocusTickLength = 10;
constexpr int kFocusLabelGap = 3;    // between the tick and the word

void setUpDocument(QTextDocument& document, const QFont& font, int width, const QString& html)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setTextWidth(width);
    document.setHtml(html);
}

// Line height and the space between paragraphs, for every block but the last.
void spaceParagraphs(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format;
        format.setLineHeight(kBodyLineHeightPercent, QTextBlockFormat::ProportionalHeight);
        format.setTopMargin(0);
        format.setBottomMargin(block.next().isValid() ? kParagraphSpacing : 0);
        QTextCursor(block).mergeBlockFormat(format);
    }
}

} // namespace

InfoPage::InfoPage(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kPageSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(InfoText::title());

    setUpDocument(body_, pageFont(kBodyPixelSize), kBodyRect.width(),
                  QStringLiteral("<p>") + InfoText::paragraphs().join(QStringLiteral("</p><p>"))
                      + QStringLiteral("</p>"));
    spaceParagraphs(body_);

    const sim::SliderPositions positions[] = {kFocusDrawingPositions, kFanDrawingPositions};
    for (int figure = 0; figure < kFigureCount; ++figure) {
        setUpDocument(captions_[figure], pageFont(kCaptionPixelSize), captionRect(figure).width(),
                      InfoText::caption(figure));
        drawings_[figure] = infoDrawing(positions[figure]);
    }

    const int focusRow = narrowestRayRow(drawings_[0]);
    if (const auto extent = rayExtent(drawings_[0], focusRow))
        focus_ = QPoint((extent->first + extent->second) / 2, focusRow);
    if (const auto extent = rayExtent(drawings_[1], drawings_[1].height() - 1))
        fanEnds_ = *extent;
}

QSize InfoPage::sizeHint() const
{
    return kPageSize;
}

void InfoPage::paintEvent(QPaintEvent*)
{
    // The page is laid out at its own size; an enlarged window draws it afresh at its size.
    QPainter painter(this);
    painter.scale(qreal(width()) / kPageSize.width(), qreal(height()) / kPageSize.height());
    painter.fillRect(QRect(QPoint(0, 0), kPageSize), Qt::white);

    painter.setPen(kInk);
    painter.setFont(pageFont(kTitlePixelSize, QFont::Bold));
    painter.drawText(kTitleRect, Qt::AlignCenter, InfoText::title());
    painter.setPen(kRuleColour);
    painter.drawLine(kMargin, kRuleY, kPageSize.width() - kMargin - 1, kRuleY);

    // QTextDocument paints its text in the painter's pen colour.
    painter.setPen(kInk);
    painter.save();
    painter.translate(kBodyRect.topLeft());
    body_.drawContents(&painter);
    painter.restore();

    for (int figure = 0; figure < kFigureCount; ++figure)
        paintFigure(painter, figure);
    paintFocusLabel(painter);
    paintFanLabels(painter);
}

void InfoPage::paintFigure(QPainter& painter, int figure)
{
    painter.setPen(kInk);
    painter.save();
    painter.translate(captionRect(figure).topLeft());
    captions_[figure].drawContents(&painter);
    painter.restore();

    // The frame is a filled rectangle under the drawing, so that at any pixel density it lies
    // exactly around it. The drawing is not smoothed: on a dense screen each ray pixel becomes a
    // sharp block, not a blur.
    const QRect area = drawingRect(figure);
    painter.fillRect(area.adjusted(-1, -1, 1, 1), kFrameColour);
    painter.drawImage(area, drawings_[figure]);
}

void InfoPage::paintFocusLabel(QPainter& painter) const
{
    if (focus_.isNull())
        return;
    const QPoint focus = drawingRect(0).topLeft() + focus_;
    const int tickEnd = focus.x() - kFocusTickGap;
    const int tickStart = tickEnd - kFocusTickLength;
    painter.setPen(kLabelInk);
    painter.drawLine(tickStart, focus.y(), tickEnd, focus.y());

    painter.setFont(pageFont(kLabelPixelSize, QFont::Bold));
    const QRect word(drawingRect(0).left(), focus.y() - kLabelPixelSize,
                     tickStart - kFocusLabelGap - drawingRect(0).left(), 2 * kLabelPixelSize);
    painter.drawText(word, Qt::AlignRight | Qt::AlignVCenter, InfoText::focusLabel());
}

// The words go under the drawing, each centred under its ray's end but kept inside the strip.
void InfoPage::paintFanLabels(QPainter& painter) const
{
    if (fanEnds_ == std::pair<int, int>{})
        return;
    const QRect strip = labelStrip(1);
    const QFont font = pageFont(kLabelPixelSize, QFont::Bold);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(kLabelInk);
    const std::pair<int, QString> labels[] = {{fanEnds_.first, InfoText::slowLabel()},
                                              {fanEnds_.second, InfoText::fastLabel()}};
    for (const auto& [x, text] : labels) {
        const int width = metrics.horizontalAdvance(text);
        const int left = std::clamp(strip.left() + x - width / 2, strip.left(), strip.right() + 1 - width);
        painter.drawText(QRect(left, strip.top(), width, strip.height()), Qt::AlignLeft | Qt::AlignTop, text);
    }
}
