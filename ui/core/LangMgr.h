#pragma once

#include "foundation/CommandIds.h"

#include <QLocale>
#include <QString>

#include <memory>

class QTranslator;

// One row of the language table: the folder name of the language (below "Lang" and "HELP"), its
// string table module, and the menu command that selects it.
struct tagLangDll {
    const char* name;
    const char* module;
    int command;
};

// Indexed by the language code: 0 English, 1 Traditional Chinese, 2 Simplified Chinese.
inline constexpr tagLangDll kLangTable[] = {
    {"ENG", "En.qm", ID_LANG_ENG},
    {"CHT", "TC.qm", ID_LANG_CHT},
    {"CHS", "SC.qm", ID_LANG_CHS},
};
inline constexpr int kLangCount = 3;

// The text of a string id, for dialogs that take their texts from outside.
class ILang {
public:
    virtual ~ILang() = default;
    virtual QString fnGetString(int id) = 0;
};

// The process-wide ILang over fnLoadString.
class ILangImpl : public ILang {
public:
    static ILangImpl& stFnGetInstance();
    QString fnGetString(int id) override;
};

// Qt's own translation of a language (the buttons of the standard dialogs, the file dialog),
// installed in the application for as long as it is held. Every program of the product that
// shows Qt's dialogs holds one for its language.
class CQtTable {
public:
    CQtTable() = default;
    ~CQtTable();
    CQtTable(const CQtTable&) = delete;
    CQtTable& operator=(const CQtTable&) = delete;

    // Replaces the table held by Qt's table of the language (a code of kLangTable); English needs
    // none, and none is installed before the application exists. Installing a table tells every
    // widget to renew its texts. False when the language's table could not be loaded.
    bool fnSetLang(int code);
    bool fnIsLoaded() const { return m_pTable != nullptr; }
    // Qt's name of a language's locale ("zh_TW", "zh_CN", "en").
    static QString stFnLocaleName(int code);

private:
    std::unique_ptr<QTranslator> m_pTable;
};

// The language manager: the active language and its loaded string table module. The program's
// own table (Traditional Chinese) is built in and answers what the module does not hold.
class CLangMgr {
public:
    enum E_LANG { LANG_ENG = 0, LANG_CHT = 1, LANG_CHS = 2 };

    // Reads "Language"/"CurrentLang" (default: from the locale) and loads that language's module
    // from the folder of the string table modules.
    explicit CLangMgr(const QString& langFolder);
    ~CLangMgr();
    CLangMgr(const CLangMgr&) = delete;
    CLangMgr& operator=(const CLangMgr&) = delete;

    // The process-wide manager over "<program folder>/data/Lang", built on first use.
    static CLangMgr& stFnGetInstance();
    // Forgets the process-wide manager (tests).
    static void stFnReset();
    // The default language of a locale: a Chinese locale of the mainland or Singapore gives
    // Simplified Chinese, any other Chinese locale Traditional Chinese, anything else English.
    static int stFnDefaultLang(const QLocale& locale);
    // The folder of the string table modules and language files beside the program.
    static QString stFnGetLangFolder();

    int fnGetLang() const { return m_nLang; }
    QString fnGetLangName() const;
    QString fnGetModulePath() const;
    bool fnIsModuleLoaded() const { return m_pModule != nullptr; }
    // "<lang folder>/<ENG|CHT|CHS>/Setting.ini" of the active language.
    QString fnGetLangSettingPath() const;

    // Switches the language, stores it in the profile and loads its module; a module that cannot
    // be loaded leaves the built-in texts. Codes outside the table are ignored.
    void fnSetLang(int code);

    // The text of a string id: the module first, then the built-in table; "" when neither has it.
    QString fnLoadString(int id) const;

    // Whether Qt's own translation of the active language is installed (none for English).
    bool fnIsQtTableLoaded() const { return m_qtTable.fnIsLoaded(); }

private:
    void fnLoadModule();

    QString m_strFolder;
    int m_nLang = LANG_ENG;
    std::unique_ptr<QTranslator> m_pModule;
    CQtTable m_qtTable;
};

// The text of a string id in the active language (CLangMgr::stFnGetInstance).
QString fnLoadString(int id);
