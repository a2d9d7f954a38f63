// The three string tables against the code: every string id the code looks up has a text in each
// table, no table holds an id twice (the tables merge by union across branches, so a second block
// of one id would slip in unseen), and each table's texts are written in its own language.

#include "LangScript.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace LangScript;

// The code that shows texts: the programs' folders, not their tests, fuzz targets, benchmarks or
// the compiler library and the simulator (which show nothing through the tables).
QStringList fnSourceFiles() {
    static const QRegularExpression skip(
        QStringLiteral("/(tests|fuzz|bench|qel|drivesim|_build[^/]*|build[^/]*|\\.git|toolkit)/"));
    QStringList files;
    QDirIterator it(QStringLiteral(MOVIK_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(int(qstrlen(MOVIK_SOURCE_DIR)));
        if (!skip.match(rel).hasMatch())
            files << path;
    }
    return files;
}

QString fnReadLangText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every string id the code looks up, with a file that uses it. Ids come as numbers or as named
// constants (the definition in the same top folder, else every one) in the forms the code uses:
// a look-up call (fnLoadString(id) and the files' helpers that take a fallback text), a row or
// call that pairs an id with its fallback text ({101, "Project", ...}), a menu or command's
// "textId"/"titleId", and the main frame's commands (a command's text is the string of its id).
std::map<int, QString> fnUsedIds() {
    const QStringList files = fnSourceFiles();
    // name -> top folder of the defining file -> values
    std::map<QString, std::map<QString, std::set<int>>> constants;
    auto topFolder = [](const QString& path) {
        return path.mid(int(qstrlen(MOVIK_SOURCE_DIR)) + 1).section(u'/', 0, 0);
    };
    static const QRegularExpression def(QStringLiteral("\\b(IDS?_\\w+)\\s*=\\s*(\\d+)\\b"));
    QHash<QString, QString> texts;
    for (const QString& f : files) {
        texts.insert(f, fnReadLangText(f));
        for (auto it = def.globalMatch(texts[f]); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            constants[m.captured(1)][topFolder(f)].insert(m.captured(2).toInt());
        }
    }
    const QString arg = QStringLiteral("(\\d{2,5}|IDS?_\\w+)");
    // A command (id 32768 and up) paired with its text: its text is the string of its id.
    constexpr int kFirstCommand = 32768;
    const struct {
        QRegularExpression re;
        int nMinId;
    } uses[] = {
        {QRegularExpression(
             QStringLiteral("(?<![.>])\\b(?:fnLoadString|fnLoadStringOr|fnGetString|fnStr|fnText|fnUiText|"
                            "stFnText|fnUiString|fnLadderText|fnSub|fnLabel|text|str)\\s*\\(\\s*") +
             arg + QStringLiteral("\\s*[,)]")),
         0},
        {QRegularExpression(QStringLiteral("(?:C::)?") + arg + QStringLiteral("\\s*,\\s*(?:u8|u\\()?\"")),
         kFirstCommand},
        {QRegularExpression(QStringLiteral("\"(?:textId|titleId)\"\\s*,\\s*(?:static_cast<int>\\()?") + arg),
         0},
        {QRegularExpression(QStringLiteral("\\b_fnAction\\(\\s*") + arg), 0},
    };
    std::map<int, QString> used;
    for (const QString& f : files) {
        const QString rel = f.mid(int(qstrlen(MOVIK_SOURCE_DIR)) + 1);
        for (const auto& use : uses)
            for (auto it = use.re.globalMatch(texts[f]); it.hasNext();) {
                const QString a = it.next().captured(1);
                std::set<int> ids;
                if (a.front().isDigit())
                    ids.insert(a.toInt());
                else if (auto c = constants.find(a); c != constants.end()) {
                    // A name defined in several folders means the one of the user's own folder.
                    // The windows' shared names (the frame's commands) are in ui/.
                    if (auto own = c->second.find(topFolder(f)); own != c->second.end())
                        ids = own->second;
                    else if (auto shared = c->second.find(QStringLiteral("ui")); shared != c->second.end())
                        ids = shared->second;
                    else
                        for (const auto& [folder, values] : c->second)
                            ids.insert(values.begin(), values.end());
                }
                for (int id : ids)
                    if (id >= use.nMinId)
                        used.emplace(id, rel);
            }
    }
    return used;
}

} // namespace

TEST(LangTables, EveryIdTheCodeUsesHasATextInEachTable) {
    const std::map<int, QString> used = fnUsedIds();
    ASSERT_GT(used.size(), 100u) << "the scan of the code found no string ids";
    for (int lang : {ENG, CHT, CHS}) {
        const stTable t = fnReadTable(fnTablePath(lang));
        ASSERT_TRUE(t.bRead) << kTableNames[lang];
        for (const auto& [id, file] : used)
            EXPECT_FALSE(t.texts.value(id).isEmpty()) << kTableNames[lang] << ".ts has no text for id " << id
                                                      << " (used in " << file.toStdString() << ")";
    }
}

TEST(LangTables, NoTableHoldsAnIdTwiceAndAllHoldTheSameIds) {
    stTable tables[3];
    for (int lang : {ENG, CHT, CHS}) {
        tables[lang] = fnReadTable(fnTablePath(lang));
        for (int id : tables[lang].duplicates)
            ADD_FAILURE() << kTableNames[lang] << ".ts holds id " << id << " twice";
    }
    for (int lang : {CHT, CHS})
        EXPECT_EQ(tables[lang].texts.keys(), tables[ENG].texts.keys())
            << kTableNames[lang] << ".ts and En.ts hold different ids";
    for (const char* tool : {"/data/Lang/VRKToolkit_TC.ts", "/data/Lang/VRKToolkit_SC.ts"}) {
        QStringList dups;
        fnReadToolTable(QStringLiteral(MOVIK_SOURCE_DIR) + QLatin1String(tool), &dups);
        EXPECT_TRUE(dups.isEmpty()) << tool << " holds twice: " << dups.join(u'|').toStdString();
    }
}

TEST(LangTables, EachTableIsWrittenInItsOwnLanguage) {
    // English texts hold no Chinese character; a Chinese table no form of the other script, and
    // no English text where the other Chinese table has a Chinese one.
    ASSERT_FALSE(fnHanForms().traditionalOnly.isEmpty());
    stTable tables[3];
    for (int lang : {ENG, CHT, CHS})
        tables[lang] = fnReadTable(fnTablePath(lang));
    for (int lang : {ENG, CHT, CHS})
        for (auto it = tables[lang].texts.cbegin(); it != tables[lang].texts.cend(); ++it) {
            const QString fault = fnScriptFault(lang, it.value());
            EXPECT_TRUE(fault.isEmpty())
                << kTableNames[lang] << ".ts id " << it.key() << ": " << fault.toStdString() << " in \""
                << it.value().toStdString() << "\"";
        }
    for (int lang : {CHT, CHS}) {
        const int other = lang == CHT ? CHS : CHT;
        for (auto it = tables[lang].texts.cbegin(); it != tables[lang].texts.cend(); ++it) {
            const QString otherText = tables[other].texts.value(it.key());
            const bool bOtherChinese = std::any_of(otherText.cbegin(), otherText.cend(), fnIsHan);
            const bool bChinese = std::any_of(it.value().cbegin(), it.value().cend(), fnIsHan);
            EXPECT_TRUE(bChinese || !bOtherChinese || fnEnglishWords(it.value()).isEmpty())
                << kTableNames[lang] << ".ts id " << it.key() << " is left in English: \""
                << it.value().toStdString() << "\"";
        }
    }
}

TEST(LangTables, TheToolsTablesTranslateEveryTextOfTheTool) {
    // The tool's texts are the English sources it passes to fnToolkitText; each has a translation
    // in both Chinese tables, written in the table's script.
    QSet<QString> sources;
    // The log lines of a transfer pass through a variable: "line = ..." names them.
    static const QRegularExpression tr(
        QStringLiteral("(?:\\bfnToolkitText\\(|\\bline = )\"((?:[^\"\\\\]|\\\\.)*)\"[);]"));
    QDirIterator it(QStringLiteral(MOVIK_SOURCE_DIR "/toolkit"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/tests/")))
            continue;
        for (auto m = tr.globalMatch(fnReadLangText(path)); m.hasNext();)
            sources << m.next().captured(1).replace(QLatin1String("\\\""), QLatin1String("\""));
    }
    ASSERT_FALSE(sources.isEmpty());
    for (int lang : {CHT, CHS}) {
        const QString path = QStringLiteral(MOVIK_SOURCE_DIR "/data/Lang/VRKToolkit_%1.ts")
                                 .arg(QLatin1String(kTableNames[lang]));
        const QHash<QString, QString> table = fnReadToolTable(path);
        for (const QString& s : sources) {
            const QString t = table.value(s);
            EXPECT_FALSE(t.isEmpty())
                << kTableNames[lang] << " tool table lacks \"" << s.toStdString() << "\"";
            EXPECT_TRUE(fnScriptFault(lang, t).isEmpty()) << t.toStdString();
        }
    }
}

TEST(LangTables, ChineseInterfacesWriteTheirOwnWordsForNamesAndStates) {
    // Texts that both Chinese interfaces once left half or wholly in English though each writes
    // the word elsewhere: the jump dialog's label name, the project pane's servo lamps.
    const stTable tables[] = {{}, fnReadTable(fnTablePath(CHT)), fnReadTable(fnTablePath(CHS))};
    for (int lang : {CHT, CHS})
        for (int id : {61047, 62058, 62059}) {
            const QString text = tables[lang].texts.value(id);
            EXPECT_FALSE(text.isEmpty()) << id;
            EXPECT_TRUE(fnEnglishWords(text).isEmpty())
                << kTableNames[lang] << ".ts id " << id << ": \"" << text.toStdString() << "\"";
        }
}

TEST(LangTables, SimplifiedChineseWritesOneWordForEachThing) {
    // The Simplified table writes the Simplified words, not the Traditional table's: a toolbar is
    // 工具栏, a data type 数据类型, a comment 注释, a record 记录.
    const struct {
        const char* avoided;
        const char* used;
    } kWords[] = {{"工具列", "工具栏"}, {"型态", "类型"}, {"注解", "注释"}, {"纪录", "记录"}};
    const stTable sc = fnReadTable(fnTablePath(CHS));
    QHash<QString, QString> texts;
    for (auto it = sc.texts.cbegin(); it != sc.texts.cend(); ++it)
        texts.insert(QStringLiteral("SC.ts id %1").arg(it.key()), it.value());
    const QHash<QString, QString> tool =
        fnReadToolTable(QStringLiteral(MOVIK_SOURCE_DIR "/data/Lang/VRKToolkit_SC.ts"));
    for (auto it = tool.cbegin(); it != tool.cend(); ++it)
        texts.insert(QStringLiteral("VRKToolkit_SC.ts \"%1\"").arg(it.key()), it.value());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        for (const auto& w : kWords)
            EXPECT_FALSE(it.value().contains(QString::fromUtf8(w.avoided)))
                << it.key().toStdString() << " writes " << w.avoided << " for " << w.used << ": \""
                << it.value().toStdString() << "\"";
}

TEST(LangTables, SimplifiedChineseCallsARowAndAColumnByTheirNames) {
    // In Simplified Chinese a row is 行 and a column 列 (the Traditional table has them the other
    // way round). A numbered row or column keeps its word before its number ("Rows %1 ~ %2",
    // "Col:%2"); a text about rows alone writes no 列 but in 列表 (a list).
    const stTable en = fnReadTable(fnTablePath(ENG));
    const stTable sc = fnReadTable(fnTablePath(CHS));
    static const QRegularExpression rowWord(QStringLiteral("\\brows?\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression colWord(QStringLiteral("\\bcol(?:umn)?s?\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numbered(QStringLiteral("\\b(rows?|col(?:umn)?s?)\\s*:?\\s*(%\\d)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression list(QStringLiteral("列表"));
    int rowTexts = 0;
    for (auto it = en.texts.cbegin(); it != en.texts.cend(); ++it) {
        const QString& english = it.value();
        const QString text = sc.texts.value(it.key());
        const std::string at = "SC.ts id " + std::to_string(it.key()) + " (\"" + english.toStdString() +
                               "\"): \"" + text.toStdString() + "\"";
        for (auto m = numbered.globalMatch(english); m.hasNext();) {
            const QRegularExpressionMatch n = m.next();
            const QString word = n.captured(1).startsWith(u'r', Qt::CaseInsensitive) ? QStringLiteral("行")
                                                                                     : QStringLiteral("列");
            const QRegularExpression before(word + QStringLiteral("\\s*[:：]?\\s*") + n.captured(2) +
                                            "\\b|第 ?" + n.captured(2) + QStringLiteral(" ?") + word);
            EXPECT_TRUE(text.contains(before))
                << at << " names " << n.captured(1).toStdString() << " " << n.captured(2).toStdString()
                << " without " << word.toStdString();
        }
        if (english.contains(rowWord) && !english.contains(colWord)) {
            ++rowTexts;
            EXPECT_TRUE(text.contains(u'行')) << at;
            EXPECT_FALSE(QString(text).remove(list).contains(u'列')) << at;
        }
    }
    EXPECT_GT(rowTexts, 10) << "the English table's row texts";
}
