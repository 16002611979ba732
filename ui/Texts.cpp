/*
 * Looks up the interface's texts in a JSON resource by dotted path. The first lookup parses the
 * resource, and later ones walk the object kept from it; where nothing fits, text() falls back to
 * the path and list() to an empty list.
 */
#include "Texts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

namespace Texts {

namespace {

const char* const kTextsResource = ":/texts/de.json";

const QJsonObject& allTexts()
{
    static const QJsonObject texts = [] {
        QFile file(QString::fromLatin1(kTextsResource));
        if (!file.open(QIODevice::ReadOnly))
            qWarning("The program's texts are missing from its resources: %s", kTextsResource);
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return texts;
}

QJsonValue valueAt(const char* path)
{
    QJsonValue value = allTexts();
    // For "info.title" this takes "info", then "title" within it. A key missing on the way leaves
    // the value undefined to the end.
    for (const QString& key : QString::fromLatin1(path).split(u'.'))
        value = value.toObject().value(key);
    if (value.isUndefined())
        qWarning("No text at %s in %s", path, kTextsResource);
    return value;
}

} // namespace

QString text(const char* path)
{
    const QJsonValue value = valueAt(path);
    return value.isString() ? value.toString() : QString::fromLatin1(path);
}

QStringList list(const char* path)
{
    QStringList texts;
    for (const QJsonValue& item : valueAt(path).toArray())
        texts << item.toString();
    return texts;
}

} // namespace Texts
