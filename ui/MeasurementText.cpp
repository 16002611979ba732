#include "MeasurementText.h"

#include "CoreText.h"

#include <QStringList>

using CoreText::qs;

namespace {

// Lines of plain text, but for the one at richLine, which is rich text already.
template <typename Lines>
QString paragraph(const Lines& lines, const char* style, std::size_t richLine = std::size_t(-1))
{
    QStringList escaped;
    for (std::size_t n = 0; n < lines.size(); ++n)
        escaped << (n == richLine ? qs(lines[n]) : qs(lines[n]).toHtmlEscaped());
    return QStringLiteral("<p style=\"%1\">%2</p>").arg(QLatin1String(style), escaped.join(QStringLiteral("<br>")));
}

// Six columns and a line a row: room between the columns, none above and below.
QString cell(const char* tag, const std::string& text, bool right)
{
    return QStringLiteral("<%1 align=\"%2\" style=\"padding-left:2px\">%3</%1>")
        .arg(QLatin1String(tag), right ? QStringLiteral("right") : QStringLiteral("left"), qs(text).toHtmlEscaped());
}

} // namespace

QString measurementHtml(const sim::MeasurementTexts& texts)
{
    // Kept as written, so the narrow spaces between numbers and units stay narrow.
    QString html = QStringLiteral("<div style=\"white-space:pre-wrap\">") + paragraph(texts.beam, "margin:0", sim::kRichBeamLine);
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"margin-top:6px\"><tr>");
    for (std::size_t c = 0; c < texts.columns.size(); ++c)
        html += cell("th", texts.columns[c], c > 0);
    html += QStringLiteral("</tr>");
    for (const auto& row : texts.rays) {
        html += QStringLiteral("<tr>");
        for (std::size_t c = 0; c < row.size(); ++c)
            html += cell("td", row[c], c > 0);
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>") + paragraph(texts.screen, "margin-top:6px");
    html += QStringLiteral("<p style=\"margin-top:6px\"><b>") + qs(texts.focus).toHtmlEscaped()
            + QStringLiteral("</b></p></div>");
    return html;
}
