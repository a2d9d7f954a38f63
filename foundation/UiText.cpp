#include "foundation/UiText.h"

#include "foundation/UiServices.h"

#include <QRegularExpression>

QString fnUiString(int id, const char* builtin) {
    const QString s = fnGetUiServices()->fnLoadString(id);
    return s.isEmpty() ? QString::fromUtf8(builtin) : s;
}

QString fnMenuWords(const QString& menuText) {
    QString text = menuText.section(u'\t', 0, 0);
    // The bracketed mnemonic, anywhere when it is marked; unmarked, only where the tables put it:
    // last, right after the words (an English text's bracketed letter is no mnemonic).
    static const QRegularExpression marked(QStringLiteral("\\(&[^&]\\)"));
    static const QRegularExpression unmarked(
        QStringLiteral("(?<=[^\\x00-\\x7F])\\([A-Z]\\)(?=(\\.\\.\\.)?\\s*$)"));
    text.remove(marked);
    text.remove(unmarked);
    QString words;
    words.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            words += text[i];
        else if (i + 1 < text.size() && text[i + 1] == u'&')
            words += text[++i];
    }
    words = words.trimmed();
    if (words.endsWith(QLatin1String("...")))
        words.chop(3);
    return words.trimmed();
}
