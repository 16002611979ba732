#include "InfoText.h"

#include "Texts.h"

namespace InfoText {

QString title() { return Texts::text("info.title"); }

QStringList paragraphs() { return Texts::list("info.paragraphs"); }

QString caption(int figure)
{
    // The headings use the words of the window's readout.
    const QStringList captions = Texts::list("info.captions");
    return captions.value(figure == 0 ? 0 : 1);
}

QString focusLabel() { return Texts::text("info.focus"); }
QString slowLabel() { return Texts::text("info.slow"); }
QString fastLabel() { return Texts::text("info.fast"); }

} // namespace InfoText
