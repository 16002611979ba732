// The view in a link in the window: a link opens its view with one run over the view shown, bad
// parts and arguments that are no links change nothing; "Link teilen" copies the link of the view
// shown and shows its code, large and sharp.
#include "FormTestSupport.h"
#include "LinkDialog.h"
#include "Unit1.h"

#include <QClipboard>
#include <QGuiApplication>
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
    const sim::ViewSetting busy = busyView();
    sim::ViewSetting old = busy;
    old.positions = {2013, 300, 100};
    sim::ViewSetting plain;
    plain.positions = {2013, 0, 100};
    plain.screenRow = busy.screenRow; // "screen=off" leaves the screen where it stands
    sim::ViewSetting screenOnly = busy;
    screenOnly.grid = false;
    screenOnly.screenRow = 420;
    QTest::newRow("an old link of the page") << "https://schule.example/bahnwender.html#field=2013&spread=300&divergence=100" << true << old;
    QTest::newRow("a whole view")
        << "bahnwender.html#field=2013&spread=0&divergence=100&values=off&screen=off&grid=off&colours=off&marks=off" << true << plain;
    QTest::newRow("a fragment alone, a bad part among good ones") << "#screen=420&grid=off&field=-3" << true << screenOnly;
    QTest::newRow("an option of the program") << "--fullscreen" << false << busy;
    QTest::newRow("a file name") << "bahnwender.html" << false << busy;
    QTest::newRow("nothing good after '#'") << "x#field=99999&grid=yes" << false << busy;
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
