#include "FileSaving.h"

#include "Texts.h"
#include "WholeFile.h"

std::optional<QString> saveWholeFile(const QString& path, const QByteArray& bytes)
{
    const WholeFileResult result = writeWholeFile(path, bytes);
    if (result)
        return std::nullopt;
    if (result.diskFull)
        return Texts::text("file.diskFull");
    return result.reason.isEmpty() ? Texts::text("file.notWritten") : result.reason;
}
