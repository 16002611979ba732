#include "MeasurementText.h"

#include "Texts.h"

#include <QStringList>

#include <cmath>

namespace MeasurementText {

namespace {

// Decimals shown: a tenth of a unit for what the picture can resolve to a pixel or better.
constexpr int kFieldDecimals = 1;
constexpr int kRadiusCmDecimals = 2;
constexpr int kMomentumDecimals = 3;
constexpr int kPercentDecimals = 1;
constexpr int kAngleDecimals = 1;
constexpr int kMillimetreDecimals = 1;
constexpr int kFocusCmDecimals = 1;

// A value that rounds to zero shows as 0, never as -0.
QString number(double value, int decimals, const QLocale& locale)
{
    const double scale = std::pow(10.0, decimals);
    if (std::round(value * scale) == 0)
        value = 0;
    return locale.toString(value, 'f', decimals);
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString cell(const QString& text, bool right = true)
{
    return QStringLiteral("<td align=\"%1\">%2</td>").arg(right ? u"right" : u"left", escaped(text));
}

} // namespace

QString fieldNumber(double fieldMilliTesla, const QLocale& locale)
{
    return number(fieldMilliTesla, kFieldDecimals, locale);
}

QString fieldValue(const sim::Measurements& m, const QLocale& locale)
{
    return Texts::text("measure.sliders.field").arg(fieldNumber(m.fieldMilliTesla, locale));
}

QString spreadValue(double dispersionPercent, const QLocale& locale)
{
    return Texts::text("measure.sliders.spread").arg(number(dispersionPercent, kPercentDecimals, locale));
}

QString divergenceValue(const sim::Measurements& m, const QLocale& locale)
{
    return Texts::text("measure.sliders.divergence").arg(number(m.halfOpeningDeg, kAngleDecimals, locale));
}

QString values(const sim::Measurements& m, const QLocale& locale)
{
    QStringList lines;
    lines << Texts::text("measure.field").arg(fieldNumber(m.fieldMilliTesla, locale));
    lines << (m.radiusMm ? Texts::text("measure.radius").arg(number(*m.radiusMm / 10, kRadiusCmDecimals, locale))
                         : Texts::text("measure.noRadius"));
    lines << Texts::text("measure.momentum")
                 .arg(number(m.p0MeV, kMomentumDecimals, locale), number(sim::kKineticEnergyMeV, 0, locale));
    lines << Texts::text("measure.halfOpening").arg(number(m.halfOpeningDeg, kAngleDecimals, locale));
    // Kept as written, so the thin spaces before the units stay thin.
    QString html = QStringLiteral("<div style=\"white-space:pre-wrap\"><p style=\"margin:0\">") + escaped(lines.join(u'\n')).replace(u'\n', QStringLiteral("<br>"))
                   + QStringLiteral("</p>");

    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\" style=\"margin-top:6px\"><tr>");
    const QStringList columns = Texts::list("measure.columns");
    for (int c = 0; c < columns.size(); ++c)
        html += QStringLiteral("<th align=\"%1\">%2</th>").arg(c == 0 ? u"left" : u"right", escaped(columns[c]));
    html += QStringLiteral("</tr>");
    const QString percent = Texts::text("measure.percent");
    const QString degrees = Texts::text("measure.degrees");
    const QString millimetres = Texts::text("measure.millimetres");
    const QString missed = Texts::text("measure.missed");
    for (std::size_t r = 0; r < m.rays.size(); ++r) {
        const sim::RayMeasurement& ray = m.rays[r];
        html += QStringLiteral("<tr>") + cell(locale.toString(int(r) + 1), false)
                + cell(percent.arg(number(ray.momentumPercent, kPercentDecimals, locale)))
                + cell(degrees.arg(number(ray.angleDeg, kAngleDecimals, locale)))
                + cell(ray.screenMm ? millimetres.arg(number(*ray.screenMm, kMillimetreDecimals, locale)) : missed)
                + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");

    QStringList screen;
    screen << Texts::text("measure.screenRow").arg(locale.toString(m.screenRow));
    screen << (m.widthMm ? Texts::text("measure.width").arg(number(*m.widthMm, kMillimetreDecimals, locale))
                         : Texts::text("measure.noWidth"));
    html += QStringLiteral("<p style=\"margin-top:6px\">") + escaped(screen.join(u'\n')).replace(u'\n', QStringLiteral("<br>"))
            + QStringLiteral("</p>");

    const QString focus = m.focus ? Texts::text("measure.focus")
                                        .arg(number(m.focus->belowMagnetMm / 10.0, kFocusCmDecimals, locale),
                                             number(m.focus->widthMm, kMillimetreDecimals, locale))
                                  : Texts::text("measure.noFocus");
    html += QStringLiteral("<p style=\"margin-top:6px\"><b>") + escaped(focus) + QStringLiteral("</b></p></div>");
    return html;
}

} // namespace MeasurementText
