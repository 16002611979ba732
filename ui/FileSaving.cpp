#include "FileSaving.h"

#include "CoreText.h"
#include "WholeFile.h"

std::optional<QString> saveWholeFile(const QString& path, const QByteArray& bytes)
{
    const WholeFileResult result = writeWholeFile(path, bytes);
    if (result)
        return std::nullopt;
    if (result.diskFull)
        return CoreText::qs(texts::file::diskFull);
    if (result.folder)
        return CoreText::qs(texts::file::folder);
    if (result.noReader)
        return CoreText::qs(texts::file::noReader);
    return result.reason.isEmpty() ? CoreText::qs(texts::file::notWritten) : result.reason;
}
