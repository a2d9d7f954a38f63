/*
 * Tests how CLangMgr picks the UI language and loads a per-language string module, and how
 * CLangSetting reads a model's sections of a Setting.ini into monitor items and parameter
 * comments. Each language case writes Language/CurrentLang into CProfile through the ProfileTest
 * fixture and syncs it before building a CLangMgr. The results are then checked on the manager, on
 * CPOU_BASE's static UI language and back in the profile. Each settings test writes its ini into
 * its own temporary directory and, for parameter names, fills a CParaMgr's groups by hand. The
 * last test reads the Setting.ini files under the build's data directory.
 */
#include "ui/core/LangMgr.h"
#include "app/core/LangSetting.h"
#include "ProfileTest.h"

#include "link/ParaMgr.h"
#include "pou/PouBase.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Folder of the built language modules; the path check below expects kLangTable[code].module to
// name each language's file inside it.
const QString kModules = QStringLiteral(MOVIK_BINARY_DIR "/app/data/Lang");

class LangTest : public ProfileTest {
protected:
    // Takes a QVariant so that unusable values, such as negative codes or text, can be stored as
    // well; sync() writes the value out before the next CLangMgr or CProfile reads it.
    void fnSetProfileLang(const QVariant& value) {
        CProfile profile;
        profile.setValue(QStringLiteral("Language/CurrentLang"), value);
        profile.sync();
    }
    // The language the locale alone would choose, which the profile cases expect whenever the
    // stored code cannot be used.
    static int fnSystemDefault() { return CLangMgr::stFnDefaultLang(QLocale::system()); }
};

} // namespace

TEST(LangDefault, FromTheLocale) {
    struct stCase {
        QLocale locale;
        int expected;
    };
    // Chinese in China or Singapore maps to simplified and in Taiwan, Hong Kong or Macau to
    // traditional; every other language, German and the C locale included, falls back to English.
    const stCase cases[] = {
        {QLocale(QLocale::Chinese, QLocale::China), CLangMgr::LANG_CHS},
        {QLocale(QLocale::Chinese, QLocale::Singapore), CLangMgr::LANG_CHS},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), CLangMgr::LANG_CHT},
        {QLocale(QLocale::Chinese, QLocale::HongKong), CLangMgr::LANG_CHT},
        {QLocale(QLocale::Chinese, QLocale::Macau), CLangMgr::LANG_CHT},
        {QLocale(QLocale::English, QLocale::UnitedStates), CLangMgr::LANG_ENG},
        {QLocale(QLocale::German, QLocale::Germany), CLangMgr::LANG_ENG},
        {QLocale::c(), CLangMgr::LANG_ENG},
    };
    // The locale's name in the failure message tells which case broke.
    for (const stCase& c : cases)
        EXPECT_EQ(CLangMgr::stFnDefaultLang(c.locale), c.expected) << c.locale.name().toStdString();
}

TEST_F(LangTest, TheProfileChoosesBeforeTheLocale) {
    // Every code in the profile wins over the locale; a code outside the table or a text that is
    // no number falls back to the locale's language.
    for (int code = 0; code < kLangCount; ++code) {
        // Each valid code must reach both the manager and CPOU_BASE, and the module that
        // kLangTable names for that code must be found and loaded.
        fnSetProfileLang(code);
        CLangMgr mgr(kModules);
        EXPECT_EQ(mgr.fnGetLang(), code);
        EXPECT_EQ(CPOU_BASE::stFnGetUiLanguage(), code);
        EXPECT_EQ(mgr.fnGetModulePath(), kModules + u'/' + QLatin1String(kLangTable[code].module));
        EXPECT_TRUE(mgr.fnIsModuleLoaded());
    }
    for (const QVariant& bad : {QVariant(7), QVariant(-1), QVariant(QStringLiteral("CHT"))}) {
        fnSetProfileLang(bad);
        EXPECT_EQ(CLangMgr(kModules).fnGetLang(), fnSystemDefault()) << bad.toString().toStdString();
    }
    // With no stored value at all, the locale decides as well.
    fnClearProfile();
    EXPECT_EQ(CLangMgr(kModules).fnGetLang(), fnSystemDefault());
}

TEST_F(LangTest, StringsPerLanguageAndUnknownIds) {
    struct stCase {
        int lang;
        int id;
        const char* expected;
    };
    // Id 460 has the same text in both Chinese tables while 256 differs between them; the trailing
    // space in id 126's text is part of the expected string, because the comparison is exact.
    const stCase cases[] = {
        {CLangMgr::LANG_CHT, 460, "最新消息"},
        {CLangMgr::LANG_CHS, 460, "最新消息"},
        {CLangMgr::LANG_ENG, 460, "Latest news"},
        {CLangMgr::LANG_CHT, 256, "參數說明"},
        {CLangMgr::LANG_CHS, 256, "参数说明"},
        {CLangMgr::LANG_ENG, 256, "Parameter description"},
        {CLangMgr::LANG_CHT, 300, "編譯"},
        {CLangMgr::LANG_ENG, 300, "Build"},
        {CLangMgr::LANG_CHT, 197, "幫助(Ctrl+H)"},
        {CLangMgr::LANG_CHT, 167, "程式編譯失敗"},
        {CLangMgr::LANG_CHT, 126, "指令同名內容相異 "},
        {CLangMgr::LANG_CHT, 59393, "密碼個數不正確"},
        // Unknown ids give an empty text in every language.
        {CLangMgr::LANG_CHT, 1, ""},
        {CLangMgr::LANG_ENG, 99999, ""},
        {CLangMgr::LANG_CHS, -5, ""},
    };
    for (const stCase& c : cases) {
        fnSetProfileLang(c.lang);
        CLangMgr mgr(kModules);
        const QString text = mgr.fnLoadString(c.id);
        // Checked apart from the equality below, because == cannot tell a null QString from an
        // empty one, and an unknown id must give an empty text that is not null.
        EXPECT_FALSE(text.isNull());
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.lang << " " << c.id;
    }
}

TEST_F(LangTest, WithoutModulesTheBuiltInTextsServe) {
    fnSetProfileLang(CLangMgr::LANG_ENG);
    QTemporaryDir empty;
    // The temporary directory is empty, so the Lang subfolder does not exist and no module can
    // load.
    CLangMgr mgr(empty.path() + QStringLiteral("/Lang"));
    EXPECT_FALSE(mgr.fnIsModuleLoaded());
    // Although the profile asks for English, with no module the built-in table answers id 460 with
    // its Chinese text, and an unknown id still gives an empty text.
    EXPECT_EQ(mgr.fnLoadString(460), QStringLiteral("最新消息"));
    EXPECT_EQ(mgr.fnLoadString(1), QString());
}

TEST_F(LangTest, SwitchingStoresTheLanguage) {
    fnSetProfileLang(CLangMgr::LANG_ENG);
    QTemporaryDir folder;
    // Only the English module is copied, so this folder holds a module for LANG_ENG alone.
    ASSERT_TRUE(QFile::copy(kModules + QStringLiteral("/En.qm"), folder.path() + QStringLiteral("/En.qm")));
    CLangMgr mgr(folder.path());
    EXPECT_EQ(mgr.fnLoadString(460), QStringLiteral("Latest news"));
    // Simplified Chinese has no module in this folder: the built-in table answers.
    mgr.fnSetLang(CLangMgr::LANG_CHS);
    EXPECT_FALSE(mgr.fnIsModuleLoaded());
    EXPECT_EQ(mgr.fnLoadString(460), QStringLiteral("最新消息"));
    // The setting path is the manager's folder plus the language's subfolder, CHS here, whether or
    // not that language has a module.
    EXPECT_EQ(mgr.fnGetLangSettingPath(), folder.path() + QStringLiteral("/CHS/Setting.ini"));
    // Besides switching the module, fnSetLang also writes the new code to the profile and to
    // CPOU_BASE.
    EXPECT_EQ(CProfile().value(QStringLiteral("Language/CurrentLang")).toInt(), CLangMgr::LANG_CHS);
    EXPECT_EQ(CPOU_BASE::stFnGetUiLanguage(), CLangMgr::LANG_CHS);
    mgr.fnSetLang(CLangMgr::LANG_ENG);
    EXPECT_TRUE(mgr.fnIsModuleLoaded());
    EXPECT_EQ(mgr.fnLoadString(460), QStringLiteral("Latest news"));
    // Codes outside the table change nothing.
    mgr.fnSetLang(3);
    EXPECT_EQ(mgr.fnGetLang(), CLangMgr::LANG_ENG);
    EXPECT_EQ(CProfile().value(QStringLiteral("Language/CurrentLang")).toInt(), CLangMgr::LANG_ENG);
    // After the refused switch, the shared ILangImpl instance still answers an unknown id with an
    // empty text.
    EXPECT_EQ(ILangImpl::stFnGetInstance().fnGetString(1), QString());
}

namespace {

class LangSettingTest : public ::testing::Test {
protected:
    // Writes the bytes unchanged, so tests control line endings, encoding and byte order mark;
    // returns the file's path.
    QString fnWrite(const QByteArray& content) {
        const QString path = dir.path() + QStringLiteral("/Setting.ini");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return path;
    }
    // A parameter manager with groups of the given sizes.
    static void fnMakeGroups(CParaMgr& mgr, std::initializer_list<int> sizes) {
        for (int n : sizes)
            mgr.m_groups.emplace_back(static_cast<size_t>(n));
        // Every group counts as a normal group, since m_nNormalGroups is set to the total.
        mgr.m_nNormalGroups = static_cast<int>(mgr.m_groups.size());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(LangSettingTest, SectionsAreReadInOrderCaseInsensitively) {
    CLangSetting setting;
    // The section name is asked for in upper case but written in lower case, so the match ignores
    // case; lines are trimmed, the blank line is skipped, and the following [Next] section is not
    // read.
    const QString path = fnWrite("; comment\r\n[Other]\r\nP0-00=x\r\n"
                                 "[vrka_q7_mon_item]\r\n"
                                 "  (2)Speed  \r\n\r\n(0)Position\r\n"
                                 "[Next]\r\n(3)Not here\r\n");
    setting.fnLoadMonItems(QStringLiteral("VRKA_Q7"), path);
    EXPECT_EQ(setting.fnGetLines(), (QStringList{QStringLiteral("(2)Speed"), QStringLiteral("(0)Position")}));
    // The count is each kept line's trimmed length plus one terminator: "(2)Speed" has 8
    // characters and "(0)Position" has 11, which gives 21.
    EXPECT_EQ(setting.fnGetReadCount(), 8 + 1 + 11 + 1);
    ASSERT_EQ(setting.fnGetCount(), 2);
    EXPECT_EQ(setting.fnGetAt(0)->m_nCode, 2);
    EXPECT_EQ(setting.fnGetAt(0)->m_strText, QStringLiteral("Speed"));
    EXPECT_EQ(setting.fnGetAt(0)->m_strLine, QStringLiteral("(2)Speed"));
    EXPECT_EQ(setting.fnGetAt(1)->m_nCode, 0);

    // A missing section or file gives no lines, and a reload empties the item list first.
    EXPECT_TRUE(setting.fnReadSection(QStringLiteral("Nothing")).isEmpty());
    // This file does not exist; the lines and items left over from the first load must be gone
    // after this load.
    setting.fnLoadMonItems(QStringLiteral("VRKA_Q7"), dir.path() + QStringLiteral("/missing.ini"));
    EXPECT_TRUE(setting.fnGetLines().isEmpty());
    EXPECT_EQ(setting.fnGetCount(), 0);
}

TEST_F(LangSettingTest, MonitorItemCodes) {
    CLangSetting setting;
    // Code 123 is kept and 124 dropped, as are a line with no bracket and a bracket holding no
    // number; the negative code -1 is kept.
    const QString path = fnWrite("[M_Mon_Item]\n(123)Last\n(124)Too high\nno bracket\n(x)Not a number\n"
                                 "(-1)Negative\n(7)Text (with) brackets\n");
    setting.fnLoadMonItems(QStringLiteral("M"), path);
    ASSERT_EQ(setting.fnGetCount(), 3);
    EXPECT_EQ(setting.fnGetAt(0)->m_nCode, 123);
    EXPECT_EQ(setting.fnGetAt(1)->m_nCode, -1);
    EXPECT_EQ(setting.fnGetAt(2)->m_nCode, 7);
    // Only the leading bracket holds the code; any later brackets stay part of the text.
    EXPECT_EQ(setting.fnGetAt(2)->m_strText, QStringLiteral("Text (with) brackets"));
}

TEST_F(LangSettingTest, ParameterDescriptions) {
    CParaMgr mgr;
    fnMakeGroups(mgr, {2, 3, 16});
    CLangSetting setting;
    // With groups of 2, 3 and 16 items: P2-15 and P1-02 are the last items of their groups; P1-03
    // and P9-99 are out of range; P0-00 has no '=' and P00 has no dash; the value is split at the
    // first '=' only; and a negative group is dropped.
    const QString path =
        fnWrite("[M_PARA]\nP2-15=Sixteenth of group 2\nP1-02=Last of group 1\nP1-03=Beyond group 1\n"
                "P9-99=No such group\nP0-00\nP00=No dash\nP0-01=First=with equals\n"
                "P-1-00=Negative\n");
    // Loading with model M must also pick up the M_PARA section, for fnApplyParaNames to use
    // afterwards.
    setting.fnLoadMonItems(QStringLiteral("M"), path);
    EXPECT_TRUE(setting.fnApplyParaNames(mgr));
    EXPECT_EQ(mgr.m_groups[2][15].m_strComment, QStringLiteral("Sixteenth of group 2"));
    EXPECT_EQ(mgr.m_groups[1][2].m_strComment, QStringLiteral("Last of group 1"));
    EXPECT_EQ(mgr.m_groups[0][1].m_strComment, QStringLiteral("First=with equals"));
    EXPECT_EQ(mgr.m_groups[0][0].m_strComment, QString());
    int described = 0;
    for (const auto& group : mgr.m_groups)
        for (const CParaItem& item : group)
            described += item.m_strComment.isEmpty() ? 0 : 1;
    // Only the three in-range lines that have an '=' leave a comment; none of the other entries
    // writes anywhere.
    EXPECT_EQ(described, 3);
}

TEST_F(LangSettingTest, SectionBufferLimit) {
    // Lines are taken while they fit the section buffer with their terminators.
    QByteArray content("[M_Mon_Item]\n");
    const QByteArray line = "(1)" + QByteArray(96, 'a') + "\n"; // 99 characters + terminator
    // Each line takes 100 characters with its terminator, and one character of the buffer is held
    // back; with a 1001-character buffer, (1001 - 1) / 100 would give 10 lines.
    const int fitting = (CLangSetting::SECTION_BUFFER - 1) / 100;
    // Five extra lines make sure that the buffer limit, and not the end of the file, stops the
    // read.
    for (int i = 0; i < fitting + 5; ++i)
        content += line;
    CLangSetting setting;
    setting.fnLoadMonItems(QStringLiteral("M"), fnWrite(content));
    EXPECT_EQ(setting.fnGetLines().size(), fitting);
    // No partial line is taken, so the read count is a whole multiple of 100.
    EXPECT_EQ(setting.fnGetReadCount(), fitting * 100);
}

TEST_F(LangSettingTest, Utf16FileWithByteOrderMark) {
    const QString text = QStringLiteral("[M_Mon_Item]\r\n(5)轉速\r\n");
    // FF FE marks UTF-16 little-endian; the text's 16-bit units from utf16() are appended after it
    // as raw bytes.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    CLangSetting setting;
    setting.fnLoadMonItems(QStringLiteral("M"), fnWrite(bytes));
    ASSERT_EQ(setting.fnGetCount(), 1);
    EXPECT_EQ(setting.fnGetAt(0)->m_strText, QStringLiteral("轉速"));
}

TEST(LangSettingFiles, ShippedFilesHaveBothSectionsOfEveryModel) {
    for (const char* lang : {"ENG", "CHT", "CHS"}) {
        const QString path =
            QStringLiteral(MOVIK_BINARY_DIR "/app/data/Lang/%1/Setting.ini").arg(QLatin1String(lang));
        // Every shipped language file must hold, for each of the three models, monitor items, one
        // for each line read, and the parameter names that give P0-01 its comment.
        for (const char* model : {"VRKA_K-T", "VRKA_Q7", "VRKA_K-T-W"}) {
            CLangSetting setting;
            setting.fnLoadMonItems(QLatin1String(model), path);
            EXPECT_GT(setting.fnGetCount(), 0) << lang << " " << model;
            EXPECT_EQ(setting.fnGetCount(), setting.fnGetLines().size()) << lang << " " << model;
            CParaMgr mgr;
            // Six groups of 100 items leave room for every parameter from P0-00 up to P5-99, so
            // names inside that range are not dropped as out of range.
            for (int g = 0; g < 6; ++g)
                mgr.m_groups.emplace_back(size_t{100});
            // The return value is not checked here; the check is on P0-01's comment.
            setting.fnApplyParaNames(mgr);
            EXPECT_FALSE(mgr.m_groups[0][1].m_strComment.isEmpty()) << lang << " " << model;
        }
    }
}
