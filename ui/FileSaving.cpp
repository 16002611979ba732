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
    if (result.reason.isEmpty())
        return CoreText::qs(texts::file::notWritten);
    // The system's words come without a full stop; the messages they go into take them as sentences.
    const QString reason = result.reason.trimmed();
    const bool ended = reason.endsWith(u'.') || reason.endsWith(u'!') || reason.endsWith(u'?');
    return ended ? reason : reason + u'.';
}
