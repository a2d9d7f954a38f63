/*
 * Builds the restore form as an MDI sub-window that owns a view with two browse fields and a
 * button. A CRestoreDoc made as the frame's child is deleted along with it when the window closes,
 * so its callback runs then.
 */
#include "app/RestoreDoc.h"

#include "ui/core/LangMgr.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

CBrowseEdit::CBrowseEdit(QWidget* parent) : QWidget(parent), m_pEdit(new QLineEdit(this)) {
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pEdit);
    layout->addWidget(browse);
    connect(browse, &QToolButton::clicked, this, [this] {
        // The dialog opens at the field's current text; a cancelled dialog returns an empty path,
        // so the field keeps what it had.
        const QString path = QFileDialog::getOpenFileName(this, QString(), m_pEdit->text());
        if (!path.isEmpty())
            m_pEdit->setText(path);
    });
}

CRestoreView::CRestoreView(QWidget* parent) : QWidget(parent) {
    m_pOpen = new QPushButton(fnLoadString(180), this);
    m_pPath1 = new CBrowseEdit(this);
    m_pPath2 = new CBrowseEdit(this);
    // The button has no action of its own.
    connect(m_pOpen, &QPushButton::clicked, this, [] {});
}

// The fields and button sit at fixed pixel places whatever the size: the button is to the right of
// the first field, and the second field is below it.
void CRestoreView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_pPath1->setGeometry(10, 10, 360, 30);
    m_pOpen->setGeometry(370, 10, 60, 30);
    m_pPath2->setGeometry(10, 40, 360, 30);
}

CRestoreFrame::CRestoreFrame(std::function<void()> onDocumentGone, QWidget* parent)
    : QMdiSubWindow(parent), m_pView(new CRestoreView(this)) {
    // With delete-on-close, closing the window destroys the frame and the CRestoreDoc child with
    // it, which is what calls the stored callback.
    setAttribute(Qt::WA_DeleteOnClose);
    // The document is not kept in a member; the frame's ownership of it is its only link.
    new CRestoreDoc(std::move(onDocumentGone), this);
    setWidget(m_pView);
    resize(460, 120);
}
