/*
 * Checks the identity that applyDesktopIdentity gives a Qt application: its window icon at six
 * sizes and its desktop file name. The fixture creates the application and applies the identity
 * before a suite's first test, and the tests then read the result through QGuiApplication's static
 * functions. Icon pictures are judged by counting pixels of certain colours, not against a stored
 * picture.
 */
#include "DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// One application per suite, with the identity applied as the window program does.
class DesktopIdentityTest : public testing::Test {
protected:
    // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are static
    // and not locals.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "identity_tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
        applyDesktopIdentity();
    }
    // Only one application may exist at a time, and the derived icon suite creates its own in the
    // same pointer.
    static void TearDownTestSuite() { app.reset(); }

    static inline std::unique_ptr<QGuiApplication> app;
};

/// What the picture of the icon shows, counted over its pixels.
struct IconContent {
    int blueRayPixels = 0;
    int greyMagnetPixels = 0;
    int transparentPixels = 0;
};

IconContent contentOf(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    IconContent content;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The classes exclude each other, and pixels with alpha from 1 to 200 count in none,
            // so blended edges cannot pass for rays or magnet.
            if (c.alpha() == 0)
                ++content.transparentPixels;
            else if (c.alpha() > 200 && c.blue() > 180 && c.red() < 100 && c.green() < 100)
                ++content.blueRayPixels;
            else if (c.alpha() > 200 && qAbs(c.red() - c.blue()) < 8 && c.red() > 150 && c.red() < 200)
                ++content.greyMagnetPixels;
        }
    }
    return content;
}

/// The icon at each size rendered from the SVG.
class IconSizeTest : public DesktopIdentityTest, public testing::WithParamInterface<int> {};

} // namespace

TEST_P(IconSizeTest, WindowIconHasTheRenderedSizeAndShowsMagnetAndRays)
{
    const int size = GetParam();
    const QIcon icon = QGuiApplication::windowIcon();
    // This comes first because pixmap() may scale a larger picture down, which would hide a
    // missing size.
    ASSERT_TRUE(icon.availableSizes().contains(QSize(size, size))) << "no " << size << " px picture";

    const QImage picture = icon.pixmap(QSize(size, size), 1.0).toImage();
    ASSERT_EQ(picture.size(), QSize(size, size));
    const IconContent content = contentOf(picture);
    EXPECT_GT(content.blueRayPixels, 0);
    EXPECT_GT(content.greyMagnetPixels, 0);
    EXPECT_GT(content.transparentPixels, 0) << "the rounded corners lost their transparency";
}

INSTANTIATE_TEST_SUITE_P(RenderedSizes, IconSizeTest, testing::Values(16, 32, 48, 64, 128, 256));

TEST_F(DesktopIdentityTest, DesktopFileNameNamesAReverseDnsLauncherEntry)
{
    const QString id = QGuiApplication::desktopFileName();
    EXPECT_GE(id.count(QLatin1Char('.')), 2) << qPrintable(id);
    EXPECT_FALSE(id.endsWith(QLatin1String(".desktop"))) << "Qt wants the id without the suffix";
}
