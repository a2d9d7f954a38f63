#include "toolkit/VRKToolkitDlg.h"

CVRKToolkitDlg::CVRKToolkitDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("VRKToolkit  V2.0.0"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    resize(520, 420);
}
