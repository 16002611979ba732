#pragma once

#include <QString>
#include <QStringList>

/// The German texts of the info page.
namespace InfoText {

/// The page title.
QString title();

/// The paragraphs of the left column, as rich text (inline tags only).
QStringList paragraphs();

/// The section on the model in numbers, as rich text: the scale, the electrons' energy and
/// momentum, r = p/(eB) with an example, and why the magnet sorts by momentum. The numbers come
/// from the simulation's core, in the locale's format.
QString model();

/// The caption above a drawing, as rich text: 0 the focus of equal speeds, 1 the fan of a spread.
QString caption(int figure);

/// Words written into the drawings: the focus, and the slow and the fast end of the fan.
QString focusLabel();
QString slowLabel();
QString fastLabel();

} // namespace InfoText
