// The view in a link in the window: a link opens its view with one run over the view shown, bad
// parts and arguments that are no links change nothing, and every link of the table both editions
// run (tests/data/link-table.json) opens what the page opens; "Link teilen" copies the link of the
// view shown and shows its code, large and sharp.
#include "FormTestSupport.h"
#include "LinkDialog.h"
#include "Unit1.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScreen>

Q_DECLARE_METATYPE(sim::ViewSetting)

namespace {

sim::ViewSetting busyView()
{
    sim::ViewSetting view;
    view.positions = {4000, 150, 50};
    view.values = view.screen = view.grid = view.coloursByMomentum = view.timeMarks = true;
    view.screenRow = 300;
    return view;
}

// A view of the table, as the page writes it, over the view it changes.
sim::ViewSetting viewOf(const QJsonObject& parts, sim::ViewSetting view)
{
    view.positions = {parts.value("field").toInt(view.positions.field), parts.value("spread").toInt(view.positions.spread),
                      parts.value("divergence").toInt(view.positions.divergence)};
    view.values = parts.value("values").toBool(view.values);
    view.screen = parts.value("screen").toBool(view.screen);
    view.screenRow = parts.value("row").toInt(view.screenRow);
    view.grid = parts.value("grid").toBool(view.grid);
    view.coloursByMomentum = parts.value("colours").toBool(view.coloursByMomentum);
    view.timeMarks = parts.value("marks").toBool(view.timeMarks);
    return view;
}

QJsonObject linkTable()
{
    QFile file(QStringLiteral(BAHNWENDER_LINK_TABLE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no link table at %s", BAHNWENDER_LINK_TABLE);
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestViewLink : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensTheLinksView_data();
    void opensTheLinksView();
    void linkOpensTheViewItNames();
    void shareShowsACopiedLinkAndItsCode();
    void codeHasItsFinderPatterns();

private:
    std::unique_ptr<TForm1> form;
};

void TestViewLink::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->showView(busyView());
}

void TestViewLink::cleanup()
{
    form.reset();
}

void TestViewLink::opensTheLinksView_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<sim::ViewSetting>("shown");
    const QJsonObject table = linkTable();
    const sim::ViewSetting shownBefore = viewOf(table.value("shown").toObject(), {});
    QVERIFY(shownBefore == busyView());
    for (const QJsonValue& entry : table.value("cases").toArray()) {
        const QJsonObject c = entry.toObject();
        QString link;
        for (const QJsonValue& piece : c.value("link").toArray())
            link += piece.isString() ? piece.toString()
                                     : piece.toObject().value("repeat").toString().repeated(piece.toObject().value("times").toInt());
        const bool opened = c.value("read").isObject();
        QTest::newRow(qPrintable(c.value("name").toString()))
            << link << opened << (opened ? viewOf(c.value("read").toObject(), shownBefore) : shownBefore);
    }
}

void TestViewLink::opensTheLinksView()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    QFETCH(sim::ViewSetting, shown);
    QCOMPARE(form->openLink(link), opened);
    QVERIFY(form->currentView() == shown);
    // The rays are those of the sliders: the view was drawn, not only set.
    const QImage opening = form->areaPicture();
    control<QPushButton>(*form, "Button1")->click();
    QCOMPARE(opening, form->areaPicture());
}

void TestViewLink::linkOpensTheViewItNames()
{
    const QString link = form->viewLink();
    QVERIFY2(link.startsWith(QStringLiteral("bahnwender.html#field=4000&")), qPrintable(link));
    form->showView(sim::ViewSetting{});
    QVERIFY(form->openLink(link));
    QVERIFY(form->currentView() == busyView());
}

void TestViewLink::shareShowsACopiedLinkAndItsCode()
{
    control<QPushButton>(*form, "LinkButton")->click();
    auto* dialog = form->findChild<LinkDialog*>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->link(), form->viewLink());
    QCOMPARE(QGuiApplication::clipboard()->text(), form->viewLink());
    const QImage code = qrCodeImage(form->viewLink());
    const QImage shown = dialog->shownCode();
    // Whole pixels a module, and large: from the back of the room a phone needs it so.
    QCOMPARE(shown.width() % code.width(), 0);
    QCOMPARE(shown.convertToFormat(QImage::Format_Grayscale8),
             code.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    QVERIFY2(shown.height() >= form->screen()->availableGeometry().height() / 3, qPrintable(QString::number(shown.height())));
    dialog->close();
}

void TestViewLink::codeHasItsFinderPatterns()
{
    const QImage code = qrCodeImage(form->viewLink());
    QVERIFY(!code.isNull());
    const int quiet = 4;
    const int modules = code.width() - 2 * quiet;
    const auto dark = [&](int x, int y) { return qGray(code.pixel(x + quiet, y + quiet)) < 128; };
    // The quiet zone is light all round.
    for (int n = 0; n < code.width(); ++n) {
        QVERIFY(qGray(code.pixel(n, 0)) == 255 && qGray(code.pixel(0, n)) == 255);
        QVERIFY(qGray(code.pixel(n, code.height() - 1)) == 255 && qGray(code.pixel(code.width() - 1, n)) == 255);
    }
    // Three corners hold a finder: a dark ring, a light ring, a dark core of 3 × 3.
    for (const QPoint corner : {QPoint(0, 0), QPoint(modules - 7, 0), QPoint(0, modules - 7)}) {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                const int ring = std::min({x, y, 6 - x, 6 - y});
                QCOMPARE(dark(corner.x() + x, corner.y() + y), ring != 1);
            }
        }
    }
    // The fourth corner holds none.
    QVERIFY(!(dark(modules - 1, modules - 1) && dark(modules - 7, modules - 1) && dark(modules - 1, modules - 7)
              && !dark(modules - 2, modules - 2)));
    // A text beyond what a code holds gives no code rather than a broken one.
    QVERIFY(qrCodeImage(QString(8000, QLatin1Char('x'))).isNull());
}

QTEST_MAIN(TestViewLink)
#include "tst_view_link.moc"
