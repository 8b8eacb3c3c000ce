#include "search/FoldedText.h"

#include <QRegularExpression>

QString FoldForSearch(QStringView text) {
    // Plain ASCII has nothing to decompose: the common case skips the normalisation.
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return text.toString().toCaseFolded();

    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            bare += c;
    return bare.toCaseFolded();
}

QStringList SearchWords(const QString& typed) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList words = FoldForSearch(typed).split(blanks, Qt::SkipEmptyParts);
    // A mark typed on its own folds away to nothing.
    words.removeAll(QString());
    return words;
}
