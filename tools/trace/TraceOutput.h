#pragma once

#include <QByteArray>
#include <QString>
#include <QTextStream>

/// Every file the tracer writes goes through here: it is written whole, or the command says why
/// on err and leaves nothing behind. A named pipe or a device is written into, never replaced; a
/// pipe that nobody reads is refused. False when it failed.
bool writeTraceFile(const QString& path, const QByteArray& bytes, QTextStream& err);

/// Writes the bytes to standard output, checked through the last byte (a full disk, /dev/full or
/// a closed standard output all fail). False, with a message on err, when they were not all written.
bool writeStandardOutput(const QByteArray& bytes, QTextStream& err);

/// Called first thing in main(): where standard output was closed before the program started, the
/// next file the program opens would take its place and receive the output. It is held by a
/// descriptor that refuses writing instead, so the output fails as it should.
void holdClosedStandardOutput();
