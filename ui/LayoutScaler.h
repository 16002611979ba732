#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class ScaledStyle;

/// Enlarges a form's whole layout by one factor: the position and size of every widget below the
/// form, its size limits, the sizes in its style sheet, its own font, its frame and the pixel sizes
/// of its style (scroll-bar thumbs, check boxes). It works on whatever widgets the form holds, so
/// controls added to the form later scale with the rest.
///
/// The values at factor 1 are remembered each time the layout leaves factor 1, and factor 1 puts
/// them back exactly. A widget that was sized to its content (a label that fits its text) is sized
/// to its content again, so a text changed in between still fits. A widget that covers the whole
/// of its parent (a layer over a picture) covers it exactly at every factor.
class LayoutScaler
{
public:
    /// A widget whose property of this name is true keeps the size and place it gives itself, and
    /// so does everything on it.
    static constexpr const char* kKeepsItsSize = "keepsItsSize";

    explicit LayoutScaler(QWidget* form);
    ~LayoutScaler();
    LayoutScaler(const LayoutScaler&) = delete;
    LayoutScaler& operator=(const LayoutScaler&) = delete;

    /// The layout's extent at factor 1: from the form's corner to the far edges of its controls,
    /// plus the margin that the controls keep from the corner.
    QSize layoutSize() const;

    /// The largest factor at which the layout fits into the size.
    qreal factorToFill(QSize size) const;

    /// Lays the form out at the largest factor that fits into the size, in the middle of it.
    void fill(QSize size);
    /// Lays the form out at the factor, shifted by the offset; factor 1 restores the layout as it
    /// was, at the form's corner.
    void apply(qreal factor, QPoint offset = {});
    /// The layout at factor 1 again, exactly as it was.
    void restore() { apply(1.0); }

    qreal factor() const { return factor_; }

private:
    struct Original
    {
        QPointer<QWidget> widget;
        QRect geometry;
        QSize minimumSize;
        QSize maximumSize;
        QString styleSheet;
        QFont font;
        bool ownFont = false;
        bool sizedToContent = false;
        bool coversParent = false;
        int lineWidth = 0;
        int midLineWidth = 0;
    };

    void remember();
    std::vector<QWidget*> widgetsOfForm() const;

    QWidget* form_; // not owned
    std::vector<Original> originals_;
    std::unique_ptr<ScaledStyle> style_;
    qreal factor_ = 1.0;
};
