#pragma once

// The MSM assembler's engine: MSM text of one POU (UTF-8) to the drive's code words and FCS,
// driven by the five instruction database files of the drive model. It needs the C++ standard
// library only; what it asks of its surroundings (symbols, output, texts of the language
// tables) goes through IMsmAsmHost. The product's assembler (assembler/ZqMP.h) puts its Qt
// interfaces on top of it; the msm_as command uses it alone.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// --- records of the database files ------------------------------------------------------------

// One instruction ("INS.csv").
struct tagINS_DB {
    std::string strCode;  // CODE: opcode as hexadecimal text
    std::string strName;  // NAME: mnemonic, upper case
    std::string strAlias; // ALIAS
    int nGrp = 0;         // GRP: selects the DefineID names of its operands
    int nOp1Grp = 0;      // OP1_GRP: selects the Op1_GRP names of its first operand
    int nRule = 0;        // RULE: operand forms allowed
    int nLength = 0;      // LENGTH: words of a constant first operand
    int nOp2Len = 0;      // OP2_LEN: words of a separate second operand
    int nLevel = 0;       // LEVEL: bit 0 MSM POUs, bit 1 MSM boxes of a ladder
    int nDataType = 0;    // DATA_TYPE: 1 INT, 2 DINT, 3 REAL48
    int nReadOnly = 0;    // READ_ONLY
};

// One operand name of an instruction group ("DefineID.csv").
struct tagDefineID_DB {
    int nGrp = 0;
    std::string strName;
    std::string strVal;
    int nOp = 0; // 3 sub-parameter name, 4 second-operand name
    std::string strComment;
};

// One first-operand name ("Op1_GRP.csv").
struct tagOP1_GRP_DB {
    int nGrp = 0;
    std::string strName;
    std::string strVal;
    std::string strComment;
};

// One register ("Reg.csv").
struct tagReg_DB {
    int nSNo = 0;
    std::string strName;
    int nAddr = 0; // low 4 bits: the register number in the code
    int nSize = 0;
    bool bAsPtr = false;
};

// One label ("Label.csv"; also the assembler's label table).
struct tagLabel_DB {
    std::string strName;
    std::int32_t bDeclared = 0;
    int nIdx = 0;
    int nAddr = 0;
};

// --- records of an assembly -------------------------------------------------------------------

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

// --- what the engine asks of its surroundings ---------------------------------------------------

// The texts of the assembly that come from the language tables: the id of the table entry and
// its English text. Texts with %1 and %2 take arguments as QString::arg does.
enum class EMsmText : int {
    kNotValue = 62051,     // "Not a Correct Value !"
    kNotFloat = 62052,     // "Not a Correct Float Value !"
    kNotDefined = 62053,   // "Not Defined or Not Allowed !"
    kCompiling = 62065,    // "Compiling..."
    kCompileOk = 62066,    // "Compile OK , No Errors Found !"
    kError = 62067,        // "Error"
    kErrorsFound = 62068,  // "%1 Errors Found:%2"
    kFailed = 62069,       // "Failed !"
    kFail = 62070,         // "Fail"
    kTooManyLines = 62071, // "Program too long: %1 lines, at most %2 lines allowed !"
};
// The English text of an id.
const char* fnMsmEnglishText(EMsmText id);
// Replaces every occurrence of the lowest-numbered place marker (%1 ... %99) by the argument,
// as QString::arg does; a text without one is returned unchanged.
std::string fnMsmArg(std::string_view text, std::string_view arg);

class IMsmAsmHost {
public:
    virtual ~IMsmAsmHost() = default;
    // Register offset of a device address or of a non-BOOL variable visible in the POU; -1 when
    // there is none (the default: no device).
    virtual int fnLookupSymbol(std::string_view /*text*/) { return -1; }
    // Relative base of the DV area.
    virtual int fnGetDVBase() { return 0; }
    // Whether the POU has variables whose names the text may use in place of their addresses.
    virtual bool fnHasVariables() { return false; }
    // The address text of the variable of that name (the POU's own first, then the device's).
    virtual bool fnFindVariable(std::string_view /*name*/, std::string& /*address*/) { return false; }
    // Whether a label that the text uses without defining it is one that only the whole device
    // program defines; such a label is no error.
    virtual bool fnIsProgramLabel(std::string_view /*label*/) { return false; }
    // The output: a line, and the link of the last line to a line of the text.
    virtual void fnAddLine(std::string_view /*text*/) {}
    virtual void fnLinkLastLine(int /*line*/) {}
    // The text of a language-table entry; the English one unless the host has tables.
    virtual std::string fnText(EMsmText id) { return fnMsmEnglishText(id); }
    // The upper-case form of a text that holds characters beyond ASCII (ASCII is upper-cased by
    // the engine itself). With bOnlyWithLower the text is kept as it is unless it holds a
    // lower-case letter.
    virtual std::string fnUpper(std::string_view text, bool bOnlyWithLower);
};

// The lines of a program, handed to the engine one at a time (so that a program is never held
// twice, once in its owner's form and once in the engine's).
class IMsmLineSource {
public:
    virtual ~IMsmLineSource() = default;
    virtual int fnCount() const = 0;
    // The line 0 <= i < fnCount(), UTF-8, into out (whose capacity the engine reuses).
    virtual void fnLine(int i, std::string& out) const = 0;
};

// --- the engine ----------------------------------------------------------------------------------

class CMsmAssembler {
public:
    static constexpr int kMaxLines = 20480;
    static constexpr int kCodeCapacity = 20480;
    static constexpr int kMaxErrors = 50;

    CMsmAssembler();
    ~CMsmAssembler();
    CMsmAssembler(const CMsmAssembler&) = delete;
    CMsmAssembler& operator=(const CMsmAssembler&) = delete;

    // Reads the five files of the folder, in a fixed order, stopping at the first that fails
    // (a missing file, a malformed one, a missing column); the tables after it keep what they
    // held. A file read once is not read again while it stays unchanged.
    bool fnLoadDB(const std::string& folder);

    // Assembles the lines; the messages go to the host. With bListing the code words are listed
    // in the output as well.
    bool fnAssemble(std::string_view name, const IMsmLineSource& lines, IMsmAsmHost& host, bool bListing);
    bool fnAssemble(std::string_view name, const std::vector<std::string>& lines, IMsmAsmHost& host,
                    bool bListing);

    std::int32_t fnGetCodeLength() const { return m_nCodeLength; }
    // The caller may write anywhere (the upload does): the next reset clears the whole buffer.
    std::uint16_t* fnGetCodeBuffer();
    std::uint32_t fnGetFCS() const { return m_dwFCS; }
    void fnReset();
    void fnSetCodeLength(std::int32_t n);
    const std::array<std::uint16_t, 2>& fnGetFcsWords() const { return m_wFcsWords; }
    void fnSetFcsWords(std::uint16_t low, std::uint16_t high) { m_wFcsWords = {low, high}; }
    bool fnIsAssembling() const { return m_bAssembling; }
    // The record of a line; a line outside the records reads as a reset record.
    const stLineInfo& fnGetLineInfo(int line) const;

    // The tables. The label table is the database's after a load and the assembly's after an
    // assembly.
    const std::vector<tagINS_DB>& fnGetIns() const { return *m_pIns; }
    const std::vector<tagDefineID_DB>& fnGetDefines() const { return *m_pDefine; }
    const std::vector<tagReg_DB>& fnGetRegs() const { return *m_pReg; }
    const std::vector<tagOP1_GRP_DB>& fnGetOp1Grps() const { return *m_pOp1Grp; }
    const std::vector<tagLabel_DB>& fnGetLabels() const { return *m_pLabel; }
    const std::vector<tagstIgnoreChk>& fnGetIgnores() const { return m_vecIgnore; }
    // Look-ups over the tables by exact name (mnemonics and registers are upper case in the
    // files); the first record of a name wins.
    const tagINS_DB* fnFindIns(std::string_view name) const;
    const tagReg_DB* fnFindReg(std::string_view name, bool bPointer) const;
    // Changes whenever a load replaces the instruction, define, register or operand group table
    // (a load of the same unchanged files keeps it).
    std::uint64_t fnTablesGeneration() const { return m_pIdx->nGeneration; }

private:
    struct stHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept {
            size_t h = 1469598103934665603ull;
            for (unsigned char c : s) {
                h ^= c;
                h *= 1099511628211ull;
            }
            return h;
        }
    };
    template <typename V> using CMap = std::unordered_map<std::string, V, stHash, std::equal_to<>>;

    void _fnSubstituteVarAddress(std::string& line);
    void _fnSplitLine(std::string_view line);
    bool _fnCheckLabel();
    bool _fnCheckInstruction();
    bool _fnParseOperands();
    bool _fnSplitOperands(std::string& text, stLineInfo& rec);
    bool _fnParseOp2(const std::string& text, stLineInfo& rec);
    bool _fnParseSubPara(std::string& text, std::int16_t& sub, stLineInfo& rec);
    bool _fnEncodeLine();
    bool _fnEncodeOperands(stLineInfo& rec, int addr);
    bool _fnResolveSecondPass(const tagSecond_ND_CPL_DB& rec);
    void _fnAppendFCS();
    int _fnAddLabel(std::string_view name, bool bDeclared);
    int _fnFindLabel(std::string_view name);
    const tagDefineID_DB* _fnFindDefine(int grp, int op, std::string_view name) const;
    const tagOP1_GRP_DB* _fnFindOp1Grp(int grp, std::string_view name) const;
    bool _fnAppend(std::uint16_t w);
    void _fnAppendReal48(double d);
    void _fnReportError(std::string_view text);
    bool _fnStop(int errors, std::string_view how);
    // The upper-case form of a text (the label table's key).
    std::string_view _fnUpper(std::string_view text, bool bOnlyWithLower);

    IMsmAsmHost* m_pHost = nullptr;
    bool m_bHasVariables = false;
    std::string m_strLine, m_strAddress; // the line being assembled, a variable's address
    std::string_view m_strLabel, m_strInst, m_strOperands;
    std::unique_ptr<stLineInfo[]> m_pLines;
    std::unique_ptr<std::uint16_t[]> m_pCode;
    // The line records in use (the last program's lines) and the code words written since the
    // last reset: a reset clears only these.
    int m_nLinesUsed = 0;
    int m_nCodeDirty = 0;
    std::int32_t m_nCurLine = 0;
    std::string m_strError;
    std::string m_strSplitError;
    std::string m_strUpper; // the result of _fnUpper
    bool m_bAssembling = false;
    std::int32_t m_nNextLabel = 1;
    std::int32_t m_nCodeLength = 0;
    std::uint32_t m_dwFCS = 0;
    std::array<std::uint16_t, 2> m_wFcsWords{};
    bool m_bCodeOverflow = false;
    bool m_bLineHasInst = false;

    // The tables of the files as read, shared with every assembler that read the same files.
    std::shared_ptr<const std::vector<tagINS_DB>> m_pIns;
    std::shared_ptr<const std::vector<tagDefineID_DB>> m_pDefine;
    std::shared_ptr<const std::vector<tagReg_DB>> m_pReg;
    std::shared_ptr<const std::vector<tagOP1_GRP_DB>> m_pOp1Grp;
    // The label table: the file's until an assembly makes a table of its own.
    std::shared_ptr<const std::vector<tagLabel_DB>> m_pLabel;
    std::vector<tagLabel_DB> m_vecLabel;
    std::vector<tagstIgnoreChk> m_vecIgnore;
    std::vector<tagSecond_ND_CPL_DB> m_vecSecond;

    // Look-up indexes over the tables (the first record of a key wins, as a walk would). A set
    // is built once for the tables it holds and shared by every assembler that loads the same
    // unchanged files (the devices of a project load their models' databases in turn).
    struct stInsRef {
        const tagINS_DB* pIns;
        std::int16_t nOpcode; // CODE read once at load
    };
    struct stIndexSet {
        // The tables the look-ups point into, held so that they stay while the set stands.
        std::array<std::shared_ptr<const void>, 4> tables;
        std::uint64_t nGeneration = 0;
        CMap<stInsRef> insByName;
        CMap<const tagReg_DB*> reg, ptrReg;
        CMap<std::vector<const tagDefineID_DB*>> define; // by name, in table order
        CMap<std::vector<const tagOP1_GRP_DB*>> op1Grp;  // by name, in table order
    };
    std::shared_ptr<const stIndexSet>
    _fnIndexSetFor(const std::array<std::shared_ptr<const void>, 4>& tables) const;
    std::shared_ptr<const stIndexSet> m_pIdx;
    // An assembly numbers its labels 0, 1, 2 ... as they appear, so a label's number is its
    // position in the table; the index by upper-cased name serves an assembly only.
    CMap<int> m_idxLabel;
};
