#pragma once

#include "editors/text/FindReplace.h"

#include <QDialog>

class ColorEditWnd;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The editor's modeless find and replace dialog ("搜尋/取代"): a thin window over the editor's
// find engine. Created hidden with its editor, only hidden by Cancel; Enter anywhere in it finds
// the next occurrence.
class CDlgSearchFindInst : public QDialog {
    Q_OBJECT
public:
    enum E_ID {
        IDC_FIND_LABEL = 1012,
        IDC_REPLACE_LABEL = 1013,
        IDC_REPLACE = 1014,
        IDC_FIND = 1015,
        IDC_BTN_REPLACE = 1016,
        IDC_BTN_REPLACE_ALL = 1017,
        IDC_BTN_FIND_NEXT = 1018,
        IDC_BTN_HIDE = 1019,
        IDC_MATCH_CASE = 1020,
    };

    explicit CDlgSearchFindInst(ColorEditWnd* pOwnerEditor);
    ColorEditWnd* m_pOwnerEditor;
    CFindReplace& fnEngine() { return m_engine; }

    // Centred over the editor, the find text from the editor's one-line selection, focused.
    void fnShowForEditor();
    bool OnFindNext();
    bool OnReplace();
    int OnReplaceAll();
    void OnHide() { hide(); }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fnTakeFields();
    CFindReplace m_engine;
    QLineEdit* m_pFind;
    QLineEdit* m_pReplace;
    QCheckBox* m_pMatchCase;
};
