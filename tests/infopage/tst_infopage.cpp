// The info page: its layout, its German text, and drawings that really come from the tracer.
#include "InfoDrawing.h"
#include "InfoPage.h"
#include "InfoPageLayout.h"
#include "InfoFigures.h"

#include "ImageFieldMap.h"
#include "RayRecorder.h"
#include "RayTracer.h"
#include "TracedArea.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRegion>
#include <QTest>
#include <QTextDocument>

#include <memory>
#include <optional>
#include <utility>

using namespace InfoPageLayout;

Q_DECLARE_METATYPE(sim::SliderPositions)

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kRay = 0xFF0000FFu;

QImage renderPage(InfoPage& page, qreal scale)
{
    QImage picture(page.size() * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::black); // so that a page that leaves its ground unpainted shows it
    page.render(&picture);
    return picture;
}

// The last row of the drawing window that shows part of the magnet in the built-in field map.
int magnetBottomInDrawing()
{
    const QImage area = builtInFieldMapImage().copy(kInfoDrawingArea);
    for (int y = area.height() - 1; y >= 0; --y)
        for (int x = 0; x < area.width(); ++x)
            if (qGray(area.pixel(x, y)) < 250)
                return y;
    return -1;
}

int inkPixels(const QImage& picture, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += picture.pixel(x, y) != kWhite;
    return count;
}

// Separate runs of ray pixels in a row, that is how many rays cross it apart from each other.
int rayRuns(const QImage& drawing, int y)
{
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < drawing.width(); ++x) {
        const bool ray = drawing.pixel(x, y) == kRay;
        runs += ray && !inRun;
        inRun = ray;
    }
    return runs;
}

constexpr bool isGround(QRgb pixel)
{
    return qRed(pixel) >= 254 && qGreen(pixel) >= 254 && qBlue(pixel) >= 254;
}

// The leftmost and rightmost ray pixel in row y of a drawing.
std::optional<std::pair<int, int>> rayExtent(const QImage& drawing, int y)
{
    std::optional<std::pair<int, int>> extent;
    for (int x = 0; x < drawing.width(); ++x)
        if (drawing.pixel(x, y) == kRay)
            extent = extent ? std::pair{extent->first, x} : std::pair{x, x};
    return extent;
}

// The row below the magnet where the ray pixels lie closest together, the first on a tie; -1 if none.
int narrowestRayRow(const QImage& drawing)
{
    int firstBelowMagnet = 0;
    for (int y = drawing.height() - 1; y >= 0 && firstBelowMagnet == 0; --y)
        for (int x = 0; x < drawing.width(); ++x)
            if (drawing.pixel(x, y) != kRay && !isGround(drawing.pixel(x, y))) {
                firstBelowMagnet = y + 1;
                break;
            }
    int best = -1;
    int bestWidth = 0;
    for (int y = firstBelowMagnet; y < drawing.height(); ++y)
        if (const auto extent = rayExtent(drawing, y); extent && (best < 0 || extent->second - extent->first < bestWidth)) {
            best = y;
            bestWidth = extent->second - extent->first;
        }
    return best;
}

QString allText(const InfoPage& page)
{
    return CoreText::qs(texts::info::title) + u'\n' + page.bodyText().toPlainText() + u'\n' + page.caption(0).toPlainText()
           + u'\n' + page.caption(1).toPlainText();
}

} // namespace

class TestInfoPage : public QObject
{
    Q_OBJECT

private slots:
    void paintsOnlyInsideItsLayoutOnWhite();
    void textFitsItsColumn_data();
    void textFitsItsColumn();
    void textMakesTheKeyStatements_data();
    void textMakesTheKeyStatements();
    void bodyIsFourParagraphsOfGerman();
    void footSectionsFitUnderTheirRule_data();
    void footSectionsFitUnderTheirRule();
    void footSectionsGiveTheNumbers_data();
    void footSectionsGiveTheNumbers();
    void drawingsComeFromTheTracer_data();
    void drawingsComeFromTheTracer();
    void equalSpeedsMeetInAFocusBelowTheMagnet();
    void spreadOfSpeedsFansOutBelowTheMagnet();
    void slowRaysEndOnTheLeftOfTheFan();
    void marksStandWhereTheDrawingsShowThem();
    void staysSharpAtDevicePixelRatio2();

private:
    InfoPage page_;
};

// White ground everywhere outside the title, the rule, the columns, the framed drawings and the
// words under the fan; and something painted in each of those places.
void TestInfoPage::paintsOnlyInsideItsLayoutOnWhite()
{
    QCOMPARE(page_.size(), kPageSize);
    QCOMPARE(page_.minimumSize(), kPageSize);
    QCOMPARE(page_.maximumSize(), kPageSize);

    const QImage picture = renderPage(page_, 1);
    const QRect rule(kTitleRect.left(), kRuleY, kTitleRect.width(), 1);
    const QRect relativityUnderItsRule(kRelativityRect.left(), kFootRuleY, kRelativityRect.width(),
                                       kRelativityRect.bottom() + 1 - kFootRuleY);
    QRegion painted = QRegion(kTitleRect) + rule + kBodyRect + labelStrip(1) + relativityUnderItsRule;
    for (int figure = 0; figure < kFigureCount; ++figure)
        painted += QRegion(captionRect(figure)) + drawingRect(figure).adjusted(-1, -1, 1, 1);

    int strayPixels = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            strayPixels += !painted.contains(QPoint(x, y)) && picture.pixel(x, y) != kWhite;
    QCOMPARE(strayPixels, 0);

    QVERIFY(inkPixels(picture, kTitleRect) > 500);
    QCOMPARE(inkPixels(picture, rule), rule.width());
    QVERIFY(inkPixels(picture, kBodyRect) > 10000);
    QVERIFY(inkPixels(picture, labelStrip(1)) > 50);
    QVERIFY(inkPixels(picture, kRelativityRect) > 2000);
    for (int figure = 0; figure < kFigureCount; ++figure)
        QVERIFY(inkPixels(picture, captionRect(figure)) > 500);
}

void TestInfoPage::textFitsItsColumn_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("block"); // -1 the body, 0 and 1 the captions
    for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}) {
        QTest::addRow("body, %s", qPrintable(family)) << family << -1;
        QTest::addRow("caption 0, %s", qPrintable(family)) << family << 0;
        QTest::addRow("caption 1, %s", qPrintable(family)) << family << 1;
    }
}

// With either font the setup installs, the text wraps inside its column and ends above its
// bottom, and the title fits on its line.
void TestInfoPage::textFitsItsColumn()
{
    QFETCH(QString, family);
    QFETCH(int, block);
    if (!QFontDatabase::hasFamily(family))
        QSKIP("font not installed");

    const QTextDocument& original = block < 0 ? page_.bodyText() : page_.caption(block);
    const QRect column = block < 0 ? kBodyRect : captionRect(block);
    const std::unique_ptr<QTextDocument> document(original.clone());
    QFont font = original.defaultFont();
    font.setFamilies({family});
    document->setDefaultFont(font);
    document->setDocumentMargin(original.documentMargin());
    document->setTextWidth(column.width());
    QCOMPARE(QFontInfo(font).family(), family);

    QVERIFY2(document->idealWidth() <= column.width(), qPrintable(QString::number(document->idealWidth())));
    QVERIFY2(document->size().height() <= column.height(),
             qPrintable(QStringLiteral("%1 > %2").arg(document->size().height()).arg(column.height())));

    QFont titleFont = pageFont(info::titlePixelSize, true);
    titleFont.setFamilies({family});
    const QRect title = QFontMetrics(titleFont).boundingRect(CoreText::qs(texts::info::title));
    QVERIFY(title.width() <= kTitleRect.width());
    QVERIFY(title.height() <= kTitleRect.height());
}

void TestInfoPage::textMakesTheKeyStatements_data()
{
    QTest::addColumn<QString>("phrase");
    const char* const phrases[] = {"90°", "Linearbeschleuniger", "Sektormagnet", "Polschuhe", "homogenes Magnetfeld",
                                   "senkrecht zur Bildebene", "Spulen", "monoenergetisch", "divergent",
                                   "Fokus", "fokussiert", "aufgefächert", "achromatisch", "Energie"};
    for (const char* phrase : phrases)
        QTest::newRow(phrase) << QString::fromUtf8(phrase);
}

// The German text says what the page is for.
void TestInfoPage::textMakesTheKeyStatements()
{
    QFETCH(QString, phrase);
    QVERIFY2(allText(page_).contains(phrase, Qt::CaseInsensitive), qPrintable(phrase));
}

// Four paragraphs; umlauts and ß arrive as characters, not as mangled bytes.
void TestInfoPage::bodyIsFourParagraphsOfGerman()
{
    QCOMPARE(page_.bodyText().blockCount(), 4);
    const QString text = page_.bodyText().toPlainText();
    for (const char16_t letter : {u'ä', u'ö', u'ü', u'ß'})
        QVERIFY(text.contains(QChar(letter)));
    QVERIFY(!allText(page_).contains(QChar(u'Ã')));
}

void TestInfoPage::footSectionsFitUnderTheirRule_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("DejaVu Sans") << QStringLiteral("DejaVu Sans");
    QTest::newRow("Liberation Sans") << QStringLiteral("Liberation Sans");
}

// With either font, the paragraphs end above the rule, the words under the drawings too, and the
// section on the model and the paragraph on momentum and speed fit between the rule and the
// page's foot.
void TestInfoPage::footSectionsFitUnderTheirRule()
{
    QFETCH(QString, family);
    if (!QFontDatabase::hasFamily(family))
        QSKIP("font not installed");

    const auto laidOut = [&](const QTextDocument& original, int width) {
        std::unique_ptr<QTextDocument> document(original.clone());
        QFont font = original.defaultFont();
        font.setFamilies({family});
        document->setDefaultFont(font);
        document->setDocumentMargin(original.documentMargin());
        document->setTextWidth(width);
        return document;
    };
    const auto body = laidOut(page_.bodyText(), kBodyRect.width());
    QVERIFY(kBodyRect.contains(kModelRect));
    QVERIFY2(kBodyRect.top() + body->size().height() <= kParagraphsBottom,
             qPrintable(QString::number(kBodyRect.top() + body->size().height())));
    for (int figure = 0; figure < kFigureCount; ++figure)
        QVERIFY(labelStrip(figure).bottom() < kFootRuleY);

    const QImage picture = renderPage(page_, 1);
    const std::pair<const QTextDocument*, QRect> sections[] = {{&page_.modelText(), kModelRect},
                                                                {&page_.relativityText(), kRelativityRect}};
    for (const auto& [text, area] : sections) {
        const auto section = laidOut(*text, area.width());
        QVERIFY(kFootRuleY < area.top() && area.bottom() < kPageSize.height());
        QVERIFY(section->idealWidth() <= area.width());
        QVERIFY2(section->size().height() <= area.height(), qPrintable(QString::number(section->size().height())));
        // Drawn where the layout says: ink in the section, the rule over its width, white between.
        QVERIFY(inkPixels(picture, area) > 2000);
        QCOMPARE(inkPixels(picture, QRect(area.left(), kFootRuleY, area.width(), 1)), area.width());
        QCOMPARE(inkPixels(picture, QRect(area.left(), kFootRuleY + 1, area.width(), area.top() - kFootRuleY - 1)), 0);
    }
}

void TestInfoPage::footSectionsGiveTheNumbers_data()
{
    QTest::addColumn<int>("section"); // 0 the model in numbers, 1 momentum and speed
    QTest::addColumn<QString>("phrase");
    const QLocale locale;
    QTest::newRow("scale") << 0 << QStringLiteral("Ein Bildpunkt ist 1\u202fmm");
    QTest::newRow("energy") << 0 << QStringLiteral("6\u202fMeV");
    QTest::newRow("momentum") << 0 << QStringLiteral("p₀ = %1\u202fMeV/").arg(locale.toString(6.49, 'f', 2));
    QTest::newRow("radius law") << 0 << QStringLiteral("r = p/(eB)");
    QTest::newRow("example field") << 0 << QStringLiteral("bei 145\u202fmT");
    QTest::newRow("example radius") << 0 << QStringLiteral("r = %1\u202fcm").arg(locale.toString(14.9, 'f', 1));
    QTest::newRow("sorting") << 0 << QStringLiteral("sortiert der Magnet nach dem Impuls");
    QTest::newRow("momentum, not speed") << 1 << QStringLiteral("Impuls, nicht Geschwindigkeit.");
    QTest::newRow("kinetic energy") << 1 << QStringLiteral("Elektronen von 6\u202fMeV");
    QTest::newRow("speed of the middle ray") << 1 << QStringLiteral("β ≈ %1").arg(locale.toString(0.997, 'f', 3));
    QTest::newRow("outermost rays") << 1 << QStringLiteral("20\u202f% mehr oder weniger Impuls");
    QTest::newRow("their speeds") << 1 << QStringLiteral("weniger als %1\u202f%").arg(locale.toString(0.2, 'f', 1));
    QTest::newRow("marks") << 1 << QStringLiteral("Zeitmarken (alle %1\u202fns)").arg(locale.toString(0.1, 'f', 1));
}

// The section on the model says what one pixel is, which electrons fly, r = p/(eB) with the
// field of the drawings as example, and that the magnet sorts by momentum. The paragraph on
// momentum and speed says how fast 6 MeV electrons are, how little the outermost rays differ in
// speed, and the time marks' interval.
void TestInfoPage::footSectionsGiveTheNumbers()
{
    QFETCH(int, section);
    QFETCH(QString, phrase);
    // In running text a narrow no-break space keeps each number with its unit; the spaces around
    // "=" and "≈" do not break either.
    const QTextDocument& text = section == 0 ? page_.modelText() : page_.relativityText();
    const QString plain = text.toPlainText().remove(QChar(0x2060)).replace(QChar(0xa0), u' ');
    QVERIFY2(plain.contains(phrase), qPrintable(plain));
}

void TestInfoPage::drawingsComeFromTheTracer_data()
{
    QTest::addColumn<int>("figure");
    QTest::addColumn<sim::SliderPositions>("positions");
    QTest::newRow("focus") << 0 << sim::InfoFocusPositions();
    QTest::newRow("fan") << 1 << sim::InfoFanPositions();
}

// Each drawing is the tracer's simulation area cut to the page's window, and the page shows it
// pixel for pixel: every ray pixel, and all but the few under the words written over it.
void TestInfoPage::drawingsComeFromTheTracer()
{
    QFETCH(int, figure);
    QFETCH(sim::SliderPositions, positions);

    const QImage expected = tracedArea(positions).copy(kInfoDrawingArea);
    QCOMPARE(infoDrawing(positions).image, expected);
    QCOMPARE(page_.drawing(figure), expected);

    const QImage shown = renderPage(page_, 1).copy(drawingRect(figure));
    int rayPixels = 0;
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const bool isRay = expected.pixel(x, y) == kRay;
            rayPixels += isRay;
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                QVERIFY2(!isRay, qPrintable(QStringLiteral("ray pixel %1,%2 not shown").arg(x).arg(y)));
                ++differing;
            }
        }
    }
    QVERIFY(rayPixels > 1000);
    QVERIFY(differing < expected.width() * expected.height() / 100);
}

// The five rays of equal speed cross below the magnet, then part again.
void TestInfoPage::equalSpeedsMeetInAFocusBelowTheMagnet()
{
    const QImage drawing = page_.drawing(0);
    const int focusRow = narrowestRayRow(drawing);
    const int magnetBottom = magnetBottomInDrawing();
    QVERIFY(magnetBottom > 0);
    QVERIFY(focusRow > magnetBottom + 20);
    QVERIFY(focusRow < drawing.height() - 40); // room below to show them part again

    const auto atFocus = rayExtent(drawing, focusRow);
    const auto atExit = rayExtent(drawing, magnetBottom + 1);
    const auto atBottom = rayExtent(drawing, drawing.height() - 1);
    QVERIFY(atFocus && atExit && atBottom);
    QVERIFY(atFocus->second - atFocus->first <= 3);
    QVERIFY(atExit->second - atExit->first >= 15);
    QVERIFY(atBottom->second - atBottom->first >= 15);
    QCOMPARE(rayRuns(drawing, magnetBottom + 1), 5);
    QCOMPARE(rayRuns(drawing, drawing.height() - 1), 5);
}

// The thin beam enters as one line and leaves the magnet as five rays that spread ever wider.
void TestInfoPage::spreadOfSpeedsFansOutBelowTheMagnet()
{
    const QImage drawing = page_.drawing(1);
    int enteringRows = 0;
    for (int y = 0; y < drawing.height(); ++y)
        enteringRows += drawing.pixel(0, y) == kRay;
    QCOMPARE(enteringRows, 1);

    const int bottom = drawing.height() - 1;
    QCOMPARE(rayRuns(drawing, bottom), 5);
    const auto atExit = rayExtent(drawing, magnetBottomInDrawing() + 1);
    const auto atBottom = rayExtent(drawing, bottom);
    QVERIFY(atExit && atBottom);
    const int exitWidth = atExit->second - atExit->first;
    const int bottomWidth = atBottom->second - atBottom->first;
    QVERIFY2(bottomWidth >= drawing.width() / 3 && bottomWidth > exitWidth + 30,
             qPrintable(QStringLiteral("%1 at the exit, %2 at the bottom").arg(exitWidth).arg(bottomWidth)));
}

// The page names the fan's left end "langsam" and its right end "schnell": the slowest ray (1)
// must end on the left of the fastest (5).
void TestInfoPage::slowRaysEndOnTheLeftOfTheFan()
{
    const QImage picture = builtInFieldMapImage();
    const sim::PixelFieldMap map = fieldMapFromImage(picture);
    sim::RayRecorder recorder;
    sim::TraceQuantities quantities;
    sim::TraceRays(sim::InfoFanPositions(), recorder, map, quantities);
    QCOMPARE(int(recorder.rays().size()), sim::kRayCount);
    const auto crossing = [&](const sim::RecordedRay& ray) {
        for (const auto& point : ray.points)
            if (point.y >= kInfoDrawingArea.bottom())
                return point.x;
        return -1;
    };
    const int slow = crossing(recorder.rays().front());
    const int fast = crossing(recorder.rays().back());
    QVERIFY(slow > 0 && fast > 0);
    QVERIFY(slow < fast);
}

// The core finds the focus and the fan's ends from the rays' points; the drawing's pixels must
// agree: "Fokus" points at the narrowest row of ray pixels below the magnet, and the words of the
// fan stand under its outermost ray pixels.
void TestInfoPage::marksStandWhereTheDrawingsShowThem()
{
    const QImage focusDrawing = page_.drawing(0);
    const int focusRow = narrowestRayRow(focusDrawing);
    const auto atFocus = rayExtent(focusDrawing, focusRow);
    QVERIFY(page_.focusPoint() && atFocus);
    QCOMPARE(page_.focusPoint()->y, focusRow);
    QCOMPARE(page_.focusPoint()->x, (atFocus->first + atFocus->second) / 2);
    const QImage fanDrawing = page_.drawing(1);
    QCOMPARE(page_.fanEnds(), rayExtent(fanDrawing, fanDrawing.height() - 1));

    // Without field the rays fly straight through the magnet and never reach the rows below it.
    const InfoDrawing straight = infoDrawing(sim::SliderPositions{});
    QCOMPARE(narrowestRayRow(straight.image), -1);
    QVERIFY(!sim::InfoFocusPoint(straight.rays, fieldMapFromImage(builtInFieldMapImage())));
}

// At twice the pixel density the text is drawn anew, not blown up, while the drawings are
// doubled pixel for pixel without blurring.
void TestInfoPage::staysSharpAtDevicePixelRatio2()
{
    const QImage single = renderPage(page_, 1);
    const QImage doubled = renderPage(page_, 2);
    QCOMPARE(doubled.size(), kPageSize * 2);
    QCOMPARE(doubled.devicePixelRatio(), 2.0);
    QCOMPARE(doubled.pixel(0, 0), kWhite);
    QCOMPARE(doubled.pixel(doubled.width() - 1, doubled.height() - 1), kWhite);

    QImage blownUp = single.scaled(single.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    blownUp.setDevicePixelRatio(2);
    const QRect body(kBodyRect.topLeft() * 2, kBodyRect.size() * 2);
    int ink = 0;
    int differing = 0;
    for (int y = body.top(); y <= body.bottom(); ++y) {
        for (int x = body.left(); x <= body.right(); ++x) {
            const bool inked = doubled.pixel(x, y) != kWhite || blownUp.pixel(x, y) != kWhite;
            ink += inked;
            differing += inked && doubled.pixel(x, y) != blownUp.pixel(x, y);
        }
    }
    QVERIFY(ink > 0);
    QVERIFY2(differing > ink / 4, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(ink)));

    const QRect fan = drawingRect(1);
    QCOMPARE(doubled.copy(QRect(fan.topLeft() * 2, fan.size() * 2)),
             blownUp.copy(QRect(fan.topLeft() * 2, fan.size() * 2)));
}

QTEST_MAIN(TestInfoPage)
#include "tst_infopage.moc"
