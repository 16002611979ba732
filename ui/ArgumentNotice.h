#pragma once

#include <QByteArray>
#include <QString>

/// What the window says on standard error about an argument it does not take: the argument as the
/// message may show it, and a way to say it that never holds the program up.

/// The most characters of an argument a message shows.
constexpr int kMostShownArgumentCharacters = 80;

/// An argument as a message shows it: control characters (the escape sequences of a terminal
/// among them) and the characters that turn the direction of text written as \xNN or \uNNNN, so
/// that it cannot act on the terminal it is shown in; cut to kMostShownArgumentCharacters with "…".
QString shownArgument(const QString& argument);

/// Writes the bytes to the descriptor only where it takes them at once, as a whole: standard error
/// that nobody reads (a full pipe) must not keep the program from starting. At most
/// kMostNoticeBytes are written, cut at a character; true when written.
constexpr int kMostNoticeBytes = 512;
bool tellWithoutWaiting(int fd, QByteArray bytes);
