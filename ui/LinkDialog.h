#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;

/// The QR code of a text, one pixel a module, with the light margin readers need; a null image
/// when the text is too long for a code.
QImage qrCodeImage(const QString& text);

/// "Link teilen": the link of the view shown, ready to copy, with its QR code as large as the
/// screen allows, so that it can be scanned from the back of the room on a projector.
class LinkDialog : public QDialog
{
    Q_OBJECT

public:
    LinkDialog(const QString& title, const QString& link, bool copied, QWidget* parent = nullptr);

    QString link() const;
    /// The code as shown, scaled without smoothing.
    QImage shownCode() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCode();

    QImage code_;
    QLabel* picture_;
    QLineEdit* field_;
};
