/*
 * Builds the info page once, in the constructor, and afterwards only paints it. The paragraphs and
 * captions become documents wrapped to the widths of their boxes, and each drawing is traced for
 * its own slider positions. The rays of those traces give the focus and the fan's ends, from which
 * the core composes the scene; paintOver then lays the documents over it.
 */
#include "InfoPage.h"

#include "InfoDrawing.h"
#include "InfoFigures.h"
#include "InfoPageLayout.h"
#include "ImageFieldMap.h"
#include "InstrumentTexts.h"
#include "PhysicsTexts.h"
#include "PictureScenes.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

using namespace InfoPageLayout;
using CoreText::qs;

namespace {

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
    // Needs the blocks setHtml has made, so it runs after setUpDocument. Merging changes just
    // these properties and keeps the rest of each block's format. Of three paragraphs the first
    // two get the spacing below them and the third gets 0, so the document ends with its text.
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
    : SceneWidget(parent, kPageSize)
{
    setFixedSize(kPageSize);
    // Qt does not clear the background before painting, so the scene has to cover the whole page.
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

    // The order is that of the figure index everywhere: 0 is the focus, 1 the fan. The loop reads
    // one entry per figure, so kFigureCount may not exceed the entries here.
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
    // Comes after the loop, since the scene takes both results; either may still be empty.
    setScene(sim::ComposeInfoPage(focus_, fanEnds_, QtTextMeasure()));
}

QSize InfoPage::sizeHint() const
{
    return kPageSize;
}

const QImage* InfoPage::picture(sim::Picture picture) const
{
    // The pointer leads into this page's own images and is valid only as long as the page; other
    // pictures give null.
    if (picture == sim::Picture::InfoFocus)
        return &drawings_[0];
    return picture == sim::Picture::InfoFan ? &drawings_[1] : nullptr;
}

// The texts over the core's page, laid out at its size; an enlarged window draws them afresh.
void InfoPage::paintOver(ScenePainter& painter)
{
    const QColor ink = colourOf(info::ink);
    // Each text starts at the corner of the same box whose width wrapped it in the constructor.
    painter.paint(body_, kBodyRect.topLeft(), ink);
    painter.paint(model_, kModelRect.topLeft(), ink);
    painter.paint(relativity_, kRelativityRect.topLeft(), ink);
    for (int figure = 0; figure < kFigureCount; ++figure)
        painter.paint(captions_[figure], captionRect(figure).topLeft(), ink);
}
