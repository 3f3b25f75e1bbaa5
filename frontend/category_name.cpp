#include "category_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool SameCategoryName(const QString& a, const QString& b)
{
    // Qt's case folding maps letter for letter; the upper case after it
    // also takes the letters that fold to two ("ß" and "SS"). Either may
    // decompose a letter, so the result is composed once more.
    const auto key = [](const QString& name) {
        return name.normalized(QString::NormalizationForm_C)
            .toCaseFolded()
            .toUpper()
            .normalized(QString::NormalizationForm_C);
    };
    return key(a) == key(b);
}

QByteArray CategoryFileName(const QByteArray& typedName)
{
    const QByteArray exact = typedName + ".csv";
    if (QFileInfo::exists(QFile::decodeName(exact)))
        return exact;
    const QString wanted = QFile::decodeName(exact).normalized(QString::NormalizationForm_C);
    const QStringList entries = QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.normalized(QString::NormalizationForm_C) == wanted)
            return QFile::encodeName(entry);
    }
    return exact;
}
