#pragma once

#include "assembler/ZqMPDb.h"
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

// The record of one assembled line.
struct stLineInfo {
    std::int32_t
        nLabelIdx; // label defined on the line, -1 none (32 bits: a long POU may hold more than 32767 labels)
    std::int16_t nOpcode; // CODE of the instruction, -1 none
    std::int16_t nGrp;
    std::int16_t nOp1Grp;
    std::uint16_t wRule;
    std::int16_t nLength;
    std::int16_t nOp1Kind;  // 0 none, 1 integer, 2 real, 8 label, 32 variable, 64 indirect, 128 register
    std::int32_t nOp1Value; // number, address, label index or register address
    double dOp1Value;       // the value of a real (kind 2)
    std::int16_t nRegSize;
    std::uint16_t wSubPara;
    bool bOp1Hex;
    bool bHasOp2; // operand 2 present and not yet encoded
    bool bOp2Hex;
    std::int16_t nOp2Len;
    std::int32_t nOp2Value;
    double dOp2Value;
    bool bOp2Real;          // operand 2 was read as a real
    std::int32_t nCodeAddr; // first code word, -1 when the line produced no code
    std::int32_t nFixAddr;
    std::uint16_t wFirstWord;
};

// A code word to fix up after the last line.
struct tagSecond_ND_CPL_DB {
    std::int32_t nCodeAddr;
    std::int32_t nOpcode;
    std::int32_t nLine;
    std::uint16_t wOp1Low;
    std::uint16_t wOp1Kind;
};

// A code address marked by the encoding frame.
struct tagstIgnoreChk {
    std::int32_t nCodeAddr;
    std::int32_t nKind; // always 7
};

// Opcodes the drive supports and those the last build used; bit n of byte n / 8 is opcode n.
struct stOpcodeUseMap {
    std::uint8_t bySupported[32];
    std::uint8_t byUsed[32];
};
stOpcodeUseMap& fnGetOpcodeUseMap();

// The supported map to compare against when the drive's own map cannot be read.
extern const std::uint8_t g_byBuiltInSupportedMap[32];

// False and the first opcode set in the used map and clear in the supported map; true when
// there is none.
bool fnFindUnsupportedInst(const stOpcodeUseMap& map, const std::uint8_t* pSupported, std::int32_t* pOpcode);

// The frame check sequence of n code words.
std::uint32_t fnCalcFCS(const std::uint16_t* pWords, int n);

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
// instruction databases of the drive model.
class CZqMP : public IZqMP {
public:
    static constexpr int kMaxLines = 20480;
    static constexpr int kCodeCapacity = 20480;
    static constexpr int kMaxErrors = 50;

    static CZqMP* stFnGetInstance();
    // Destroys the process-wide instance (the next request builds a new one).
    static void stFnDestroyInstance();

    CZqMP();
    ~CZqMP() override;
    CZqMP(const CZqMP&) = delete;
    CZqMP& operator=(const CZqMP&) = delete;

    std::int32_t fnGetCodeLength() override { return m_nCodeLength; }
    std::uint16_t* fnGetCodeBuffer() override;
    std::int32_t* fnGetFCS(std::int32_t* pFcs) override;
    bool fnCompile(IZqMPPou* pPou) override;
    void fnReset() override;
    bool fnLoadDB(const QString& folder) override;

    // Database queries.
    tagINS_DB* fnFindInst(const QString& name) const;
    bool fnIsInstEnabled(const QString& name) const;
    bool fnIsInstEnabledInLadder(const QString& name) const;
    bool fnIsInstReadOnly(const QString& name) const;
    QString fnGetInstDataType(const QString& name) const;
    QString fnGetInstNameByCode(const QString& code) const;
    tagReg_DB* fnFindReg(const QString& name, bool bPointer) const;
    tagLabel_DB* fnFindLabel(const QString& name) const;

    // The loaded lists, read by the editors.
    const CGenericList<tagINS_DB>& fnGetInsList() const { return m_lstIns; }
    const CGenericList<tagDefineID_DB>& fnGetDefineList() const { return m_lstDefine; }
    const CGenericList<tagReg_DB>& fnGetRegList() const { return m_lstReg; }
    const CGenericList<tagLabel_DB>& fnGetLabelList() const { return m_lstLabel; }
    const CGenericList<tagOP1_GRP_DB>& fnGetOp1GrpList() const { return m_lstOp1Grp; }
    const CGenericList<tagstIgnoreChk>& fnGetIgnoreList() const { return m_lstIgnore; }
    const QString& fnGetDbFolder() const { return m_strDbFolder; }

    // State left by the last assembly.
    // The record of a line; a line outside the records reads as a reset record.
    const stLineInfo& fnGetLineInfo(int line) const;
    bool fnIsAssembling() const { return m_bAssembling; }
    // The upload writes the words it reads back; the length is clamped to the buffer.
    void fnSetCodeLength(std::int32_t n);
    // The pair of "FCS" words (low, high) of the program as the drive holds it: 0 after an
    // assembly, set by the download and the comparison with the drive to the final checksum.
    const std::array<std::uint16_t, 2>& fnGetFcsWords() const { return m_wFcsWords; }
    void fnSetFcsWords(std::uint16_t low, std::uint16_t high) { m_wFcsWords = {low, high}; }

    // The device hands over the identity its databases belong to; the previous holder is freed.
    void fnSetDevInfoHolder(stDevInfoHolder* pHolder);
    stDevInfoHolder* fnGetDevInfoHolder() const { return m_pDevInfoHolder.get(); }

private:
    // Database loading.
    bool _fnLoadIns(const QString& path);
    bool _fnLoadDefine(const QString& path);
    bool _fnLoadLabel(const QString& path);
    bool _fnLoadReg(const QString& path);
    bool _fnLoadOp1Grp(const QString& path);
    void _fnRebuildIndexes();

    void fnSubstituteVarAddresses();
    void _fnSplitLine(const QString& line);
    bool fnCheckLabel();
    bool fnCheckInstruction();
    bool fnParseOperands(const QString& operands, IZqMPPou* pPou);
    bool fnSplitOperands(QString& text, stLineInfo& rec);
    bool fnParseOp2(const QString& text, stLineInfo& rec);
    bool fnParseSubPara(QString& text, std::int16_t& sub, stLineInfo& rec);
    bool fnEncodeLine(IZqMPPou* pPou);
    bool _fnEncodeOperands(stLineInfo& rec, int addr);
    bool fnResolveSecondPass(const tagSecond_ND_CPL_DB& rec);
    void fnAppendFCS();
    int _fnAddLabel(const QString& name, bool bDeclared);
    const tagDefineID_DB* _fnFindDefine(int grp, int op, const QString& name) const;
    const tagOP1_GRP_DB* _fnFindOp1Grp(int grp, const QString& name) const;
    bool _fnAppend(std::uint16_t w);
    void _fnAppendReal48(double d);
    void _fnReportError(const QString& text);
    bool _fnStop(int errors, const QString& how);

    CGenericList<tagstIgnoreChk> m_lstIgnore{true};
    IZqMPPou* m_pPou = nullptr;
    QStringList m_lines;
    QString m_strLabel, m_strInst, m_strOperands, m_strComment;
    std::unique_ptr<stLineInfo[]> m_pLines;
    std::unique_ptr<std::uint16_t[]> m_pCode;
    // The line records in use (the last program's lines) and the code words written since the
    // last reset: a reset clears only these.
    int m_nLinesUsed = 0;
    int m_nCodeDirty = 0;
    std::int32_t m_nCurLine = 0;
    QString m_strError;
    QString m_strSplitError;
    bool m_bAssembling = false;
    std::int32_t m_nNextLabel = 1;
    std::int32_t m_nCodeLength = 0;
    CGenericList<tagINS_DB> m_lstIns{true};
    CGenericList<tagDefineID_DB> m_lstDefine{true};
    CGenericList<tagReg_DB> m_lstReg{true};
    CGenericList<tagLabel_DB> m_lstLabel{true};
    CGenericList<tagSecond_ND_CPL_DB> m_lstSecond{true};
    CGenericList<tagOP1_GRP_DB> m_lstOp1Grp{true};
    QString m_strDbFolder;
    std::uint32_t m_dwFCS = 0;
    std::array<std::uint16_t, 2> m_wFcsWords{};
    std::unique_ptr<stDevInfoHolder> m_pDevInfoHolder;

    // Look-up indexes over the lists above (the first record of a key wins, as a walk would).
    struct stInsRef {
        tagINS_DB* pIns;
        std::int16_t nOpcode; // CODE read once at load
    };
    CZqMPTextMap<stInsRef> m_idxInsByName;
    CZqMPTextMap<tagReg_DB*> m_idxReg, m_idxPtrReg;
    CZqMPTextMap<tagLabel_DB*> m_idxLabel;                        // upper-cased name
    std::vector<tagLabel_DB*> m_vecLabelByIdx;                    // label index -> its entry
    CZqMPTextMap<std::vector<const tagDefineID_DB*>> m_idxDefine; // by name, in list order
    CZqMPTextMap<std::vector<const tagOP1_GRP_DB*>> m_idxOp1Grp;  // by name, in list order
    bool m_bCodeOverflow = false;
    bool m_bLineHasInst = false;
};
