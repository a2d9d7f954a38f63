#pragma once

// What the variable editing tests share: a user interface that records every message and
// question in order and answers questions from a script, an object class for the object cases,
// and a project with one device whose instruction database is loaded.

#include "assembler/ZqMP.h"
#include "foundation/CoreContext.h"
#include "foundation/UiServices.h"
#include "model/DataType.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"
#include "foundation/tests/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include <ostream>

// Texts print as texts in the failures.

namespace vartest {

class CScriptUi : public IUiServices {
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
    // Numbered: the string table answers each id with "<id>", so a test sees which texts came
    // from the language tables.
    QString fnLoadString(int id) override { return m_bNumbered ? QStringLiteral("<%1>").arg(id) : QString(); }
    QStringList m_shown;
    QList<bool> m_answers;
    bool m_bNumbered = false;
};

// One class "Axis": Speed (takes a value) and State (read only), both INT.
class CAxisClass : public IObjectClassInfo {
public:
    bool fnGetClassInfo(const QString& typeText, stClassInfo& info) const override {
        if (fnClassName(typeText) != QLatin1String("Axis"))
            return false;
        info.strName = QStringLiteral("Axis");
        info.nSize = 2;
        info.attrs = {stClassAttrInfo{QStringLiteral("Speed"), 0, QStringLiteral("INT"), 2},
                      stClassAttrInfo{QStringLiteral("State"), 1, QStringLiteral("INT"), 0}};
        return true;
    }
    int fnGetAttrCount(const QString& t) const override {
        return fnClassName(t) == QLatin1String("Axis") ? 2 : 0;
    }
    int fnGetClassSize(const QString& t) const override {
        return fnClassName(t) == QLatin1String("Axis") ? 2 : 0;
    }
    QString fnGetInitValue(const QString&) const override { return QStringLiteral("0,0"); }
    void fnAddUsedObj(int, int) override {}

private:
    static QString fnClassName(const QString& typeText) {
        const qsizetype at = typeText.indexOf(QLatin1String(" OF "));
        return (at >= 0 ? typeText.mid(at + 4) : typeText).trimmed();
    }
};

class VarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&m_ui);
        m_pProject = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
        // The instruction names, whatever folder the device looked in.
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
        m_pDev = m_pProject->fnGetCurDevice();
        m_pGlobals = m_pDev->fnGetGlobalVarTable();
        m_pGlobals->fnDeleteAll();
        fnSetObjectClassInfo(&m_axis);
        m_pProject->fnSetModified(false);
        m_pProject->fnSetNeedCompile(false);
        m_ui.m_shown.clear();
    }
    void TearDown() override {
        fnSetObjectClassInfo(nullptr);
        m_pProject.reset();
        fnResetCoreContext();
    }
    CVariableTableBase::Var_UserDB* fnAdd(const QString& name, const QString& type, const QString& address,
                                          const QString& init = QStringLiteral("0"), bool bRetain = false,
                                          const QString& comment = QString()) {
        return m_pGlobals->fnAddVar(false, name, CVarType::VT_VAR, address.isEmpty(), address, comment,
                                    bRetain, type, QStringLiteral("INT"), init, nullptr, 0, false, 0.0);
    }

    CScriptUi m_ui;
    CAxisClass m_axis;
    std::unique_ptr<CProject> m_pProject;
    CDeviceBase* m_pDev = nullptr;
    CVariableTableBase* m_pGlobals = nullptr;
};

} // namespace vartest
