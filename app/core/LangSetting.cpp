/*
 * Reads one section of a settings file at a time: fnReadSection fills m_lines and m_nReadCount,
 * and fnApplyParaNames and fnLoadMonItems each read their section through it and parse its lines.
 * fnLoadMonItems sets the model and the file that fnApplyParaNames also uses, so it has to run
 * first.
 */
#include "app/core/LangSetting.h"

#include "link/ParaMgr.h"

#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>

namespace {

// The whole text of a settings file, UTF-8 or (with a byte-order mark) UTF-16; empty when the
// file cannot be read or is larger than the limit.
QString fnReadIniText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > CLangSetting::MAX_FILE_SIZE)
        return QString();
    const QByteArray bytes = file.read(CLangSetting::MAX_FILE_SIZE);
    // Without a byte-order mark the bytes are taken as UTF-8.
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decode(encoding);
    QString text = decode(bytes);
    // A mark left by the decoder would hide the '[' of a header on the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Splits at the first occurrence of sep; false when it does not occur.
bool fnSplitFirst(const QString& text, QChar sep, QString& before, QString& after) {
    const qsizetype at = text.indexOf(sep);
    if (at < 0)
        return false;
    before = text.left(at);
    after = text.mid(at + 1);
    return true;
}

} // namespace

const QStringList& CLangSetting::fnReadSection(const QString& section) {
    m_lines.clear();
    m_nReadCount = 0;
    const QString text = fnReadIniText(m_strPath);
    bool bInSection = false;
    // Room for the lines, each with its terminator, and the terminator of the whole section.
    int room = SECTION_BUFFER - 1;
    // Splitting at '\n' and trimming also drops the '\r' of CRLF lines.
    for (QStringView raw : QStringView(text).split(u'\n')) {
        const QStringView line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // The next header ends the section, so only the first matching section is read.
            if (bInSection)
                break;
            const qsizetype close = line.indexOf(u']');
            bInSection =
                close > 0 && line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!bInSection || line.isEmpty() || line.startsWith(u';'))
            continue;
        // A line that no longer fits, with its terminator, ends the reading; the section's later
        // lines are not read.
        if (line.size() + 1 > room)
            break;
        room -= static_cast<int>(line.size()) + 1;
        m_lines.append(line.toString());
    }
    // Characters taken, each line counted with one terminator.
    m_nReadCount = SECTION_BUFFER - 1 - room;
    return m_lines;
}

bool CLangSetting::fnApplyParaNames(CParaMgr& paraMgr) {
    fnReadSection(m_strModel + QStringLiteral("_PARA"));
    for (const QString& line : std::as_const(m_lines)) {
        QString key, description, groupText, numberText;
        // Keys read "P<group>-<number>".
        if (!fnSplitFirst(line.mid(1), u'=', key, description) ||
            !fnSplitFirst(key, u'-', groupText, numberText))
            continue;
        bool okGroup = false, okNumber = false;
        const int group = groupText.toInt(&okGroup);
        const int number = numberText.toInt(&okNumber);
        // Lines naming a group or number the manager lacks are skipped.
        if (!okGroup || !okNumber || group < 0 || group >= paraMgr.fnGetGroupCount())
            continue;
        std::vector<CParaItem>& items = paraMgr.m_groups[group];
        if (number < 0 || number >= static_cast<int>(items.size()))
            continue;
        items[number].m_strComment = description;
    }
    return true;
}

void CLangSetting::fnLoadMonItems(const QString& model, const QString& iniPath) {
    m_strModel = model;
    m_strPath = iniPath;
    // The item list is emptied before it is filled again.
    fnDeleteAll();
    fnReadSection(m_strModel + QStringLiteral("_Mon_Item"));
    for (const QString& line : std::as_const(m_lines)) {
        QString codeText, rest;
        // The first character is skipped and the text up to ')' must be a number: "(12)Speed"
        // gives code 12 and text "Speed".
        if (!fnSplitFirst(line.mid(1), u')', codeText, rest))
            continue;
        bool ok = false;
        const int code = codeText.toInt(&ok);
        if (!ok || code > MAX_MON_CODE)
            continue;
        fnAddTail(new CMonItem{code, line, rest});
    }
}
