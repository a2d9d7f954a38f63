/*
 * Provides the tool's user-facing services: warnings, yes/no questions and folder picking, each
 * run on the UI thread with EUiCall::kWait, plus string lookup by id. Language switching keeps
 * three function-local tables: an application-installed translator, a string-id table that is
 * never installed, and Qt's own texts. Each switch clears all three before loading the new
 * language. The start language comes from the tool hand-over, else from the system locale.
 */
#include "toolkit/ToolkitUi.h"

#include "ui/core/LangMgr.h"
#include "ui/core/ToolHandOver.h"
#include "toolkit/core/ToolkitModel.h"
#include "ui/core/UiThread.h"
#include "ui/WindowTitleFit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <memory>

void CToolkitUiServices::fnMessageBox(const QString& text) {
    fnRunOnUiThread(
        this,
        [&] {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("VRKToolkit"), text, QMessageBox::Ok,
                            m_pWindow);
            box.exec();
        },
        EUiCall::kWait);
}

bool CToolkitUiServices::fnAskYesNo(const QString& text, bool bDefault) {
    // Starting from the default means the caller still gets bDefault if the lambda never sets it.
    bool bYes = bDefault;
    fnRunOnUiThread(
        this,
        [&] {
            QMessageBox box(QMessageBox::Question, QStringLiteral("VRKToolkit"), text,
                            QMessageBox::Yes | QMessageBox::No, m_pWindow);
            box.setDefaultButton(bDefault ? QMessageBox::Yes : QMessageBox::No);
            bYes = box.exec() == QMessageBox::Yes;
        },
        EUiCall::kWait);
    return bYes;
}

bool CToolkitUiServices::fnBrowseFolder(const QString& title, const QString& startFolder, QString& path) {
    fnRunOnUiThread(
        this, [&] { path = QFileDialog::getExistingDirectory(m_pWindow, title, startFolder); },
        EUiCall::kWait);
    // The folder dialog yields an empty string on cancel, so false means no folder was chosen.
    return !path.isEmpty();
}

namespace {
std::unique_ptr<QTranslator>& fnTable() {
    static std::unique_ptr<QTranslator> table;
    return table;
}
// The editor's string table of the tool's language (not installed: it answers string ids only).
std::unique_ptr<QTranslator>& fnStringTable() {
    static std::unique_ptr<QTranslator> table;
    return table;
}
// Qt's own texts in the tool's language: the buttons of its message boxes, the folder dialog.
CQtTable& fnQtTable() {
    static CQtTable table;
    return table;
}
} // namespace

QString CToolkitUiServices::fnLoadString(int id) {
    const std::unique_ptr<QTranslator>& table = fnStringTable();
    // Ids are looked up by their decimal text with no context, e.g. 42 as "42"; with no table
    // loaded the result is empty.
    return table ? table->translate(nullptr, QByteArray::number(id).constData()) : QString();
}

bool fnSetToolkitLanguage(int code, const QString& folder) {
    if (fnTable()) {
        // The old translator is uninstalled before the pointer frees it.
        QCoreApplication::removeTranslator(fnTable().get());
        fnTable().reset();
    }
    fnStringTable().reset();
    fnQtTable().fnSetLang(code);
    const QString dir = folder.isEmpty() ? CLangMgr::stFnGetLangFolder() : folder;
    // A code outside the table, or a failed load, leaves no string table, so fnLoadString then
    // returns empty strings.
    if (code >= 0 && code < kLangCount) {
        auto strings = std::make_unique<QTranslator>();
        if (strings->load(QString::fromLatin1(kLangTable[code].module), dir))
            fnStringTable() = std::move(strings);
    }
    const char* names[] = {nullptr, "VRKToolkit_TC", "VRKToolkit_SC"};
    // Only codes 1 and 2 have an installed translator; code 0 succeeds without one, and any other
    // code returns false after the tables above were already reset.
    if (code < 1 || code > 2)
        return code == 0;
    auto table = std::make_unique<QTranslator>();
    // On failure nothing stays installed and the function returns false.
    if (!table->load(QString::fromLatin1(names[code]), dir))
        return false;
    QCoreApplication::installTranslator(table.get());
    fnTable() = std::move(table);
    return true;
}

int fnGetToolkitDefaultLanguage() {
    return CLangMgr::stFnDefaultLang(QLocale::system());
}

int fnGetToolkitStartLanguage(const QProcessEnvironment& env) {
    const int lang = fnReadToolHandOver(env).nLang;
    // A negative hand-over value means none was given.
    return lang >= 0 ? lang : fnGetToolkitDefaultLanguage();
}

void fnFitToolkitWindowsToTitles() {
    static CWindowTitleFit s_titleFit;
    // The static initializer runs once, so repeated calls install the filter only once; s_titleFit
    // is static, so it outlives every use.
    static const bool bInstalled = [] {
        qApp->installEventFilter(&s_titleFit);
        return true;
    }();
    Q_UNUSED(bInstalled);
}
