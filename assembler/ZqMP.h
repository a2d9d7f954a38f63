#pragma once

#include "assembler/core/MsmAsm.h"
#include "assembler/ZqMPServices.h"
#include "foundation/GenericList.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CDevInfo;

// FNV-1a over the UTF-16 units: the look-ups of one assembly hash short names many times.
struct stZqMPTextHash {
    size_t operator()(const QString& s) const noexcept {
        size_t h = 1469598103934665603ull;
        const QChar* p = s.constData();
        for (qsizetype i = 0, n = s.size(); i < n; ++i) {
            h ^= p[i].unicode();
            h *= 1099511628211ull;
        }
        return h;
    }
};
template <typename V> using CZqMPTextMap = std::unordered_map<QString, V, stZqMPTextHash>;

// Refers to the device identity whose databases the assembler holds.
struct stDevInfoHolder {
    CDevInfo* pDevInfo = nullptr;
};

class IZqMP {
public:
    virtual std::int32_t fnGetCodeLength() = 0;
    virtual std::uint16_t* fnGetCodeBuffer() = 0;
    virtual std::int32_t* fnGetFCS(std::int32_t* pFcs) = 0;
    virtual ~IZqMP() = default;
    virtual bool fnCompile(IZqMPPou* pPou) = 0;
    virtual void fnReset() = 0;
    virtual bool fnLoadDB(const QString& folder) = 0;
};

// The MSM assembler: MSM text of one POU to the drive's code words and FCS, driven by the
// instruction databases of the drive model. The engine (assembler/core) works on UTF-8 text
// with the standard library only; this class gives it the product's interfaces: the POU, the
// device's symbols and the output pane, the texts of the language tables, and the databases'
// records as the editors read them.
class CZqMP : public IZqMP {
public:
    static constexpr int kMaxLines = CMsmAssembler::kMaxLines;
    static constexpr int kCodeCapacity = CMsmAssembler::kCodeCapacity;
    static constexpr int kMaxErrors = CMsmAssembler::kMaxErrors;

    static CZqMP* stFnGetInstance();
    // Destroys the process-wide instance (the next request builds a new one).
    static void stFnDestroyInstance();

    CZqMP();
    ~CZqMP() override;
    CZqMP(const CZqMP&) = delete;
    CZqMP& operator=(const CZqMP&) = delete;

    std::int32_t fnGetCodeLength() override { return m_core.fnGetCodeLength(); }
    std::uint16_t* fnGetCodeBuffer() override;
    std::int32_t* fnGetFCS(std::int32_t* pFcs) override;
    bool fnCompile(IZqMPPou* pPou) override;
    void fnReset() override;
    bool fnLoadDB(const QString& folder) override;

    // Database queries.
    const tagINS_DB* fnFindInst(const QString& name) const;
    bool fnIsInstEnabled(const QString& name) const;
    bool fnIsInstEnabledInLadder(const QString& name) const;
    bool fnIsInstReadOnly(const QString& name) const;
    QString fnGetInstDataType(const QString& name) const;
    QString fnGetInstNameByCode(const QString& code) const;
    const tagReg_DB* fnFindReg(const QString& name, bool bPointer) const;
    // A label of the last assembly (of the database after a load), whatever its letter case.
    const tagLabel_DB* fnFindLabel(const QString& name) const;

    // The loaded tables, read by the editors (UTF-8 texts). The label table and the ignore list
    // are the last assembly's.
    const std::vector<tagINS_DB>& fnGetInsList() const { return m_core.fnGetIns(); }
    const std::vector<tagDefineID_DB>& fnGetDefineList() const { return m_core.fnGetDefines(); }
    const std::vector<tagReg_DB>& fnGetRegList() const { return m_core.fnGetRegs(); }
    const std::vector<tagLabel_DB>& fnGetLabelList() const { return m_core.fnGetLabels(); }
    const std::vector<tagOP1_GRP_DB>& fnGetOp1GrpList() const { return m_core.fnGetOp1Grps(); }
    const std::vector<tagstIgnoreChk>& fnGetIgnoreList() const { return m_core.fnGetIgnores(); }
    const QString& fnGetDbFolder() const { return m_strDbFolder; }

    // State left by the last assembly.
    // The record of a line; a line outside the records reads as a reset record.
    const stLineInfo& fnGetLineInfo(int line) const { return m_core.fnGetLineInfo(line); }
    bool fnIsAssembling() const { return m_core.fnIsAssembling(); }
    // The upload writes the words it reads back; the length is clamped to the buffer.
    void fnSetCodeLength(std::int32_t n) { m_core.fnSetCodeLength(n); }
    // The pair of "FCS" words (low, high) of the program as the drive holds it: 0 after an
    // assembly, set by the download and the comparison with the drive to the final checksum.
    const std::array<std::uint16_t, 2>& fnGetFcsWords() const { return m_core.fnGetFcsWords(); }
    void fnSetFcsWords(std::uint16_t low, std::uint16_t high) { m_core.fnSetFcsWords(low, high); }

    // The device hands over the identity its databases belong to; the previous holder is freed.
    void fnSetDevInfoHolder(stDevInfoHolder* pHolder);
    stDevInfoHolder* fnGetDevInfoHolder() const { return m_pDevInfoHolder.get(); }

private:
    CMsmAssembler m_core;
    QString m_strDbFolder;
    std::unique_ptr<stDevInfoHolder> m_pDevInfoHolder;
};
