#pragma once

#include "foundation/FileIO.h"
#include "foundation/GenericList.h"

#include <QString>

class CPOU_BASE;
class IPouDevice;

// A persistent list of POUs: one property stream and one sub-storage per POU.
class CPouList : public IBasicDataIO, public CGenericList<CPOU_BASE> {
public:
    explicit CPouList(bool bOwner);
    ~CPouList() override;

    // The context of fnLoad is the device (an IPouDevice*), or null.
    HRESULT fnLoad(CStorage* pStorage, void* pContext) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override { return 0; }
    int fnClearData() override;

    void fnSetNames(const QString& propStream, const QString& prefix) {
        m_strPropStream = propStream;
        m_strPrefix = prefix;
    }
    const QString& fnGetPropStreamName() const { return m_strPropStream; }
    const QString& fnGetPrefix() const { return m_strPrefix; }
    // The sub-storage name of the POU at a position ("%s%03d").
    QString fnGetStorageName(int position) const;
    const QString& fnGetFirstText() const { return m_strFirst; }
    const QString& fnGetSecondText() const { return m_strSecond; }
    // Why the last load failed on damaged data ("" when it did not): the POU's position and reason.
    const QString& fnGetLoadError() const { return m_strLoadError; }
    void fnSetTexts(const QString& first, const QString& second) {
        m_strFirst = first;
        m_strSecond = second;
    }

private:
    QString m_strPropStream = QStringLiteral("PouProp");
    QString m_strPrefix = QStringLiteral("M_Pou_");
    QString m_strSecond;
    QString m_strFirst;
    QString m_strLoadError;
};
