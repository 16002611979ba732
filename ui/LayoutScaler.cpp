#include "LayoutScaler.h"

#include "ScaledStyle.h"

#include <QFrame>
#include <QRegularExpression>

#include <cmath>

namespace {

int scaled(int value, qreal factor)
{
    return int(std::lround(value * factor));
}

// The edges are scaled rather than the size, so that widgets that meet at scale 1 still meet.
QRect scaled(const QRect& rect, qreal factor, QPoint offset)
{
    const int left = scaled(rect.left(), factor);
    const int top = scaled(rect.top(), factor);
    const int right = scaled(rect.left() + rect.width(), factor);
    const int bottom = scaled(rect.top() + rect.height(), factor);
    return QRect(left, top, right - left, bottom - top).translated(offset);
}

QSize scaledLimit(QSize limit, qreal factor)
{
    const auto one = [factor](int value) { return value >= QWIDGETSIZE_MAX ? value : scaled(value, factor); };
    return QSize(one(limit.width()), one(limit.height()));
}

// Lengths in a style sheet ("font: bold 13px ..."), rounded down so that a text never outgrows the
// box it had at scale 1.
QString scaledStyleSheet(const QString& sheet, qreal factor)
{
    static const QRegularExpression length(QStringLiteral("(\\d+(?:\\.\\d+)?)(px|pt)\\b"));
    QString result;
    qsizetype done = 0;
    for (auto it = length.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int size = std::max(1, int(std::floor(match.captured(1).toDouble() * factor)));
        result += sheet.mid(done, match.capturedStart() - done) + QString::number(size) + match.captured(2);
        done = match.capturedEnd();
    }
    return result + sheet.mid(done);
}

QFont scaledFont(QFont font, qreal factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * factor))));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// A widget that places itself in a scaled layout (the projector's strip) is left alone, with
// everything on it.
bool keepsItsOwnSize(const QWidget* widget, const QWidget* form)
{
    for (; widget && widget != form; widget = widget->parentWidget())
        if (widget->property(LayoutScaler::kKeepsItsSize).toBool())
            return true;
    return false;
}

} // namespace

LayoutScaler::LayoutScaler(QWidget* form)
    : form_(form)
{
}

// The scaled style goes with the scaler, so no widget may keep it.
LayoutScaler::~LayoutScaler()
{
    if (!style_)
        return;
    for (const Original& original : originals_)
        if (original.widget)
            original.widget->setStyle(nullptr);
}

std::vector<QWidget*> LayoutScaler::widgetsOfForm() const
{
    // Dialogs the form opens are windows of their own and keep their size.
    std::vector<QWidget*> widgets{form_};
    for (QWidget* widget : form_->findChildren<QWidget*>())
        if (widget->window() == form_ && !keepsItsOwnSize(widget, form_))
            widgets.push_back(widget);
    return widgets;
}

void LayoutScaler::remember()
{
    originals_.clear();
    for (QWidget* widget : widgetsOfForm()) {
        Original original;
        original.widget = widget;
        original.geometry = widget->geometry();
        original.minimumSize = widget->minimumSize();
        original.maximumSize = widget->maximumSize();
        original.styleSheet = widget->styleSheet();
        original.font = widget->font();
        original.ownFont = widget->testAttribute(Qt::WA_SetFont);
        original.sizedToContent = widget->size() == widget->sizeHint();
        original.coversParent = widget != form_ && widget->geometry() == widget->parentWidget()->rect();
        if (const auto* frame = qobject_cast<QFrame*>(widget)) {
            original.lineWidth = frame->lineWidth();
            original.midLineWidth = frame->midLineWidth();
        }
        originals_.push_back(original);
    }
}

QSize LayoutScaler::layoutSize() const
{
    // The controls' extent at scale 1, which is where they stand unless the layout is scaled now.
    QRect extent;
    if (originals_.empty() || factor_ == 1.0) {
        for (const QWidget* child : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && !keepsItsOwnSize(child, form_))
                extent |= child->geometry();
    } else {
        for (const Original& original : originals_)
            if (original.widget && original.widget->parentWidget() == form_)
                extent |= original.geometry;
    }
    return QSize(extent.right() + 1 + extent.left(), extent.bottom() + 1 + extent.top());
}

qreal LayoutScaler::factorToFill(QSize size) const
{
    const QSize layout = layoutSize();
    return std::min(qreal(size.width()) / layout.width(), qreal(size.height()) / layout.height());
}

void LayoutScaler::fill(QSize size)
{
    const QSize layout = layoutSize();
    const qreal factor = factorToFill(size);
    const QPoint offset((size.width() - scaled(layout.width(), factor)) / 2,
                        (size.height() - scaled(layout.height(), factor)) / 2);
    apply(factor, offset);
}

void LayoutScaler::apply(qreal factor, QPoint offset)
{
    if (factor == factor_ && factor == 1.0)
        return;
    if (factor_ == 1.0)
        remember();
    const bool normal = factor == 1.0;
    // The widgets let go of the old style as they take the new one; it goes only after that.
    std::unique_ptr<ScaledStyle> oldStyle = std::move(style_);
    if (!normal)
        style_ = std::make_unique<ScaledStyle>(factor);
    // Styles, style sheets and fonts first, parents before children, so that the sizes of the
    // contents are known when the geometry is set.
    for (const Original& original : originals_) {
        QWidget* widget = original.widget;
        if (!widget)
            continue;
        widget->setStyle(style_.get());
        widget->setStyleSheet(normal ? original.styleSheet : scaledStyleSheet(original.styleSheet, factor));
        if (original.ownFont)
            widget->setFont(normal ? original.font : scaledFont(original.font, factor));
        if (auto* frame = qobject_cast<QFrame*>(widget)) {
            frame->setLineWidth(scaled(original.lineWidth, factor));
            frame->setMidLineWidth(scaled(original.midLineWidth, factor));
        }
    }
    for (const Original& original : originals_) {
        QWidget* widget = original.widget;
        if (!widget || widget == form_)
            continue;
        widget->setMinimumSize(normal ? original.minimumSize : scaledLimit(original.minimumSize, factor));
        widget->setMaximumSize(normal ? original.maximumSize : scaledLimit(original.maximumSize, factor));
        const QPoint shift = widget->parentWidget() == form_ ? offset : QPoint();
        // A layer over the whole of its parent stays exactly over it; parents come first.
        if (normal)
            widget->setGeometry(original.geometry);
        else if (original.coversParent)
            widget->setGeometry(widget->parentWidget()->rect());
        else
            widget->setGeometry(scaled(original.geometry, factor, shift));
        if (original.sizedToContent)
            widget->adjustSize();
    }
    factor_ = factor;
}
