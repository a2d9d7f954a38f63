/*
 * Implements the editor child frame, which closes without asking, and the splitter whose handles
 * emit splitBarReleased when the left button is released on a split bar.
 */
#include "ui/BaseDoc.h"

#include <QCloseEvent>
#include <QMouseEvent>

CBaseFrame::CBaseFrame(QWidget* parent) : QMdiSubWindow(parent) {
    // The frame is deleted once it closes, so no holder may keep its pointer past that.
    setAttribute(Qt::WA_DeleteOnClose);
}

void CBaseFrame::closeEvent(QCloseEvent* event) {
    event->accept();
}

namespace {

class CSplitHandle : public QSplitterHandle {
public:
    CSplitHandle(Qt::Orientation o, CSplitCtrl* parent) : QSplitterHandle(o, parent), m_pSplit(parent) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QSplitterHandle::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            emit m_pSplit->splitBarReleased();
    }

private:
    CSplitCtrl* m_pSplit;
};

} // namespace

QSplitterHandle* CSplitCtrl::createHandle() {
    return new CSplitHandle(orientation(), this);
}
