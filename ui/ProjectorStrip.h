#pragma once

#include "SceneWidget.h"

#include <QStringList>

#include <string>
#include <vector>

/// The strip along the bottom of the screen in projector mode: the key values (B, r, and the
/// focus or the beam's width) large enough to be read from the back of the room, as the core
/// composes them (sim::ComposeProjectorStrip). It places itself at the form's bottom edge over the
/// whole width, its height a share of the form's height (data/look.json); the enlarged layout
/// takes the rest.
class ProjectorStrip : public SceneWidget
{
    Q_OBJECT

public:
    explicit ProjectorStrip(QWidget* form);

    /// Shows the three values, as the core writes them.
    void setTexts(const std::vector<std::string>& texts);
    const QStringList& texts() const { return texts_; }

    /// Takes its place along the bottom of the form, which is `formSize` large.
    void place(QSize formSize);

private:
    void compose();

    std::vector<std::string> values_;
    QStringList texts_;
    int screenHeight_ = 0;
    QtTextMeasure measure_;
};
