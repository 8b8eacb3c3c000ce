#include "search/FoldedText.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// The whole text at once: decomposed, the combining marks left out, case folded.
QString foldWhole(QStringView text) {
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            bare += c;
    return bare.toCaseFolded();
}

} // namespace

QString FoldForSearch(QStringView text) {
    // Decomposition and case folding go character by character (the marks dropped need no
    // reordering), so each character's fold is worked out once and remembered: folding every
    // record after a load stays quick. A character outside the basic plane takes the whole way.
    thread_local QHash<char16_t, QString> folds;
    QString folded;
    folded.reserve(text.size());
    for (QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x80) {
            folded += code >= u'A' && code <= u'Z' ? QChar(code + (u'a' - u'A')) : c;
            continue;
        }
        if (c.isSurrogate())
            return foldWhole(text);
        auto known = folds.constFind(code);
        if (known == folds.constEnd())
            known = folds.insert(code, foldWhole(QStringView(&c, 1)));
        folded += *known;
    }
    return folded;
}

QStringList SearchWords(const QString& typed) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList words = FoldForSearch(typed).split(blanks, Qt::SkipEmptyParts);
    // A mark typed on its own folds away to nothing.
    words.removeAll(QString());
    return words;
}
