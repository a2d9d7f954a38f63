#pragma once

#include "assembler/ZqMPServices.h"
#include "editors/ladder/LadderEditModel.h"
#include "foundation/UiServices.h"
#include "ladc/tests/LadText.h"
#include "foundation/CoreContext.h"
#include "pou/PouBase.h"
#include "pou/PouDevice.h"
#include "foundation/tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <ostream>

// The output pane's lines as texts the tests read.
class CQuietOutput : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override { m_lines << text; }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    void fnShowOutputPane() override { ++m_nShown; }
    void fnClear() override { m_lines.clear(); }
    QStringList m_lines;
    int m_nShown = 0;
};

// A device whose POUs always assemble.
class CAssemblesDevice : public IPouDevice {
public:
    bool fnCompilePouAsProgram(const QStringList&, CPOU_BASE*, const std::vector<int>*) override {
        return true;
    }
};

// Message boxes as texts the tests read.
class CEditBoxes : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_texts << text; }
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    // Numbered: the string table answers each id with "<id>", so a test sees which texts came
    // from the language tables.
    QString fnLoadString(int id) override { return m_bNumbered ? QStringLiteral("<%1>").arg(id) : QString(); }
    QStringList m_texts;
    bool m_bNumbered = false;
};

class CEditHost : public ILadderEditHost {
public:
    bool fnIsMonitoring() const override { return m_bMonitoring; }
    bool fnIsOnline() const override { return m_bOnline; }
    void fnSetProjectModified() override { ++m_nModified; }
    void fnTakeUndoSnapshot() override { ++m_nUndo; }
    void fnOpenCommandEntry(QChar c) override { m_opened += c; }
    void fnApplyStyle(int style, int detailH) override {
        m_nStyle = style;
        m_nDetailH = detailH;
    }
    void fnShowTip(int inst, int, int) override { m_nTip = inst; }
    bool m_bMonitoring = false;
    bool m_bOnline = false;
    int m_nModified = 0;
    int m_nUndo = 0;
    QString m_opened;
    int m_nStyle = -1;
    int m_nDetailH = -1;
    int m_nTip = -2;
};

// A ladder made from the grid notation, its editing model and the message boxes.
class LadderEditFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fnSetUiServices(&m_boxes);
        CLadderEditModel::stFnSetInsertMode(false);
    }
    void TearDown() override {
        fnSetUiServices(nullptr);
        CLadderEditModel::stFnSetInsertMode(false);
    }
    void make(const char* text, int rows = 400) {
        m_pModel.reset();
        m_pLad = fnMakeLadder(QString::fromUtf8(text), 10, nullptr, rows);
        m_pModel = std::make_unique<CLadderEditModel>(m_pLad.get(), &m_host);
        m_pModel->fnSetGeometry(40, 30, 480, 300);
    }
    CLadder& lad() { return *m_pLad; }
    CLadderEditModel& m() { return *m_pModel; }
    QByteArray bytes() const {
        return QByteArray(reinterpret_cast<const char*>(static_cast<const CLadder&>(*m_pLad).fnGetCells()),
                          m_pLad->fnGetGridBytes());
    }
    // Sets the cursor and the pending element and inserts it.
    bool put(int row, int col, int cls, const char* typed = "", int inst = -1) {
        m().fnSetCursor(row, col < 0 ? -8 : col * 8);
        m().fnSetPending(cls, QString::fromLatin1(typed), inst);
        return m().fnInsertElement();
    }
    // Rows of the grid in the notation (trailing empty cells left out).
    QString dump(int from, int to) const;
    // Connection codes of one row.
    QString codes(int row) const;

    CEditBoxes m_boxes;
    CEditHost m_host;
    std::unique_ptr<CLadder> m_pLad;
    std::unique_ptr<CLadderEditModel> m_pModel;
};

// The ladder of a POU of a device whose programs assemble (what the conversion and the trigger
// table need), with the output pane and the message boxes the tests read.
class LadderPouFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        m_pPou =
            std::make_unique<CPOU_BASE>(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("MAIN"), &m_device,
                                        CPOU_BASE::LANG_LD, CPOU_BASE::LANG_LD, false, nullptr);
        fnSetZqMPOutput(&m_out);
        fnSetUiServices(&m_boxes);
    }
    void TearDown() override {
        fnSetZqMPOutput(nullptr);
        fnSetUiServices(nullptr);
        m_pPou.reset();
        fnResetCoreContext();
        CLadderEditModel::stFnSetInsertMode(false);
    }
    CLadder& lad() { return *m_pPou->fnGetLadder(); }

    CQuietOutput m_out;
    CEditBoxes m_boxes;
    CEditHost m_host;
    CAssemblesDevice m_device;
    std::unique_ptr<CPOU_BASE> m_pPou;
};
