#include "LinkDialog.h"

#include "CoreText.h"
#include "SharedData.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace {

// Light modules around the code, as readers expect.
constexpr int kQuietZone = 4;
// The share of the screen's height the code takes: from the back row a phone needs it large.
constexpr double kScreenShare = 0.7;

} // namespace

QImage qrCodeImage(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Error correction M: survives a glare spot on a projected code, as the page's code does.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return {};
    const int side = code->width + 2 * kQuietZone;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each module says whether it is dark.
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + kQuietZone, y + kQuietZone, qRgb(0, 0, 0));
        }
    }
    return image;
}

LinkDialog::LinkDialog(const QString& title, const QString& link, bool copied, QWidget* parent)
    : QDialog(parent), code_(qrCodeImage(link)), picture_(new QLabel(this)), field_(new QLineEdit(link, this))
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    setFont(font);
    picture_->setAlignment(Qt::AlignCenter);
    // The code follows the label's size, never the other way round.
    picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture_->setAccessibleName(link);
    field_->setReadOnly(true);
    field_->setAccessibleName(windowTitle());
    auto* status = new QLabel(CoreText::qs(copied ? texts::link::copied : texts::link::notCopied), this);
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignCenter);
    auto* close = new QPushButton(CoreText::qs(texts::link::close), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_, 1);
    layout->addWidget(field_);
    layout->addWidget(status);
    layout->addWidget(close, 0, Qt::AlignCenter);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int side = int(screen->availableGeometry().height() * kScreenShare);
    picture_->setMinimumSize(side / 2, side / 2);
    resize(side + 40, side + 160);
    field_->selectAll();
    field_->setFocus();
    showCode();
}

QString LinkDialog::link() const
{
    return field_->text();
}

QImage LinkDialog::shownCode() const
{
    return picture_->pixmap().toImage();
}

void LinkDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    showCode();
}

void LinkDialog::showCode()
{
    if (code_.isNull())
        return;
    // Whole pixels a module: sharp edges a camera reads from afar.
    const int available = std::min(picture_->width(), picture_->height());
    const int scale = std::max(1, available / code_.width());
    picture_->setPixmap(QPixmap::fromImage(code_.scaled(code_.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}
