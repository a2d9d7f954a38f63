#pragma once

#include "ui/BaseDoc.h"

class CDeviceBase;
class CVarView;
class QMdiArea;

// The document of the global variables window: the device whose global table it shows.
class CGVarDoc : public CBaseDoc {
    Q_OBJECT
public:
    explicit CGVarDoc(CDeviceBase* pDevice, QObject* parent = nullptr);
    ~CGVarDoc() override;
    CDeviceBase* fnGetDevice() const { return m_pDevice; }

private:
    CDeviceBase* m_pDevice;
};

// The global variables window of a device ("全域符號"): one variable view in global mode bound
// to the device's global table. A device has at most one; closing it forgets it.
class CGVarFrame : public CBaseFrame {
    Q_OBJECT
public:
    explicit CGVarFrame(CDeviceBase* pDevice, QWidget* parent = nullptr);
    ~CGVarFrame() override;
    CVarView* fnGetView() const { return m_pView; }
    CGVarDoc* fnGetDoc() const { return m_pDoc; }

private:
    CGVarDoc* m_pDoc;
    CVarView* m_pView;
};

// Shows the device's global variables window in the area: the open one again, else a new one.
CGVarFrame* fnOpenGlobalVarView(QMdiArea* pArea, CDeviceBase* pDevice);
// The same, with the variable of that name selected.
CGVarFrame* fnShowGlobalVariable(QMdiArea* pArea, CDeviceBase* pDevice, const QString& name);
// The device's open window, or null.
CGVarFrame* fnGetGlobalVarFrame(const CDeviceBase* pDevice);
// Refreshes the open window of the device, when there is one.
void fnRefreshGlobalVarView(const CDeviceBase* pDevice);
