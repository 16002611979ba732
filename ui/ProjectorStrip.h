#pragma once

#include <QStringList>
#include <QWidget>

#include <array>
#include <string>

/// The strip along the bottom of the screen in projector mode: the three key values (B, r, and the
/// focus or the beam's width) large enough to be read from the back of the room. It places itself
/// at the form's bottom edge over the whole width, its height and the size of its text a share of
/// the form's height (data/look.json); the enlarged layout takes the rest.
class ProjectorStrip : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectorStrip(QWidget* form);

    /// The strip's height on a screen this high.
    static int heightFor(int screenHeight);
    /// Its text's pixel size on a screen this high.
    static int textPixelSize(int screenHeight);

    /// Shows the three values, as the core writes them.
    void setTexts(const std::array<std::string, 3>& texts);
    const QStringList& texts() const { return texts_; }

    /// Takes its place along the bottom of the form, which is `formSize` large.
    void place(QSize formSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList texts_;
};
