/*
 * Composes the strip's scene anew whenever its values or the form's size change. The values are
 * kept as given for the composer and converted for the accessible description.
 */
#include "ProjectorStrip.h"

#include "CoreText.h"
#include "LayoutScaler.h"
#include "PictureScenes.h"

ProjectorStrip::ProjectorStrip(QWidget* form)
    : SceneWidget(form)
{
    setObjectName(QStringLiteral("ProjectorStrip"));
    // The geometry comes from the form's size in place, so the layout's factor must not be applied
    // as well.
    setProperty(LayoutScaler::kKeepsItsSize, true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Projektor"));
    hide();
}

void ProjectorStrip::setTexts(const std::vector<std::string>& texts)
{
    values_ = texts;
    texts_.clear();
    for (const std::string& text : texts)
        texts_ << CoreText::qs(text);
    setAccessibleDescription(texts_.join(QStringLiteral(", ")));
    compose();
}

void ProjectorStrip::place(QSize formSize)
{
    screenHeight_ = formSize.height();
    const int height = int(sim::ProjectorStripHeight(screenHeight_));
    setGeometry(0, formSize.height() - height, formSize.width(), height);
    raise();
    // Comes after setGeometry, since composing reads the new width.
    compose();
}

void ProjectorStrip::compose()
{
    setScene(sim::ComposeProjectorStrip(values_, width(), screenHeight_, measure_));
}
