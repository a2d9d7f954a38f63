/*
 * Keeps the program's active language and turns string ids into texts. The process-wide manager is
 * built on first use; its constructor and fnSetLang settle on a checked language code, tell
 * CPOU_BASE, and load that language's translator module from the language folder. fnLoadString
 * asks the module first and the built-in table second, so a missing or partial module still leaves
 * texts. CQtTable keeps Qt's own translation installed in the application and removes it when it
 * is replaced or destroyed.
 */
#include "ui/core/LangMgr.h"

#include "foundation/Profile.h"
#include "foundation/UtilFunc.h"
#include "pou/PouBase.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

constexpr char kCurrentLangKey[] = "Language/CurrentLang";

// A unique_ptr so that stFnReset can drop the manager and the next stFnGetInstance builds a fresh
// one.
std::unique_ptr<CLangMgr>& fnInstance() {
    static std::unique_ptr<CLangMgr> p;
    return p;
}

// The program's own string table, compiled into the program.
const QTranslator& fnBuiltinTable() {
    static QTranslator table;
    // Loaded once, on first use; a failed load only warns and leaves an empty table.
    static const bool loaded = [] {
        const bool ok = table.load(QStringLiteral(":/lang/TC.qm"));
        if (!ok)
            qWarning("The built-in string table is missing");
        return ok;
    }();
    Q_UNUSED(loaded);
    return table;
}

bool fnIsLangCode(int code) {
    return code >= 0 && code < kLangCount;
}

} // namespace

ILangImpl& ILangImpl::stFnGetInstance() {
    static ILangImpl impl;
    return impl;
}

QString ILangImpl::fnGetString(int id) {
    return fnLoadString(id);
}

CLangMgr::CLangMgr(const QString& langFolder) : m_strFolder(langFolder) {
    const int def = stFnDefaultLang(QLocale::system());
    bool ok = false;
    // A stored 1 gives Traditional Chinese; a stored 7 or a non-number fails the check and the
    // locale's default is used, without being written back.
    const int code = CProfile().value(QLatin1String(kCurrentLangKey), def).toInt(&ok);
    m_nLang = ok && fnIsLangCode(code) ? code : def;
    CPOU_BASE::stFnSetUiLanguage(m_nLang);
    fnLoadModule();
}

CLangMgr::~CLangMgr() = default;

CLangMgr& CLangMgr::stFnGetInstance() {
    std::unique_ptr<CLangMgr>& p = fnInstance();
    if (!p)
        p = std::make_unique<CLangMgr>(stFnGetLangFolder());
    return *p;
}

void CLangMgr::stFnReset() {
    fnInstance().reset();
}

int CLangMgr::stFnDefaultLang(const QLocale& locale) {
    if (locale.language() != QLocale::Chinese)
        return LANG_ENG;
    const QLocale::Territory t = locale.territory();
    // zh_SG gives Simplified Chinese, zh_HK Traditional Chinese, fr_FR English.
    return t == QLocale::China || t == QLocale::Singapore ? LANG_CHS : LANG_CHT;
}

QString CLangMgr::stFnGetLangFolder() {
    return fnGetAppFilePath(QStringLiteral("data/Lang"));
}

QString CLangMgr::fnGetLangName() const {
    // m_nLang always indexes the table: both the constructor and fnSetLang store only checked
    // codes.
    return QString::fromLatin1(kLangTable[m_nLang].name);
}

QString CLangMgr::fnGetModulePath() const {
    return m_strFolder + u'/' + QString::fromLatin1(kLangTable[m_nLang].module);
}

QString CLangMgr::fnGetLangSettingPath() const {
    return m_strFolder + u'/' + fnGetLangName() + QStringLiteral("/Setting.ini");
}

void CLangMgr::fnSetLang(int code) {
    if (!fnIsLangCode(code))
        return;
    m_nLang = code;
    CProfile().setValue(QLatin1String(kCurrentLangKey), code);
    CPOU_BASE::stFnSetUiLanguage(code);
    fnLoadModule();
}

void CLangMgr::fnLoadModule() {
    // The old module is dropped first, so a failed load leaves no module rather than the previous
    // language's.
    m_pModule.reset();
    auto module = std::make_unique<QTranslator>();
    if (module->load(fnGetModulePath()))
        m_pModule = std::move(module);
    // Qt's own texts (the buttons of the standard dialogs, the file dialog) follow the language.
    m_qtTable.fnSetLang(m_nLang);
}

CQtTable::~CQtTable() {
    // Skipped once the application is gone at shutdown.
    if (m_pTable && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_pTable.get());
}

QString CQtTable::stFnLocaleName(int code) {
    switch (code) {
    case CLangMgr::LANG_CHT:
        return QStringLiteral("zh_TW");
    case CLangMgr::LANG_CHS:
        return QStringLiteral("zh_CN");
    default:
        return QStringLiteral("en");
    }
}

bool CQtTable::fnSetLang(int code) {
    if (m_pTable) {
        QCoreApplication::removeTranslator(m_pTable.get());
        m_pTable.reset();
    }
    // English gives true with no table held; a bad code, or no application yet, gives false.
    if (!fnIsLangCode(code) || code == CLangMgr::LANG_ENG || !QCoreApplication::instance())
        return code == CLangMgr::LANG_ENG;
    auto table = std::make_unique<QTranslator>();
    if (!table->load(QStringLiteral("qt_") + stFnLocaleName(code),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(table.get()))
        return false;
    m_pTable = std::move(table);
    return true;
}

QString CLangMgr::fnLoadString(int id) const {
    // Looked up as decimal text with no context: id 1234 is key "1234".
    const QByteArray key = QByteArray::number(id);
    if (m_pModule) {
        const QString text = m_pModule->translate(nullptr, key.constData());
        if (!text.isEmpty())
            return text;
    }
    const QString text = fnBuiltinTable().translate(nullptr, key.constData());
    return text.isNull() ? QStringLiteral("") : text;
}

QString fnLoadString(int id) {
    return CLangMgr::stFnGetInstance().fnLoadString(id);
}
