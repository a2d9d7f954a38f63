/*
 * Builds the program's about box: an information icon, the name and version line, and one default
 * OK button, laid out and then fixed to its natural size. A helper attaches an action to a given
 * window that opens this box modally over that window, reached through F1 or the window's context
 * menu.
 */
#include "toolkit/AboutDlg.h"

#include "toolkit/core/ToolkitModel.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(fnToolkitText("About VRKToolkit"));
    auto* pIcon = new QLabel;
    pIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* pName = new QLabel(fnToolkitText("VRKToolkit, Version 1.0"));
    pName->setObjectName(QStringLiteral("name"));
    auto* pButtons = new QDialogButtonBox;
    QPushButton* pOk = pButtons->addButton(fnToolkitText("Ok"), QDialogButtonBox::AcceptRole);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    // OK has the accept role, so clicking it or pressing Enter closes the box with an accepted
    // result.
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(pIcon);
    // The stretch factor gives the label any extra width, keeping the icon at its pixmap size.
    pRow->addWidget(pName, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pRow);
    pLayout->addWidget(pButtons);
    // sizeHint is derived from the finished layout, so this must follow adding every widget; the
    // user cannot resize the box afterwards.
    setFixedSize(sizeHint());
}

QAction* fnAddAboutAction(QWidget* pWindow) {
    // The window manager owns the window's system menu here, so the item lives in the window's
    // own context menu, with F1 as the key.
    auto* pAbout = new QAction(fnToolkitText("&About VRKToolkit..."), pWindow);
    pAbout->setObjectName(QStringLiteral("about"));
    pAbout->setShortcut(QKeySequence(Qt::Key_F1));
    // The key works while any widget in this window has focus, not only the window itself.
    pAbout->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(pAbout, &QAction::triggered, pWindow, [pWindow] {
        // The dialog is a local, so it is destroyed as soon as exec returns.
        CAboutDlg dlg(pWindow);
        dlg.exec();
    });
    pWindow->addAction(pAbout);
    // This policy builds the context menu from every action added to the window.
    pWindow->setContextMenuPolicy(Qt::ActionsContextMenu);
    return pAbout;
}
