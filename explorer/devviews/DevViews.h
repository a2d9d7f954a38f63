#pragma once

#include "ui/BaseDoc.h"
#include "editors/variables/MyGridCtrl.h"
#include "explorer/devviews/DevViewRules.h"

#include <QTabWidget>

#include <functional>
#include <memory>

class CDeviceBase;
class CDocTemplate;
class QMdiArea;

// The grid of the device comment and memory-map tabs: a right click only takes the focus.
class CMyDevCmtGridCtrl : public CMyGridCtrl {
    Q_OBJECT
public:
    explicit CMyDevCmtGridCtrl(QWidget* pOwnerView, QWidget* parent = nullptr);

    // Whether an edit may begin in a row (counted from the first data row); every row without.
    std::function<bool(int row)> m_fnCanEdit;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    QWidget* m_pOwnerView;
};

// The document of a device window: the device it shows (not owned).
class CDevViewDoc : public CBaseDoc {
    Q_OBJECT
public:
    explicit CDevViewDoc(CDeviceBase* pDevice, QObject* parent = nullptr) : CBaseDoc(pDevice, parent) {}
    // The device while it still belongs to the open project; null once it has gone.
    CDeviceBase* fnGetDevice() const;
};

// ---- device comments ---------------------------------------------------------------------------

// One tab of the comment window: the comments of one area of the document's device, one cell per
// address. Typing stores the comment in the device's store and marks the project modified.
class CDevCmtViewBase : public QWidget {
    Q_OBJECT
public:
    CDevCmtViewBase(const stDevViewArea& area, CDevViewDoc* pDoc, QWidget* parent = nullptr);

    // Shows a comment stored elsewhere (the ladder editor's); false for another area's address.
    bool fnSetComment(const QString& address, const QString& text);
    // Clears the data cells (locked ones keep their texts) and fills them again from the store.
    void fnRefresh();
    // Fills the grid from the store, building it first when asked.
    void fnFillGrid(bool bInit);
    bool fnIsFilled() const { return m_bFilled; }
    void fnSetFilled() { m_bFilled = true; }
    const stDevViewArea& fnGetArea() const { return m_area; }
    CMyDevCmtGridCtrl* fnGetGrid() const { return m_pGrid; }

private:
    void _fnInitGrid();
    void _fnOnCellChanged(int row, int col);
    bool _fnIsLocked(int nRow) const { return nRow >= 1 && nRow <= m_area.nLockedRows; }

    stDevViewArea m_area;
    CDevViewDoc* m_pDoc;
    CMyDevCmtGridCtrl* m_pGrid;
    bool m_bFilled = false;
    bool m_bReady = true;
};

// The comment window of a device ("註解表"): nine tabs, each filled when first shown.
class CDevCmtFrame : public CBaseFrame {
    Q_OBJECT
public:
    explicit CDevCmtFrame(CDeviceBase* pDevice, QWidget* parent = nullptr);
    ~CDevCmtFrame() override;
    QTabWidget* fnGetTabs() const { return m_pTabs; }
    CDevCmtViewBase* fnGetView(int nTab) const;
    CDevCmtViewBase* fnGetActiveView() const { return fnGetView(m_pTabs->currentIndex()); }
    CDevViewDoc* fnGetDoc() const { return m_pDoc; }

private:
    CDevViewDoc* m_pDoc;
    QTabWidget* m_pTabs;
};

// ---- memory map --------------------------------------------------------------------------------

// One tab of the memory map: the cells that variables with a fixed address take in one area.
// Read only; rebuilt each time it becomes the shown tab.
class CDevRamViewBase : public QWidget {
    Q_OBJECT
public:
    CDevRamViewBase(const stDevViewArea& area, CDevViewDoc* pDoc, QWidget* parent = nullptr);

    // Builds the empty grid, places every variable again and shows the result.
    void fnRebuild();
    // Asks for a rebuild once the events waiting now are handled (several requests may queue;
    // each rebuilds completely).
    void fnRequestRebuild();
    const CRamMapModel& fnGetModel() const { return m_model; }
    CMyDevCmtGridCtrl* fnGetGrid() const { return m_pGrid; }
    int fnGetRebuildCount() const { return m_nRebuilds; }

private:
    void _fnInitGrid();

    CDevViewDoc* m_pDoc;
    CMyDevCmtGridCtrl* m_pGrid;
    CRamMapModel m_model;
    int m_nRebuilds = 0;
};

// The memory-map window of a device ("固定位址表").
class CDevRamFrame : public CBaseFrame {
    Q_OBJECT
public:
    explicit CDevRamFrame(CDeviceBase* pDevice, QWidget* parent = nullptr);
    ~CDevRamFrame() override;
    QTabWidget* fnGetTabs() const { return m_pTabs; }
    CDevRamViewBase* fnGetView(int nTab) const;
    CDevViewDoc* fnGetDoc() const { return m_pDoc; }

private:
    CDevViewDoc* m_pDoc;
    QTabWidget* m_pTabs;
};

// The open windows of a device, or null.
CDevCmtFrame* fnGetDevCmtFrame(const CDeviceBase* pDevice);
CDevRamFrame* fnGetDevRamFrame(const CDeviceBase* pDevice);
// Closes the device's comment and memory-map windows (a device that goes).
void fnCloseDeviceViews(const CDeviceBase* pDevice);
// Puts the two windows' makers on their document templates; a device has one of each, so a
// second request shows the open one.
void fnInstallDeviceViews(CDocTemplate* pComments, CDocTemplate* pMemoryMap);
