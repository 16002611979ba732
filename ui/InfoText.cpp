#include "InfoText.h"

namespace InfoText {

QString title()
{
    return QStringLiteral("Der 90°-Bahnwender: Elektronen im magnetischen Sektorfeld");
}

QStringList paragraphs()
{
    return {
        QStringLiteral(
            "Elektronen, die einen Linearbeschleuniger (LINAC) mit hoher Geschwindigkeit verlassen, "
            "sollen um 90° umgelenkt werden, etwa um sie zu einem Experiment zu führen, das seitlich vom "
            "Beschleuniger steht."),
        QStringLiteral(
            "Das Programm berechnet ihre Bahnen in einem <b>Sektormagneten</b>. Seine beiden "
            "Polschuhe erzeugen ein homogenes Magnetfeld, das senkrecht zur Bildebene steht; seine "
            "Stärke B wird über den Strom in den Spulen eingestellt. Im Feld zwingt die Lorentzkraft "
            "jedes Elektron auf einen Kreisbogen; außerhalb des Feldes fliegt es geradeaus."),
        QStringLiteral(
            "Haben alle Elektronen dieselbe Geschwindigkeit (<i>monoenergetischer</i> Strahl), ist "
            "das Bündel aber divergent, so laufen ihre Bahnen nach dem Austritt aus dem Feld in "
            "einem Punkt zusammen: Der Magnet <b>fokussiert</b> das Bündel wie eine Sammellinse."),
        QStringLiteral(
            "Elektronen verschiedener Geschwindigkeit werden dagegen verschieden stark abgelenkt, "
            "denn je schneller ein Elektron ist, desto größer ist der Radius seiner Kreisbahn. Die "
            "Bahnen werden <b>aufgefächert</b>: Selbst ein dünner Strahl verlässt das Feld stark "
            "divergent. Der 90°-Magnet ist also keine <i>achromatische</i> Elektronenoptik, sondern "
            "trennt die Elektronen nach ihrer Geschwindigkeit und damit nach ihrer Energie – "
            "ähnlich wie ein Prisma das Licht nach Farben trennt."),
    };
}

QString caption(int figure)
{
    // The headings use the words of the window's readout.
    if (figure == 0)
        return QStringLiteral("<b>Monoenergetisch, divergent:</b> Das Bündel wird unter dem Magneten "
                              "fokussiert.");
    return QStringLiteral("<b>Geschwindigkeitsdispersion:</b> Der dünne Strahl wird unter dem Magneten "
                          "aufgefächert.");
}

QString focusLabel() { return QStringLiteral("Fokus"); }
QString slowLabel() { return QStringLiteral("langsam"); }
QString fastLabel() { return QStringLiteral("schnell"); }

} // namespace InfoText
