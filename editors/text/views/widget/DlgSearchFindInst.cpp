/*
 * A non-modal tool window for finding and replacing text in its owner editor. Each button, and
 * Enter, copies the three fields into the search engine that works on the owner's model, runs it,
 * and then repaints the owner's viewport so the result shows. fnShowForEditor seeds the find text
 * from the editor's selection, centres the dialog on the editor and gives the find field the
 * keyboard. Widgets get numeric object names from their control ids.
 */
#include "editors/text/views/widget/DlgSearchFindInst.h"
#include "foundation/UiText.h"
#include "foundation/UiServices.h"

#include "editors/text/widget/ColorEditWnd.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Sets the widget's object name to the decimal text of the id and returns the same widget, so a
// widget can be created and named in one expression.
template <typename T> T* fnNamed(T* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}
} // namespace

CDlgSearchFindInst::CDlgSearchFindInst(ColorEditWnd* pOwnerEditor)
    : QDialog(pOwnerEditor, Qt::Tool), m_pOwnerEditor(pOwnerEditor), m_engine(&pOwnerEditor->fnModel()) {
    setObjectName(QStringLiteral("316"));
    setWindowTitle(fnUiString(33946, "搜尋/取代"));
    setModal(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(fnNamed(new QLabel(fnUiString(61073, "搜尋名稱:"), this), IDC_FIND_LABEL), 0, 0);
    m_pFind = fnNamed(new QLineEdit(this), IDC_FIND);
    grid->addWidget(m_pFind, 0, 1);
    grid->addWidget(fnNamed(new QLabel(fnUiString(61074, "取代的名稱:"), this), IDC_REPLACE_LABEL), 0, 2);
    m_pReplace = fnNamed(new QLineEdit(this), IDC_REPLACE);
    grid->addWidget(m_pReplace, 0, 3);
    auto* replace = fnNamed(new QPushButton(fnUiString(61075, "取代"), this), IDC_BTN_REPLACE);
    auto* replaceAll = fnNamed(new QPushButton(fnUiString(61076, "全部取代"), this), IDC_BTN_REPLACE_ALL);
    auto* findNext = fnNamed(new QPushButton(fnUiString(61077, "搜尋下一筆"), this), IDC_BTN_FIND_NEXT);
    auto* cancel = fnNamed(new QPushButton(fnUiString(61078, "取消"), this), IDC_BTN_HIDE);
    grid->addWidget(replace, 1, 0);
    grid->addWidget(replaceAll, 1, 1);
    grid->addWidget(findNext, 1, 2);
    grid->addWidget(cancel, 1, 3);
    m_pMatchCase = fnNamed(new QCheckBox(fnUiString(61079, "區分大小寫"), this), IDC_MATCH_CASE);
    grid->addWidget(m_pMatchCase, 2, 0, 1, 2);
    // Enter is the dialog's own (find next), never a default button's.
    for (QPushButton* b : {replace, replaceAll, findNext, cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(replace, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(replaceAll, &QPushButton::clicked, this, [this] { OnReplaceAll(); });
    connect(findNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(cancel, &QPushButton::clicked, this, &CDlgSearchFindInst::OnHide);
    // The dialog stays hidden until fnShowForEditor shows it.
    hide();
}

// Every action calls this first, so the engine works with what the fields hold now rather than
// what they held when the dialog was shown.
void CDlgSearchFindInst::fnTakeFields() {
    m_engine.fnSetFindText(m_pFind->text());
    m_engine.fnSetReplaceText(m_pReplace->text());
    m_engine.fnSetMatchCase(m_pMatchCase->isChecked());
}

void CDlgSearchFindInst::fnShowForEditor() {
    // Seeding comes first, so the find field then shows the text the engine took from the
    // selection.
    m_engine.fnSeedFromSelection();
    m_pFind->setText(m_engine.fnGetFindText());
    adjustSize();
    const QPoint centre = m_pOwnerEditor->mapToGlobal(m_pOwnerEditor->rect().center());
    // The centre uses the size after adjustSize, so the dialog's middle lands on the middle of the
    // editor.
    move(centre - QPoint(width() / 2, height() / 2));
    show();
    raise();
    // The keys typed next are the search text, not the program's: the dialog asks for the
    // keyboard itself, as a window system without a window manager gives it no focus.
    activateWindow();
    m_pFind->setFocus();
    // Selecting everything lets the first typed key replace the seeded text.
    m_pFind->selectAll();
}

bool CDlgSearchFindInst::OnFindNext() {
    fnTakeFields();
    const bool found = m_engine.fnOnFindNext();
    // A repaint follows each action so the editor's highlight and caret show the new position.
    m_pOwnerEditor->viewport()->update();
    return found;
}

bool CDlgSearchFindInst::OnReplace() {
    fnTakeFields();
    const bool found = m_engine.fnOnReplace();
    m_pOwnerEditor->viewport()->update();
    return found;
}

int CDlgSearchFindInst::OnReplaceAll() {
    fnTakeFields();
    const int n = m_engine.fnOnReplaceAll();
    m_pOwnerEditor->viewport()->update();
    return n;
}

bool CDlgSearchFindInst::event(QEvent* e) {
    // Enter in any field finds the next occurrence and goes no further.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Accepting the override keeps Return and Enter from being handled as shortcuts, so
            // they arrive in keyPressEvent as ordinary key presses.
            e->accept();
            return true;
        }
    }
    return QDialog::event(e);
}

void CDlgSearchFindInst::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Return and Enter return here without reaching QDialog, which would otherwise accept the
        // dialog or press a default button.
        OnFindNext();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Escape only hides the dialog, keeping its fields for the next show, and skips the reject
        // that QDialog would otherwise run.
        hide();
        return;
    }
    QDialog::keyPressEvent(e);
}
