#pragma once

#include <QProxyStyle>

/// The application's style with every size it measures in pixels multiplied by one factor: the
/// thumbs and arrows of the scroll bars, the boxes of check boxes, frames and margins. With it the
/// controls of an enlarged layout look like the normal ones, only larger.
class ScaledStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit ScaledStyle(qreal factor);

    qreal factor() const { return factor_; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    qreal factor_;
};
