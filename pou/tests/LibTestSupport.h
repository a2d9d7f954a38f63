#pragma once

// What the library, manager, API map and object class tests share: a fixture that starts from a
// clean core context with a private profile, a silent user interface that keeps its messages,
// an output pane that keeps its lines, and small builders.

#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "foundation/Profile.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiLib.h"
#include "pou/PouBase.h"
#include "model/VariableTable.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class CKeptUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { messages << text; }
    bool fnAskYesNo(const QString&, bool bDefault) override { return bDefault; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    // Numbered: the string table answers each id with "<id>", so a test sees which texts came
    // from the language tables.
    QString fnLoadString(int id) override { return numbered ? QStringLiteral("<%1>").arg(id) : QString(); }
    QStringList messages;
    bool numbered = false;
};

class CKeptOutput : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override { lines << text; }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    QStringList lines;
};

class LibFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(profile.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
        fnSetUiServices(&ui);
        fnSetZqMPOutput(&out);
    }
    void TearDown() override {
        fnSetUiServices(nullptr);
        fnSetZqMPOutput(nullptr);
        fnResetCoreContext();
    }
    // Points the device libraries of the model at a folder of the user's choice.
    static void fnSetLibPath(const QString& model, const QString& path) {
        CProfile profileFile;
        profileFile.setValue(QStringLiteral("API/%1/Path").arg(model), path);
        profileFile.sync();
    }
    QString fnPath(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    QTemporaryDir profile;
    CKeptUi ui;
    CKeptOutput out;
};

// The libraries shipped beside the program live in the test program's own folder, which every
// test of the program shares, and its tests run side by side: a test that writes there holds
// this lock until it has taken its libraries away again.
class ShippedLibsLock {
public:
    ShippedLibsLock() : m_lock(fnGetAppFolder() + QStringLiteral("/Lib.lock")) {
        m_lock.setStaleLockTime(0);
        m_bLocked = m_lock.lock();
    }
    ~ShippedLibsLock() { QDir(fnGetAppFolder() + QStringLiteral("/Lib")).removeRecursively(); }
    bool fnIsLocked() const { return m_bLocked; }

private:
    QLockFile m_lock;
    bool m_bLocked = false;
};

// An item with an input, an output (an API BOOL) and an in-out variable and a line of text.
inline CPOU_BASE* fnAddTestItem(CAPI_Folder& folder, const QString& name) {
    CPOU_BASE* pItem = nullptr;
    if (folder.fnAddItem(name, QStringLiteral("test item"), CPOU_BASE::LANG_MSM, pItem) != 0)
        return nullptr;
    CVariableTableBase* t = pItem->fnGetVarTable();
    t->fnAddVar(false, QStringLiteral("In1"), CVarType::VT_VAR_INPUT, true, QString(), QString(), false,
                QStringLiteral("INT"), QString(), QStringLiteral("0"), nullptr, 0, false, 0.0);
    t->fnAddVar(true, QStringLiteral("Done"), CVarType::VT_VAR_OUTPUT, true, QString(), QString(), false,
                QStringLiteral("INT"), QString(), QStringLiteral("0"), nullptr, 0, false, 0.0);
    t->fnAddVar(false, QStringLiteral("Buf"), CVarType::VT_VAR_IN_OUT, true, QString(), QString(), false,
                QStringLiteral("DINT"), QString(), QString(), nullptr, 0, false, 0.0);
    pItem->fnSetMsmText({QStringLiteral(" LD X0.0"), QStringLiteral("; 註解")});
    return pItem;
}

// A library with two folders and three items, saved into the folder as the file name.
inline std::unique_ptr<CAPI_Lib> fnMakeTestLib(const QString& folder, const QString& fileName) {
    auto lib = std::make_unique<CAPI_Lib>(CDevInfo(), folder, fileName);
    CAPI_Folder* f = nullptr;
    lib->fnGetOrAddFolder(QStringLiteral("Motion"), f);
    fnAddTestItem(*f, QStringLiteral("motor_on"));
    fnAddTestItem(*f, QStringLiteral("Pid"));
    lib->fnGetOrAddFolder(QStringLiteral("Misc"), f);
    fnAddTestItem(*f, QStringLiteral("Calc"));
    return lib;
}

// The compound file of a library's storage, for comparing two libraries whole.
inline QByteArray fnLibBytes(CAPI_Lib& lib) {
    CStoragePtr root = CStorage::fnCreateRoot();
    EXPECT_EQ(lib.fnSave(root.get()), S_OK);
    QByteArray bytes;
    EXPECT_EQ(root->fnSaveToMemory(bytes), S_OK);
    return bytes;
}

inline QByteArray fnReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool fnWriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
