#include "InfoPage.h"

#include "InfoDrawing.h"
#include "InfoFigures.h"
#include "InfoPageLayout.h"
#include "ImageFieldMap.h"
#include "InstrumentTexts.h"
#include "PhysicsTexts.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

using namespace InfoPageLayout;
using CoreText::qs;

namespace {

const QColor kInk = colourOf(info::ink);
const QColor kRuleColour = colourOf(info::rule);
const QColor kFrameColour = colourOf(info::frame);
const QColor kLabelInk = colourOf(info::labelInk);

void setUpDocument(QTextDocument& document, const QFont& font, int width, const QString& html)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setTextWidth(width);
    document.setHtml(html);
}

// QTextDocument paints its text in the painter's pen colour.
void drawDocument(QPainter& painter, QTextDocument& document, const QPoint& topLeft)
{
    painter.save();
    painter.setPen(kInk);
    painter.translate(topLeft);
    document.drawContents(&painter);
    painter.restore();
}

// Line height and the space between paragraphs, for every block but the last.
void spaceParagraphs(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format;
        format.setLineHeight(info::lineHeightPercent, QTextBlockFormat::ProportionalHeight);
        format.setTopMargin(0);
        format.setBottomMargin(block.next().isValid() ? info::paragraphSpacing : 0);
        QTextCursor(block).mergeBlockFormat(format);
    }
}

} // namespace

InfoPage::InfoPage(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kPageSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(qs(texts::info::title));

    setUpDocument(body_, pageFont(info::bodyPixelSize), kBodyRect.width(),
                  QStringLiteral("<p>") + CoreText::qsList(texts::info::paragraphs).join(QStringLiteral("</p><p>"))
                      + QStringLiteral("</p>"));
    spaceParagraphs(body_);
    // Kept as written, so the narrow spaces between numbers and units stay narrow.
    const auto keptAsWritten = [](const std::string& text) {
        return QStringLiteral("<p style=\"white-space:pre-wrap\">") + qs(text) + QStringLiteral("</p>");
    };
    setUpDocument(model_, pageFont(info::modelPixelSize), kModelRect.width(),
                  keptAsWritten(sim::InfoModelText(CoreText::numberStyle())));
    spaceParagraphs(model_);
    setUpDocument(relativity_, pageFont(info::modelPixelSize), kRelativityRect.width(),
                  keptAsWritten(sim::RelativityParagraph(CoreText::numberStyle())));
    spaceParagraphs(relativity_);

    const sim::SliderPositions positions[] = {sim::InfoFocusPositions(), sim::InfoFanPositions()};
    for (int figure = 0; figure < kFigureCount; ++figure) {
        setUpDocument(captions_[figure], pageFont(info::captionPixelSize), captionRect(figure).width(),
                      qs(texts::info::captions[std::size_t(figure)]));
        const InfoDrawing drawing = infoDrawing(positions[figure]);
        drawings_[figure] = drawing.image;
        if (figure == 0)
            focus_ = sim::InfoFocusPoint(drawing.rays, fieldMapFromImage(builtInFieldMapImage()));
        else
            fanEnds_ = sim::InfoFanEnds(drawing.rays);
    }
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
    painter.setFont(pageFont(info::titlePixelSize, true));
    painter.drawText(kTitleRect, Qt::AlignCenter, qs(texts::info::title));
    painter.setPen(kRuleColour);
    painter.drawLine(kTitleRect.left(), kRuleY, kTitleRect.right(), kRuleY);

    drawDocument(painter, body_, kBodyRect.topLeft());
    paintFootSection(painter, model_, kModelRect);
    paintFootSection(painter, relativity_, kRelativityRect);

    for (int figure = 0; figure < kFigureCount; ++figure)
        paintFigure(painter, figure);
    paintFocusLabel(painter);
    paintFanLabels(painter);
}

// A section at the page's foot: a light rule over its width, then its text.
void InfoPage::paintFootSection(QPainter& painter, QTextDocument& text, const QRect& area)
{
    painter.setPen(kFrameColour);
    painter.drawLine(area.left(), kFootRuleY, area.right(), kFootRuleY);
    drawDocument(painter, text, area.topLeft());
}

void InfoPage::paintFigure(QPainter& painter, int figure)
{
    drawDocument(painter, captions_[figure], captionRect(figure).topLeft());

    // The frame is a filled rectangle under the drawing, so that at any pixel density it lies
    // exactly around it. The drawing is not smoothed: on a dense screen each ray pixel becomes a
    // sharp block, not a blur.
    const QRect area = drawingRect(figure);
    painter.fillRect(area.adjusted(-1, -1, 1, 1), kFrameColour);
    painter.drawImage(area, drawings_[figure]);
}

void InfoPage::paintFocusLabel(QPainter& painter) const
{
    if (!focus_)
        return;
    const QPoint focus = drawingRect(0).topLeft() + QPoint(focus_->x, focus_->y);
    const int tickEnd = focus.x() - info::focusTickGap;
    const int tickStart = tickEnd - info::focusTickLength;
    painter.setPen(kLabelInk);
    painter.drawLine(tickStart, focus.y(), tickEnd, focus.y());

    painter.setFont(pageFont(info::labelPixelSize, true));
    const QRect word(drawingRect(0).left(), focus.y() - info::labelPixelSize,
                     tickStart - info::focusLabelGap - drawingRect(0).left(), 2 * info::labelPixelSize);
    painter.drawText(word, Qt::AlignRight | Qt::AlignVCenter, qs(texts::info::focus));
}

// The words go under the drawing, each centred under its ray's end but kept inside the strip.
void InfoPage::paintFanLabels(QPainter& painter) const
{
    if (!fanEnds_)
        return;
    const QRect strip = labelStrip(1);
    const QFont font = pageFont(info::labelPixelSize, true);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(kLabelInk);
    const std::pair<int, QString> labels[] = {{fanEnds_->first, qs(texts::info::slow)},
                                              {fanEnds_->second, qs(texts::info::fast)}};
    for (const auto& [x, text] : labels) {
        const int width = metrics.horizontalAdvance(text);
        const int left = std::clamp(strip.left() + x - width / 2, strip.left(), strip.right() + 1 - width);
        painter.drawText(QRect(left, strip.top(), width, strip.height()), Qt::AlignLeft | Qt::AlignTop, text);
    }
}
