#pragma once

#include "editors/ladder/LadderCellPainter.h"
#include "editors/text/frame/PouFrame.h"

#include <memory>

class CDocTemplate;
class CPouViewLD;

// What the ladder painter reads of a POU and its device: macros, triggers and jumps, the API
// calls with their items' parameter names and types, descriptions and device comments, and the
// addresses of variables and object attributes.
class CPouLadderPaintSource : public ILadderPaintSource {
public:
    explicit CPouLadderPaintSource(CPOU_BASE* pPou) : m_pPou(pPou) {}
    void fnSetPou(CPOU_BASE* pPou) { m_pPou = pPou; }

    bool fnGetMacro(const CLadder& lad, const QString& name, QStringList& source,
                    bool& password) const override;
    bool fnGetApiCall(const CLadder& lad, int index, STLadderApiCall& call) const override;
    bool fnGetTrigger(const CLadder& lad, int index, int& task, QString& pou, int& condition) const override;
    bool fnGetTriggerPou(const QString& name, bool& textual, QStringList& lines, bool& password,
                         QString& description) const override;
    bool fnGetJump(const CLadder& lad, int index, QString& text, int& condition) const override;
    QString fnGetApiDescription(const QString& lib, const QString& api) const override;
    QString fnGetDeviceComment(const QString& device) const override;
    QString fnGetVarAddress(const CLadder& lad, const QString& name, QString* type = nullptr) const override;
    bool fnIsPouEnabled() const override { return !m_pPou || m_pPou->fnGetAttrA() != 0; }

private:
    CPOU_BASE* m_pPou;
};

// The window of a ladder POU: the POU window's variable pane above the ladder view. The view
// edits the POU's grid in place, so there is no text to hand back when it closes.
class CLadderPouFrame : public CPouFrame {
    Q_OBJECT
public:
    explicit CLadderPouFrame(CPOU_BASE* pPou, QWidget* pParent = nullptr);
    ~CLadderPouFrame() override;

    CPouViewLD* fnGetView() const { return m_pView; }

    void fnDocumentChanged(CDocument* pDoc, int nHint) override;
    void fnSetText(const QString&) override {}
    QStringList fnGetLines() override { return QStringList(); }
    void fnShowMarks(const std::vector<_MarkLineInfo>&) override {}
    void fnDetachAndClose() override;
    // Command 308: the row at the top of the view with the cursor on it.
    bool fnGotoLine(int row, bool bFocus) override;
    // Alt+Up and Alt+Down of the main window: the view's detail rows, as its commands change them.
    bool fnStepDetailHeight(int step) override;
    int fnGetLadderMonitorSlot() const override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<CPouLadderPaintSource> m_pSource;
    CPouViewLD* m_pView = nullptr;
};

// Installs the maker of the ladder POU window on the ladder document template.
void fnInstallLadderPouEditor(CDocTemplate* pLd);
