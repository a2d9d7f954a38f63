/*
 * Holds the output pane's result lines as a list model, with the optional places they link to.
 * Lines and links live in separate vectors: each stLine points into m_items, which owns the
 * COutputListItem objects, so clearing the lines alone leaves the links owned until fnClear or
 * fnForgetPou. A writer adds a line and may then link the last one; views learn of changes through
 * the row-insert, reset and dataChanged signals. Jumps go through the IOutputJumpHost, either
 * straight to a linked POU's line or, for an item without a POU, through the host's code-line map
 * of the generated program.
 */
#include "app/core/OutputList.h"

#include "pou/PouBase.h"

COutputList::COutputList(QObject* parent) : QAbstractListModel(parent) {}

COutputList::~COutputList() = default;

void COutputList::fnAddLine(const QString& text, bool bSuperUserOnly) {
    // A dropped line adds no row, so a following link goes to whatever line is last.
    if (bSuperUserOnly && !fnIsSuperUserMode())
        return;
    const int row = fnGetCount();
    beginInsertRows(QModelIndex(), row, row);
    m_lines.push_back(stLine{text, nullptr});
    endInsertRows();
}

void COutputList::fnScrollToLine(int row) {
    if (row >= 0 && row < fnGetCount())
        emit scrollToLineRequested(row);
}

void COutputList::fnSetLastLineLink(IZqMPPou* pPou, int line) {
    CPOU_BASE* pProjectPou = nullptr;
    // Device programs and non-project POUs become a null POU, which fnLinkLastLine records as a
    // link into the generated program.
    if (pPou && pPou->fnZqmpKind() != IZqMPPou::kKindDeviceProgram)
        pProjectPou = dynamic_cast<CPOU_BASE*>(pPou);
    fnLinkLastLine(pProjectPou, line);
}

void COutputList::fnLinkLastLine(CPOU_BASE* pPou, int line) {
    // A debug POU is recorded as null too, so its line resolves through the code-line map.
    if (pPou && pPou->fnGetKind() == CPOU_BASE::KIND_DEBUG)
        pPou = nullptr;
    // The item is stored even when the list has no line; it stays owned until fnClear or
    // fnForgetPou though no row points to it.
    m_items.push_back(
        std::make_unique<COutputListItem>(COutputListItem{pPou, line, CDocHandle<CPOU_BASE>(pPou)}));
    if (m_lines.empty())
        return;
    const int row = fnGetCount() - 1;
    m_lines[row].pItem = m_items.back().get();
    const QModelIndex idx = index(row);
    // Only LinkedRole changes, so views update the link mark without reloading the text.
    emit dataChanged(idx, idx, {LinkedRole});
}

void COutputList::fnClear() {
    beginResetModel();
    m_lines.clear();
    m_items.clear();
    endResetModel();
}

void COutputList::fnForgetPou(const CPOU_BASE* pPou) {
    if (!pPou)
        return;
    // Lines are unlinked before the items are erased, so no row is left pointing at a freed item.
    for (int row = 0; row < fnGetCount(); ++row) {
        stLine& l = m_lines[row];
        if (l.pItem && l.pItem->pPou == pPou) {
            l.pItem = nullptr;
            const QModelIndex idx = index(row);
            emit dataChanged(idx, idx, {LinkedRole});
        }
    }
    // Items with no row are erased too; generated-program items (null POU) never match, since pPou
    // was checked non-null.
    std::erase_if(m_items, [pPou](const std::unique_ptr<COutputListItem>& p) { return p->pPou == pPou; });
}

void COutputList::fnClearLines() {
    beginResetModel();
    m_lines.clear();
    endResetModel();
}

QString COutputList::fnGetLine(int row) const {
    if (row < 0 || row >= fnGetCount())
        return QString();
    return m_lines[row].strText;
}

const COutputListItem* COutputList::fnGetItem(int row) const {
    if (row < 0 || row >= fnGetCount())
        return nullptr;
    return m_lines[row].pItem;
}

QString COutputList::fnCopyText() const {
    QString text;
    for (const stLine& l : m_lines) {
        // Blank rows do not appear in the copy.
        if (!l.strText.isEmpty())
            text += l.strText + QStringLiteral("\r\n");
    }
    return text;
}

int COutputList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : fnGetCount();
}

QVariant COutputList::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || idx.row() >= fnGetCount())
        return QVariant();
    const stLine& l = m_lines[idx.row()];
    if (role == Qt::DisplayRole)
        return l.strText;
    if (role == LinkedRole)
        return l.pItem != nullptr;
    return QVariant();
}

bool COutputList::fnGotoLine(int row) {
    const COutputListItem* pItem = fnGetItem(row);
    return pItem && fnJump(*pItem, false);
}

bool COutputList::fnGotoFirstError() {
    for (const stLine& l : m_lines) {
        // Only the first linked line is tried; a failed jump does not go on to later links.
        if (l.pItem)
            return fnJump(*l.pItem, true);
    }
    return false;
}

bool COutputList::fnMayEnter(CPOU_BASE* pPou, bool bFirstError) const {
    // Only API items need the host's consent; with bFirstError the host also accepts a library
    // whose second flag is set.
    return pPou->fnGetKind() != CPOU_BASE::KIND_API || m_pJumpHost->fnMayEnterApiItem(pPou, bFirstError);
}

bool COutputList::fnOpenAndGoto(CPOU_BASE* pPou, int line, bool bFocus) {
    // A protected POU asks for its password here as everywhere else; a refused prompt leaves it
    // closed and the jump ends.
    pPou->fnOpen(true);
    if (!pPou->fnGetFrame())
        return false;
    return m_pJumpHost->fnGotoPouLine(pPou, line, bFocus);
}

bool COutputList::fnJump(const COutputListItem& item, bool bFirstError) {
    if (!m_pJumpHost)
        return false;
    const bool bFocus = !bFirstError;
    if (item.pPou) {
        // The handle reads null after deletion, so a stale pPou is never used.
        if (!item.alive.fnGet())
            return false;
        if (!fnMayEnter(item.pPou, bFirstError))
            return false;
        return fnOpenAndGoto(item.pPou, item.nLine, bFocus);
    }

    // A line of the generated program: the nearest mapped line at or above it names the POU. In
    // SuperUser mode only the line's own entry counts. A line outside the map has no entry.
    const bool bSuperUser = fnIsSuperUserMode();
    const int count = m_pJumpHost->fnGetCodeLineCount();
    if (item.nLine >= 0 && item.nLine < count) {
        const int last = bSuperUser ? item.nLine : 0;
        for (int i = item.nLine; i >= last; --i) {
            CPOU_BASE* pPou = nullptr;
            int pouLine = 0;
            m_pJumpHost->fnGetCodeLine(i, pPou, pouLine);
            if (!pPou)
                continue;
            // A protected POU found through the map ends the jump instead of prompting for its
            // password.
            if (pPou->fnHasPassword() || !fnMayEnter(pPou, bFirstError))
                return false;
            return fnOpenAndGoto(pPou, pouLine, bFocus);
        }
    }
    // With no mapped entry, or a line outside the map, the work POU opens at the item's line: in
    // SuperUser mode the program work POU, else the second one.
    CPOU_BASE* pWork = m_pJumpHost->fnGetWorkPou(bSuperUser);
    if (!pWork)
        return false;
    return fnOpenAndGoto(pWork, item.nLine, bFocus);
}
