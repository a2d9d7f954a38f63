#pragma once

#include <QString>
#include <QStringList>

class CDeviceBase;

// The rules of the device address picker: which areas, words and bits it offers for a device,
// and the checks of a typed word and bit.

namespace varedit {

class CAddrPickerModel {
public:
    // Area mask bits: MV 0x08, MH 0x04, X 0x10, Y 0x20, SM 0x40, T 0x100, CU 0x200, CD 0x400.
    // The variable form (bRelayForm false) also offers the empty area, DH and DV and an empty bit.
    CAddrPickerModel(const CDeviceBase* pDevice, bool bRelayForm, int nAreaMask);

    void fnInit();
    // The area list's selection changed.
    void fnOnAreaChange(const QString& area);
    // The word field lost the focus (also run before OK). False after the message, with the
    // field put back to the last accepted word.
    bool fnCheckWord(QString& field);
    // The bit field lost the focus: emptied for a timer, counter or empty area; a bit that is not
    // 0 to 15 shows the message and puts the last bit back.
    void fnCheckBit(QString& field);
    // OK: the word check, then the results. False when the word check failed.
    bool fnOk(QString& wordField, const QString& bitField);

    QStringList areaList, wordList, bitList;
    bool bBitVisible = true;
    QString strArea, strWord, strBit;
    int nWordValue = 0;

private:
    int _fnWordLimit() const;
    const CDeviceBase* m_pDevice;
    bool m_bRelayForm;
    int m_nMask;
};

} // namespace varedit
