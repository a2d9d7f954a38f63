#pragma once

#include <QWidget>

#include <functional>

class CPouViewLD;
class CFrameWindow;
class QComboBox;
class QLabel;
class QMdiArea;
class QPushButton;
class QToolBar;

// The ladder view of the active POU window of the editor area; null when that window is not a
// ladder's.
CPouViewLD* fnGetActiveLadderView(QMdiArea* pArea);

// An editable operand combo box's drop-down list and completion words; the typed text stays.
void fnLdSetComboWords(QComboBox* pCombo, const QStringList& words);
// Sends the assist's line for the element row to the ladder view through its command entry
// (fnLdAssistOkLine); false, and nothing is sent, without a view or ladder or while monitoring.
bool fnLdSendAssistLine(CPouViewLD* pView, int nRow, const QString& op1, const QString& op2);

// The assist of the input-assistant pane (dialog 421): prompts and auto-completed operand
// lists for the element selected in the palettes, and "插入命令", which sends the line through
// the command entry of the active ladder view.
class CDlgLadAssist : public QWidget {
    Q_OBJECT
public:
    // activeView: the ladder view the assist serves now (null: none).
    explicit CDlgLadAssist(std::function<CPouViewLD*()> activeView, QWidget* pParent = nullptr);
    void fnShowElementHint();
    void fnFillSymbolLists();
    void fnOnInsertCommand();
    QComboBox* fnCombo(int n) const { return n == 1 ? m_pOp1 : m_pOp2; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<CPouViewLD*()> m_activeView;
    QLabel* m_pPrompt1;
    QLabel* m_pPrompt2;
    QComboBox* m_pOp1;
    QComboBox* m_pOp2;
    QPushButton* m_pInsert;
};

// The input-assistant pane: the four element palettes above the assist.
class CDockLadder : public QWidget {
    Q_OBJECT
public:
    explicit CDockLadder(std::function<CPouViewLD*()> activeView, QWidget* pParent = nullptr);
    CDlgLadAssist* fnGetAssist() const { return m_pAssist; }
    // Palette enable and check state: enabled while a ladder view is active.
    void fnUpdateCommands();
    void fnOnSelectElement(int nCmd);

private:
    std::function<CPouViewLD*()> m_activeView;
    CDlgLadAssist* m_pAssist;
    std::vector<QToolBar*> m_bars;
};

// Puts the pane into the frame's ladder dock; it follows the active POU window of the editor
// area.
CDockLadder* fnInstallLadderAssistPane(CFrameWindow* pFrame);
