#include "i18n/TextTables.h"

#include "i18n/UiTextTable.h"
#include "i18n/WorkbenchTextTable.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>

namespace {

const UiTextEntry* findUiEntry(const QByteArray& id) {
    static const QHash<QByteArray, const UiTextEntry*> index = [] {
        QHash<QByteArray, const UiTextEntry*> rows;
        for (std::size_t i = 0; i < uiTextTableSize; ++i)
            rows.insert(QByteArray(uiTextTable[i].id), &uiTextTable[i]);
        return rows;
    }();
    return index.value(id, nullptr);
}

} // namespace

QString uiText(const QString& id, int language) {
    if (language > 4) {
        const QString extra = extraText("ui", id, language);
        if (!extra.isEmpty())
            return extra;
    }
    const UiTextEntry* entry = findUiEntry(id.toUtf8());
    if (!entry)
        return id;
    // A Russian or Chinese text missing from the resource falls back to Spanish.
    return QString::fromUtf8(entry->texts[std::clamp(language, 0, 4)]);
}

QString uiText(const char* id, int language) {
    return uiText(QString::fromUtf8(id), language);
}

QString workbenchText(int number, int language) {
    if (number < 0 || number >= WORKBENCH_TEXT_COUNT)
        return QString();
    if (language <= 4)
        return QString::fromUtf8(workbenchTextTable[number][std::max(language, 0)]);
    return extraText("workbench", QString::number(number), language);
}

QStringList uiTextIds() {
    QStringList ids;
    for (std::size_t i = 0; i < uiTextTableSize; ++i)
        ids << QString::fromLatin1(uiTextTable[i].id);
    return ids;
}
