/*
 * Shows the popup tips of ladder box heads and the dialog that picks another library. CDlgLD_Tip
 * asks fnLdTipForBox for a layout measured with the tip font, sizes itself to that layout, and
 * paintEvent draws the layout's lines and texts. Its mouse handlers either pass the last API box's
 * names to the help handler or send middle and double clicks on to the view's viewport at the
 * stored view point. fnLdShowTipHelp opens the output pane's help tab, then a library page. The
 * library dialog returns the chosen name only on OK.
 */
#include "editors/ladder/widget/LadderTipWnd.h"
#include "foundation/UiText.h"
#include "foundation/UiServices.h"

#include "ui/FrameWindow.h"
#include "editors/ladder/widget/PouViewLD.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

QFont fnLdTipFont() {
    // Both layout measurement and painting use this font, so the measured widths match the drawn
    // text.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setWeight(QFont::Normal);
    return f;
}

CDlgLD_Tip::CDlgLD_Tip(CPouViewLD* pView)
    : QWidget(pView, Qt::ToolTip | Qt::FramelessWindowHint), m_pView(pView) {
    setObjectName(QStringLiteral("481"));
    // Showing without activation keeps keyboard focus in the view; mouse tracking lets the tip see
    // the pointer without a button held.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
}

bool CDlgLD_Tip::fnShowForBox(int nKind, int row, int off, QPoint viewPoint, QPoint screenPoint) {
    CLadder* lad = m_pView ? m_pView->fnGetLadder() : nullptr;
    if (!lad)
        return false;
    const QFontMetrics fm(fnLdTipFont());
    // A view without a paint source gets a default source for this call only.
    const ILadderPaintSource fallback;
    const ILadderPaintSource* source = m_pView->fnGetPaintSource() ? m_pView->fnGetPaintSource() : &fallback;
    stLdTipLayout layout = fnLdTipForBox(
        *lad, *source, nKind, row, off, [&fm](const QString& s) { return fm.horizontalAdvance(s); },
        fm.height());
    // An invalid layout returns before any member changes, so the previous tip is left as it was.
    if (!layout.bValid)
        return false;
    m_layout = std::move(layout);
    m_viewPoint = viewPoint;
    // The names change only for API boxes, so a click on any other tip asks for the help of the
    // last API shown.
    if (m_layout.nKind == CLadder::INST_API) {
        m_strLib = m_layout.strLib;
        m_strApi = m_layout.strApi;
    }
    // The tip starts 10 pixels up and left of the screen point, so the pointer begins inside it;
    // for example, (500, 300) gives a top-left of (490, 290). leaveEvent then hides the tip once
    // the pointer moves off.
    setGeometry(screenPoint.x() - 10, screenPoint.y() - 10, m_layout.nWidth, m_layout.nHeight);
    show();
    update();
    return true;
}

void CDlgLD_Tip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgb(stLdTipLayout::kBackground));
    p.setFont(fnLdTipFont());
    p.setPen(QPen(QColor::fromRgb(stLdTipLayout::kPen), 1));
    for (const stLdTipLine& l : m_layout.lines)
        p.drawLine(l.x1, l.y1, l.x2, l.y2);
    const QFontMetrics fm(fnLdTipFont());
    for (const stLdTipText& t : m_layout.texts) {
        p.setPen(QColor::fromRgb(t.nRgb));
        // Text positions give the top of a line, so the ascent is added to reach the baseline.
        p.drawText(t.x, t.y + fm.ascent(), t.strText);
    }
}

void CDlgLD_Tip::leaveEvent(QEvent*) {
    hide();
}

void CDlgLD_Tip::mousePressEvent(QMouseEvent* e) {
    // The handler gets whatever names are stored, which are empty before any API box was shown.
    if (e->button() == Qt::LeftButton && m_help)
        m_help(m_strLib, m_strApi);
    // A middle click on the tip is one on the box under it (the view adds its operands to watch).
    if (e->button() == Qt::MiddleButton && m_pView) {
        // The click is rebuilt at the stored viewport point, with its global position mapped from
        // the viewport, so the view treats it as a press on the box.
        QMouseEvent forwarded(QEvent::MouseButtonPress, QPointF(m_viewPoint),
                              m_pView->viewport()->mapToGlobal(m_viewPoint), Qt::MiddleButton,
                              Qt::MiddleButton, e->modifiers());
        QCoreApplication::sendEvent(m_pView->viewport(), &forwarded);
    }
}

void CDlgLD_Tip::mouseDoubleClickEvent(QMouseEvent* e) {
    // The view edits the box under the tip as if it had been clicked itself.
    if (m_pView && e->button() == Qt::LeftButton) {
        QMouseEvent forwarded(QEvent::MouseButtonDblClick, QPointF(m_viewPoint),
                              m_pView->viewport()->mapToGlobal(m_viewPoint), Qt::LeftButton, Qt::LeftButton,
                              e->modifiers());
        // The tip is hidden before the view handles the double click on the box.
        hide();
        QCoreApplication::sendEvent(m_pView->viewport(), &forwarded);
    }
}

void fnLdShowTipHelp(IOutputPane* pOutput, const QString& libFolder, const QString& lib, const QString& api) {
    if (!pOutput)
        return;
    pOutput->fnShowOutputHelpTab();
    // The help tab opens even when a name is missing; the library page needs both names.
    if (lib.isEmpty() || api.isEmpty())
        return;
    pOutput->fnShowLibraryHelp(libFolder, lib, api);
}

CDlgReplaceLD_LibName::CDlgReplaceLD_LibName(const QString& currentLib, QWidget* pParent) : QDialog(pParent) {
    setObjectName(QStringLiteral("470"));
    setWindowTitle(fnUiString(61104, "修改函式庫名稱"));
    auto* layout = new QVBoxLayout(this);
    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName(QStringLiteral("1501"));
    m_pCombo->addItems(fnLdReplaceLibNames());
    // The current library appears only as the combo's tooltip; the list itself comes from
    // fnLdReplaceLibNames.
    m_pCombo->setToolTip(currentLib);
    layout->addWidget(m_pCombo);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText(fnUiString(61091, "確定"));
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    box->button(QDialogButtonBox::Cancel)->setText(fnUiString(61078, "取消"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

void CDlgReplaceLD_LibName::accept() {
    // The choice is stored only on OK, so fnGetLib stays empty after a cancel.
    m_strLib = m_pCombo->currentText();
    QDialog::accept();
}

QString fnLdRunReplaceLibDialog(QWidget* pParent, const QString& currentLib) {
    CDlgReplaceLD_LibName dlg(currentLib, pParent);
    // An empty string means the dialog was cancelled, or OK was pressed with an empty combo.
    return dlg.exec() == QDialog::Accepted ? dlg.fnGetLib() : QString();
}
