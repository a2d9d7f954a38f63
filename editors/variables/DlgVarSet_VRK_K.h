/*
 * Declares the address picker dialog, a view over CAddrPickerModel whose area, word and bit
 * strings are what the getters return once OK has closed it.
 */
#pragma once

#include "editors/variables/core/AddrPickerModel.h"

#include <QDialog>

class QComboBox;
class CDeviceBase;

// The device address picker (dialog 328, "符號位址"): area, word and bit from three lists.
class CDlgVarSet_VRK_K : public QDialog {
    Q_OBJECT
public:
    CDlgVarSet_VRK_K(const CDeviceBase* pDevice, bool bRelayForm, int nAreaMask, QWidget* parent = nullptr);
    // References into m_model, valid only while the dialog exists.
    const QString& fnGetArea() const { return m_model.strArea; }
    const QString& fnGetWord() const { return m_model.strWord; }
    const QString& fnGetBit() const { return m_model.strBit; }
    void accept() override;

private:
    void _fnShowLists();
    varedit::CAddrPickerModel m_model;
    QComboBox* m_pArea;
    QComboBox* m_pWord;
    QComboBox* m_pBit;
    // True while the dialog itself refills the combos.
    bool m_bFilling = false;
};
