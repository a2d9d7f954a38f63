#pragma once

// The checks that a text belongs to one interface language, shared by the string table tests and
// the walk through every window: the language tables read as the build's sources, the Han forms
// of one script only, and the verdict on one visible text.

#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace LangScript {

enum E_LANG { ENG = 0, CHT = 1, CHS = 2 };

inline const char* const kTableNames[] = {"En", "TC", "SC"};

// One language table as its source file holds it: every message's id with its translation, and
// the ids that stand twice.
struct stTable {
    QMap<int, QString> texts;
    QList<int> duplicates;
    bool bRead = false;
};

inline QString fnUnescapeXml(QString s) {
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

inline stTable fnReadTable(const QString& path) {
    stTable t;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression re(
        QStringLiteral("<message id=\"(\\d+)\">.*?<translation>(.*?)</translation>"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int id = m.captured(1).toInt();
        if (t.texts.contains(id))
            t.duplicates << id;
        t.texts.insert(id, fnUnescapeXml(m.captured(2)));
    }
    t.bRead = true;
    return t;
}

inline QString fnTablePath(int lang) {
    return QStringLiteral(MOVIK_SOURCE_DIR "/data/Lang/%1.ts").arg(QLatin1String(kTableNames[lang]));
}

// The download tool's tables: source (English) -> translation.
inline QHash<QString, QString> fnReadToolTable(const QString& path, QStringList* duplicates = nullptr) {
    QHash<QString, QString> t;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression re(
        QStringLiteral("<source>(.*?)</source>\\s*<translation>(.*?)</translation>"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString src = fnUnescapeXml(m.captured(1));
        if (duplicates && t.contains(src))
            *duplicates << src;
        t.insert(src, fnUnescapeXml(m.captured(2)));
    }
    return t;
}

// The Han forms that only one script writes (the fixture's "T" and "S" lines).
struct stHanForms {
    QSet<QChar> traditionalOnly;
    QSet<QChar> simplifiedOnly;
};

inline const stHanForms& fnHanForms() {
    static const stHanForms forms = [] {
        stHanForms f;
        QFile file(QStringLiteral(MOVIK_SOURCE_DIR "/app/core/tests/fixtures/han-forms.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return f;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            QSet<QChar>* set = line.startsWith(QLatin1String("T "))   ? &f.traditionalOnly
                               : line.startsWith(QLatin1String("S ")) ? &f.simplifiedOnly
                                                                      : nullptr;
            if (set)
                for (QChar c : line.mid(2))
                    set->insert(c);
        }
        return f;
    }();
    return forms;
}

inline bool fnIsHan(QChar c) {
    return (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF) ||
           (c.unicode() >= 0xF900 && c.unicode() <= 0xFAFF);
}

// The names of the languages on the language menu stand in their own script in every interface.
inline bool fnIsLanguageName(const QString& text) {
    static const QStringList names = {QStringLiteral("English"), QStringLiteral("繁體中文"),
                                      QStringLiteral("简体中文")};
    return names.contains(text);
}

// Why a text shown in an interface of the given language is not in that language; "" when it is.
// English: no Han character. Chinese: no form of the other script.
inline QString fnScriptFault(int lang, const QString& text) {
    if (fnIsLanguageName(text))
        return QString();
    const stHanForms& forms = fnHanForms();
    for (QChar c : text) {
        if (lang == ENG && fnIsHan(c))
            return QStringLiteral("Chinese character '%1'").arg(c);
        if (lang == CHS && forms.traditionalOnly.contains(c))
            return QStringLiteral("Traditional form '%1'").arg(c);
        if (lang == CHT && forms.simplifiedOnly.contains(c))
            return QStringLiteral("Simplified form '%1'").arg(c);
    }
    return QString();
}

// The English words of a text (runs of three or more letters with a lower-case letter, so that
// abbreviations such as "MSM" or "CPU" do not count).
inline QStringList fnEnglishWords(const QString& text) {
    static const QRegularExpression re(QStringLiteral("[A-Za-z]*[a-z][A-Za-z]*"));
    QStringList words;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured(0);
        if (w.size() >= 3)
            words << w;
    }
    return words;
}

} // namespace LangScript
