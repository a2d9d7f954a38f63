#include "toolkit/ToolkitUi.h"

#include "ui/core/LangMgr.h"
#include "toolkit/core/ToolkitModel.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QThread>
#include <QTranslator>

#include <memory>

void fnRunOnThreadOf(QObject* obj, const std::function<void()>& fn, bool bWait) {
    if (QThread::currentThread() == obj->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(obj, fn, bWait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void CToolkitUiServices::fnMessageBox(const QString& text) {
    fnRunOnThreadOf(
        this,
        [&] {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("VRKToolkit"), text, QMessageBox::Ok, m_pWindow);
            box.exec();
        },
        true);
}

bool CToolkitUiServices::fnAskYesNo(const QString& text, bool bDefault) {
    bool bYes = bDefault;
    fnRunOnThreadOf(
        this,
        [&] {
            QMessageBox box(QMessageBox::Question, QStringLiteral("VRKToolkit"), text,
                            QMessageBox::Yes | QMessageBox::No, m_pWindow);
            box.setDefaultButton(bDefault ? QMessageBox::Yes : QMessageBox::No);
            bYes = box.exec() == QMessageBox::Yes;
        },
        true);
    return bYes;
}

bool CToolkitUiServices::fnBrowseFolder(const QString& title, const QString& startFolder, QString& path) {
    fnRunOnThreadOf(
        this, [&] { path = QFileDialog::getExistingDirectory(m_pWindow, title, startFolder); }, true);
    return !path.isEmpty();
}

namespace {
std::unique_ptr<QTranslator>& fnTable() {
    static std::unique_ptr<QTranslator> table;
    return table;
}
} // namespace

bool fnSetToolkitLanguage(int code, const QString& folder) {
    if (fnTable()) {
        QCoreApplication::removeTranslator(fnTable().get());
        fnTable().reset();
    }
    const char* names[] = {nullptr, "VRKToolkit_TC", "VRKToolkit_SC"};
    if (code < 1 || code > 2)
        return code == 0;
    auto table = std::make_unique<QTranslator>();
    const QString dir = folder.isEmpty() ? CLangMgr::stFnGetLangFolder() : folder;
    if (!table->load(QString::fromLatin1(names[code]), dir))
        return false;
    QCoreApplication::installTranslator(table.get());
    fnTable() = std::move(table);
    return true;
}

int fnGetToolkitDefaultLanguage() {
    return CLangMgr::stFnDefaultLang(QLocale::system());
}
