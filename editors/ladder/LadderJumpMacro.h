#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class CLadder;
class CLadderEditModel;
class CPOU_BASE;

// Condition codes of JUMP and MACRO boxes and the index of the dialogs' three choices (ON, PLS,
// PLF): 1 -> 0, 3 -> 1, 4 -> 2, any other code -> 0.
int fnLdConditionIndex(int nCode);
int fnLdConditionCode(int nIndex);

// The device comment dialog: the comment of MV0 to MV59 cannot be edited.
bool fnLdDeviceCommentEditable(const QString& device);

// The row-comment grid: row labels ("*" before the number of a row that ends in an output) and
// the number of grid rows (the header row, then each ladder row up to the last one used).
struct stLdLineCmtRows {
    int nGridRows = 2;
    QStringList labels; // of grid rows 1 and on
};
stLdLineCmtRows fnLdLineCmtRows(const CLadder& lad);
// The grid row that shows a ladder row: row + 1, or the last grid row when that lies beyond.
int fnLdLineCmtGridRow(int nGridRows, int nLadderRow);

// The JUMP dialog: labels P0 to P254; OK stores the jump and places the box.
QStringList fnLdJumpLabels();
class CLdJumpModel {
public:
    enum E_RESULT { R_STAY, R_INSERTED, R_REFUSED };
    CLdJumpModel(CLadderEditModel* pView, int nCode)
        : m_pView(pView), m_nCondition(fnLdConditionIndex(nCode)) {}
    int fnGetConditionIndex() const { return m_nCondition; }
    E_RESULT fnAccept(const QString& label, int nConditionIndex);

private:
    CLadderEditModel* m_pView;
    int m_nCondition;
};

// The MACRO dialog: the MSM macros of the ladder POU, choosing or creating one, and the box.
class CLdMacroModel {
public:
    enum E_RESULT { R_STAY, R_INSERTED, R_REFUSED, R_NOTHING };
    // nCode: the box's stored condition (3 for a new box); nMapIndex: the box's string-map index
    // (-1 for a new box).
    CLdMacroModel(CLadderEditModel* pView, const QString& name, int nCode, int nMapIndex, bool bSelectOnly);
    // The macro names in list order and the one selected (-1 in an empty list).
    QStringList fnMacroNames() const;
    int fnInitialSelection() const;
    int fnGetConditionIndex() const { return m_nCondition; }
    bool fnIsSelectOnly() const { return m_bSelectOnly; }
    // Select with the macro of that name (empty: nothing selected).
    E_RESULT fnSelect(const QString& macroName, int nConditionIndex);
    // Create and select. On R_STAY the focus goes back to the name edit (fnSelectName: the name
    // is selected there too).
    E_RESULT fnCreate(const QString& name, const QString& comment, int nConditionIndex);
    bool fnSelectName() const { return m_bSelectName; }
    CPOU_BASE* fnGetCreated() const { return m_pCreated; }

private:
    E_RESULT select(const QString& macroName, int nConditionIndex, class CLdDialogUndo& undo);

    CLadderEditModel* m_pView;
    CPOU_BASE* m_pPou;
    QString m_strName;
    int m_nCondition;
    int m_nMapIndex;
    bool m_bSelectOnly;
    bool m_bSelectName = false;
    CPOU_BASE* m_pCreated = nullptr;
};
// Shown when the ladder's macro map has no free entry.
QString fnLdMacroMapFullText();
