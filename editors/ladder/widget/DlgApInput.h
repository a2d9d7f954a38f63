#pragma once

#include <QDialog>

#include <functional>

class CLadder;
class CPouViewLD;
class QComboBox;
class QLabel;
class QMdiArea;

// Dialog 353, the application instruction: one of the 22 special ladder elements picked from a
// list, its one or two operands typed or completed from the fitting variables, and OK sends the
// line through the command entry of the active ladder view, which checks and places it at that
// view's cursor. The rules are those of the input assistant (LadderAssist.h). Control ids are the
// object names: list 1150, prompts 1151 and 1153, operands 1152 and 1154, OK 1, Cancel 2.
class CDlgApInput : public QDialog {
    Q_OBJECT
public:
    // pLadder: the opening view's ladder, whose owner POU lists the local variables; activeView:
    // the ladder view that OK sends to (null: none, and OK does nothing).
    CDlgApInput(CLadder* pLadder, std::function<CPouViewLD*()> activeView, QWidget* pParent = nullptr);

    QComboBox* fnInstruction() const { return m_pInstruction; }
    QComboBox* fnOperand(int n) const { return n == 1 ? m_pOp1 : m_pOp2; }
    QLabel* fnPrompt(int n) const { return n == 1 ? m_pPrompt1 : m_pPrompt2; }

    // The prompts, the second operand's visibility and both word lists of the selected element.
    void fnOnSelChangeInstruction();
    // OK: sends the line and closes; stays open, sending nothing, without an active ladder view
    // or while the program monitors.
    void accept() override;

private:
    CLadder* m_pLadder;
    std::function<CPouViewLD*()> m_activeView;
    QComboBox* m_pInstruction;
    QLabel* m_pPrompt1;
    QLabel* m_pPrompt2;
    QComboBox* m_pOp1;
    QComboBox* m_pOp2;
};

// The ladder view whose window is active in the editor area that holds the view (the main
// frame's, in the application); null when the view stands in none.
CPouViewLD* fnLdActiveViewBeside(CPouViewLD* pView);
// Opens the dialog for the view (ID_LD_API) and gives the view the focus back; true on OK.
bool fnLdRunApInputDialog(CPouViewLD* pView);
