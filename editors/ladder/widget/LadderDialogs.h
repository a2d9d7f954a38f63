#pragma once

#include "editors/ladder/LadderJumpMacro.h"
#include "editors/ladder/LadderOperandInput.h"
#include "editors/ladder/widget/LadderViewDialogs.h"

#include <QDialog>

class CPouViewLD;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableWidget;

// The ladder view's element dialogs. Each one is a thin window over its rules in
// editors/ladder/; the controls carry their ids as object names. The functions below are how a
// view's command opens them.

// The operand of a contact or coil (kind 0..3 contacts, 5 coil, 4 with bInverse the inverted
// coil). True when the element was placed; the ladder's symbols are then brought up to date.
bool fnLdRunOperandDialog(CPouViewLD* pView, int nKind, bool bInverse, int nMask);
// The device comment; true with the new comment on OK.
bool fnLdRunDeviceCommentDialog(QWidget* pParent, const QString& device, QString& comment);
// The JUMP box at the cursor, with the condition code of the entry the cursor names (or 0).
bool fnLdRunJumpDialog(CPouViewLD* pView, int nCode);
// The MACRO box: the name and condition of the box being edited (or of the tree node), its
// string-map index (-1 for a new box); the created macro, if any, through ppCreated.
bool fnLdRunMacroDialog(CPouViewLD* pView, const QString& name, int nCode, int nMapIndex, bool bSelectOnly,
                        CPOU_BASE** ppCreated = nullptr);
// The row-comment window of the view's ladder: shown, centred, the cursor row selected.
class CDlgLdLineCmt;
CDlgLdLineCmt* fnLdShowLineCommentWindow(CPouViewLD* pView);

// The view's commands open these dialogs through this implementation (the operand, application
// instruction, JUMP, MACRO, device comment and row-comment dialogs); the other dialogs keep the refusing
// default, so a class that adds them derives from this one.
class CLadderDialogs : public ILadderViewDialogs {
public:
    bool fnElementDialog(CPouViewLD& view, int elemClass, int areaFilter, bool inverse) override;
    bool fnApplicationDialog(CPouViewLD& view) override;
    bool fnJumpDialog(CPouViewLD& view, const QString& name, int number) override;
    bool fnMacroDialog(CPouViewLD& view, const QString& name, int info, int index) override;
    bool fnDeviceCommentDialog(CPouViewLD& view, const QString& device) override;
    bool fnRowCommentWindow(CPouViewLD& view) override;
};
// Installs one process-wide CLadderDialogs.
void fnInstallLadderDialogs();

// Dialog 346: the operand of a contact or coil.
class CDlgLdDeviceTypeInput : public QDialog {
    Q_OBJECT
public:
    CDlgLdDeviceTypeInput(CPouViewLD* pView, int nMask, int nKind, bool bInverse, QWidget* pParent = nullptr);
    QComboBox* fnCombo() const { return m_pCombo; }
    void accept() override;

private:
    CPouViewLD* m_pView;
    CLdOperandInputModel m_model;
    QComboBox* m_pCombo;
};

// Dialog 348: declares a new variable for the operand dialog.
class CDlgLdSetVar : public QDialog {
    Q_OBJECT
public:
    CDlgLdSetVar(const QString& name, CPOU_BASE* pPou, int nMask, QWidget* pParent = nullptr);
    const stLdNewVar& fnResult() const { return m_result; }
    void accept() override;

private:
    void fnBrowse();

    CPOU_BASE* m_pPou;
    int m_nMask;
    stLdNewVar m_result;
    QLineEdit* m_pAddress;
    QLineEdit* m_pComment;
    QRadioButton* m_pLocal;
};

// Dialog 398: the comment of a device.
class CDlgDeviceCmt : public QDialog {
    Q_OBJECT
public:
    CDlgDeviceCmt(const QString& device, const QString& comment, QWidget* pParent = nullptr);
    QString fnComment() const;

private:
    QLineEdit* m_pComment;
};

// Dialog 331: the row comments of a ladder in a grid (row r holds the comment of ladder row
// r - 1). It edits the ladder's row comments in place and only hides when closed.
class CDlgLdLineCmt : public QDialog {
    Q_OBJECT
public:
    explicit CDlgLdLineCmt(CPouViewLD* pView);
    QTableWidget* fnGrid() const { return m_pGrid; }
    // The row labels after rows were inserted or deleted.
    void fnFillRowHeaders();
    // The labels, then the cursor row's comment cell selected.
    void fnShowCursorRow();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    CPouViewLD* m_pView;
    QTableWidget* m_pGrid;
    bool m_bFilling = false;
};

// Dialog 370: the label and condition of a JUMP box.
class CDlgExtJump : public QDialog {
    Q_OBJECT
public:
    CDlgExtJump(CPouViewLD* pView, int nCode, QWidget* pParent = nullptr);
    void accept() override;

private:
    CPouViewLD* m_pView;
    CLdJumpModel m_model;
    QComboBox* m_pLabel;
    QComboBox* m_pCondition;
};

// Dialog 402: chooses or creates the macro of a MACRO box.
class CDlgLdMacro : public QDialog {
    Q_OBJECT
public:
    CDlgLdMacro(CPouViewLD* pView, const QString& name, int nCode, int nMapIndex, bool bSelectOnly,
                QWidget* pParent = nullptr);
    CPOU_BASE* fnGetCreated() const { return m_model.fnGetCreated(); }
    void accept() override;
    void fnCreateAndSelect();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int fnCondition() const;
    void fnDone(CLdMacroModel::E_RESULT r);

    CPouViewLD* m_pView;
    CLdMacroModel m_model;
    QLineEdit* m_pName;
    QLineEdit* m_pComment;
    QListWidget* m_pList;
    QRadioButton* m_pRadios[3];
};
