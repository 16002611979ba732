#pragma once

#include "RayTracer.h"

#include <QStringList>
#include <QTextStream>

/// Exit statuses of bahnwender-trace.
enum TraceExit : int {
    TraceOk = 0,
    TraceBadFile = 1,      ///< the field-map picture cannot be used, or an output cannot be written whole
    TraceBadUsage = 2,     ///< missing, malformed or out-of-range arguments
    TraceRayTrapped = 3,   ///< a ray did not leave the area within the step limit
};

/// Largest number of steps of one ray before the command gives up on it: the core's limit for a
/// picture of one's own, as the page has it.
constexpr long kTraceStepLimit = sim::kPictureStepLimit;

/// Runs bahnwender-trace with the given arguments (without the program name), writing the rays to
/// out and every message to err. Returns the exit status.
int runTraceCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                    long stepLimit = kTraceStepLimit);
