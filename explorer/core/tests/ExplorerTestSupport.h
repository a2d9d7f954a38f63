#pragma once

// What the project tree tests share: a user interface that answers the string ids the tree uses
// and records every message and question, and a project with one device.

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"
#include "foundation/tests/QtPrinters.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace explorertest {

class CTreeUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_shown.append(text); }
    bool fnAskYesNo(const QString& text, bool bDefault) override {
        m_shown.append(text);
        return m_answers.isEmpty() ? bDefault : m_answers.takeFirst();
    }
    bool fnBrowseFolder(const QString&, const QString&, QString& path) override {
        path.clear();
        return false;
    }
    QString fnLoadString(int id) override {
        // Numbered: every id answers "<id>", so a test sees which texts came from the tables.
        if (m_bNumbered)
            return QStringLiteral("<%1>").arg(id);
        static const QHash<int, QString> kTexts{
            {146, QStringLiteral("Debug POU")},
            {149, QStringLiteral("Tasks")},
            {150, QStringLiteral("Initial program [Task_0]")},
            {151, QStringLiteral("Task_0 [PLC-cyclic")},
            {152, QStringLiteral("Task_1 [Motion-cyclic")},
            {153, QStringLiteral("Task_2 [Motion-cyclic")},
            {154, QStringLiteral("Task_3 [Motion-cyclic")},
            {155, QStringLiteral("Task_1 [Motion-triggered]")},
            {156, QStringLiteral("Task_2 [Motion-triggered]")},
            {158, QStringLiteral("Task_3 [Motion-triggered]")},
            {159, QStringLiteral("Task_background [PLC-background]")},
            {196, QStringLiteral("Name already used")},
            {60201, QStringLiteral("The POU name \"%1\" in %2 is refused: %3\nNothing was imported.")},
        };
        // Texts given with their built-in wording (the later ids) keep it; the others show
        // their id.
        return kTexts.value(id, id >= 60000 ? QString() : QStringLiteral("S%1").arg(id));
    }
    QStringList m_shown;
    QList<bool> m_answers;
    bool m_bNumbered = false;
};

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&m_ui);
        m_pProject = std::make_unique<CProject>(0, QStringLiteral("Line1"), QString());
        m_pDev = m_pProject->fnGetCurDevice();
        m_pTm = dynamic_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
        m_pProject->fnSetModified(false);
        m_pProject->fnSetNeedCompile(false);
    }
    void TearDown() override {
        m_pProject.reset();
        fnResetCoreContext();
    }
    CPOU_BASE* fnNew(int kind, const QString& name, int lang, int subLang = 0) {
        return m_pTm->fnNewPou(kind, name, lang, subLang ? subLang : lang, lang != CPOU_BASE::LANG_LD,
                               nullptr, nullptr);
    }
    CTreeUi m_ui;
    std::unique_ptr<CProject> m_pProject;
    CDeviceBase* m_pDev = nullptr;
    CTaskMgrBase* m_pTm = nullptr;
};

} // namespace explorertest
