#include "InfoPageLayout.h"

#include <QStringList>

namespace InfoPageLayout {

QFont pageFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize); // pixels, not points: the layout must not depend on the screen's dpi
    font.setWeight(weight);
    return font;
}

} // namespace InfoPageLayout
