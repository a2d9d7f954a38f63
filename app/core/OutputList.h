#pragma once

#include "assembler/ZqMPServices.h"
#include "foundation/Document.h"

#include <QAbstractListModel>
#include <QString>

#include <memory>
#include <vector>

class CPOU_BASE;

// The place a result line names: a line of a POU's text (the row of a ladder POU), or, without a
// POU, a line of the current device's generated program.
struct COutputListItem {
    CPOU_BASE* pPou = nullptr;
    int nLine = 0;
    // Reads null once the POU is deleted: a jump never reaches a POU that went away.
    CDocHandle<CPOU_BASE> alive;
};

// What a jump from a result line needs of the open project and of the editors. The application
// implements it; a list without one does not jump.
class IOutputJumpHost {
public:
    virtual ~IOutputJumpHost() = default;
    // The code-line map of the current device's generated program: its entry count, and the
    // entry of a line {POU or null, line in that POU}.
    virtual int fnGetCodeLineCount() = 0;
    virtual void fnGetCodeLine(int line, CPOU_BASE*& pPou, int& pouLine) = 0;
    // The current device's program work POU (bProgram) or its second work POU; null without one.
    virtual CPOU_BASE* fnGetWorkPou(bool bProgram) = 0;
    // Whether an item of an API library may be entered: the library manager knows its library and
    // that library is in edit mode, or, with bAlsoSecondFlag, has its second flag set.
    virtual bool fnMayEnterApiItem(CPOU_BASE* pPou, bool bAlsoSecondFlag) = 0;
    // Sends the POU's open language view "go to line" (command 308) and, with bFocus, gives that
    // view the focus. False when the POU has no frame with a language view.
    virtual bool fnGotoPouLine(CPOU_BASE* pPou, int line, bool bFocus) = 0;
};

// The build list of the output pane: the result lines that every subsystem reports, each
// optionally linked to a place. It is a list model so that the pane's view only shows it; the
// batch build and the tests use it without a window.
class COutputList : public QAbstractListModel, public IZqMPOutput {
    Q_OBJECT
public:
    // Data role: true when the line is linked to a place.
    static constexpr int LinkedRole = Qt::UserRole + 1;

    explicit COutputList(QObject* parent = nullptr);
    ~COutputList() override;

    void fnSetJumpHost(IOutputJumpHost* pHost) { m_pJumpHost = pHost; }
    // Enter jumps like a double click (the search list).
    bool fnJumpOnEnter() const { return m_bJumpOnEnter; }
    void fnSetJumpOnEnter(bool b) { m_bJumpOnEnter = b; }

    // IZqMPOutput. A SuperUser-only line is dropped while the SuperUser mode is off; nothing
    // scrolls: a writer that wants its line in view scrolls the list to it.
    void fnAddLine(const QString& text, bool bSuperUserOnly) override;
    // The list's views show the last line as their top line, or as far down as they go.
    void fnScrollToLastLine() override { fnScrollToLine(fnGetCount() - 1); }
    // The same for a line of the list: it and the lines after it, as many as fit, are in view.
    void fnScrollToLine(int row);
    // A POU that is not a project POU or that holds the generated program (kind 13) links the
    // line to the generated program.
    void fnSetLastLineLink(IZqMPPou* pPou, int line) override;
    void fnShowOutputPane() override { emit showPaneRequested(); }

    // Links the last line to a line of a POU; a null POU or a work POU (kind 13) links it to the
    // generated program, resolved later through the code-line map.
    void fnLinkLastLine(CPOU_BASE* pPou, int line);
    // Deletes every link, then empties the list.
    void fnClear() override;
    // A POU goes away: lines linked to it lose their link, so no jump can reach the deleted POU.
    void fnForgetPou(const CPOU_BASE* pPou);
    // Empties the lines only (the context menu's Clear); the links stay owned until fnClear.
    void fnClearLines();

    // Jumps to the place of a line (double click, or Enter where it jumps): false when the row
    // has no link or the jump stopped.
    bool fnGotoLine(int row);
    // Jumps to the first linked line after a failure; the view keeps its focus.
    bool fnGotoFirstError();

    int fnGetCount() const { return static_cast<int>(m_lines.size()); }
    QString fnGetLine(int row) const;
    const COutputListItem* fnGetItem(int row) const;
    // Every non-empty line followed by CR LF (the Copy command).
    QString fnCopyText() const;

    // QAbstractListModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    void showPaneRequested();
    // To the views: a line to show at the top (fnScrollToLine).
    void scrollToLineRequested(int row);

private:
    struct stLine {
        QString strText;
        COutputListItem* pItem = nullptr; // owned by m_items
    };
    bool fnJump(const COutputListItem& item, bool bFirstError);
    bool fnOpenAndGoto(CPOU_BASE* pPou, int line, bool bFocus);
    bool fnMayEnter(CPOU_BASE* pPou, bool bFirstError) const;

    std::vector<stLine> m_lines;
    std::vector<std::unique_ptr<COutputListItem>> m_items;
    IOutputJumpHost* m_pJumpHost = nullptr;
    bool m_bJumpOnEnter = false;
};
