#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CLadder;
class CPOU_BASE;

// Names of the index registers (17) and digit designators (9) as IL operands write them.
extern const char* const g_strIndexRegName[17];
extern const char* const g_strDigitDesignator[9];

// The process-wide label counters of the ladder compiler; the build and the ladder view's convert
// command set them to 0 before they start.
struct CLadCounters {
    static int nMacro;      // macro and trigger calls; the converter takes one per macro box too
    static int nApi;        // library calls
    static int nCallApi;    // CALL_API expansions inside macros
    static int nCallObjFun; // CALL_OBJ_FUN expansions inside macros
    static void fnReset() { nMacro = nApi = nCallApi = nCallObjFun = 0; }
};

// The IL line record handed on to the MSM writer.
struct ILInf {
    enum { TYPE_INST = 0, TYPE_COMPARE = 1, TYPE_BOX = 2, TYPE_OPERAND = 3, TYPE_STACK = 4, TYPE_LABEL = 5 };
    int nType = TYPE_INST;
    int nStartRow = 0; // absolute ladder row
    int nColumn = 0;   // counted from 1
    int nCodeLen = 0;
    QString strText;
    QString strName;           // macro name, or the API name of a library call
    QString strLibrary;        // library of a library call
    QString strTrigger;        // trigger target
    QString strJump;           // jump target
    QStringList macroLines;    // a macro's expanded lines, or a library call's lines
    QStringList extraLines;    // " RST_BIT %s" / " SET_BIT %s" of a launched call
    CPOU_BASE* pPou = nullptr; // the macro or library POU
    int nTriggerTask = 0;
    int nMode = 0; // 0 ALWS, 1 ON, 2 OFF, 3 PLS, 4 PLF
    int nParam = 0;
    int nMacroInstance = -1;
    int nStackSize = 0;
    bool bNoIndent = false;
    bool bLaunch = false;
};

// What a library call box needs of the library subsystem.
struct stLadApiCall {
    CPOU_BASE* pPou = nullptr;
    bool bLaunch = false;
    int nLaunchTask = 0;
    int nLocalDataSize = 0;
    QStringList callLines;
    QStringList extraLines;
};

// The services that MACRO, API, TRIGGER and JUMP boxes need of the POU, its device and the
// library manager. The default answers what the owning POU itself holds (triggers, jumps) and
// refuses what needs a subsystem that is not attached (macro expansion, library calls).
class ILadcServices {
public:
    enum { API_OK = 0, API_MISSING = 1, API_BAD_ARGS = 2, API_FAILED = 3 };
    virtual ~ILadcServices() = default;
    // The size of area T or CU of the device (the combined timer/counter index).
    virtual int fnGetAreaSize(int area);
    // The owner's ladder macro of that name expanded for one call, after its data type check.
    virtual bool fnExpandMacro(const CLadder& ladder, const QString& name, int instance, QStringList& lines,
                               CPOU_BASE*& pMacro, QString& error);
    // The library call of the API box that names entry index of the ladder's API map: API_OK,
    // API_MISSING, API_BAD_ARGS (the conversion goes on, failed) or API_FAILED (a Structured Text
    // API that does not compile: the conversion ends at once).
    virtual int fnPrepareApiCall(const CLadder& ladder, int index, const QString& library, const QString& api,
                                 stLadApiCall& call);
    virtual bool fnGetTrigger(const CLadder& ladder, int index, int& task, QString& pou, int& mode);
    virtual bool fnGetJump(const CLadder& ladder, int index, QString& label, int& mode);
};

// What one network conversion reads and reports besides its lines.
struct stLadConvertContext {
    ILadcServices* pServices = nullptr; // null: the defaults
    // Maps a cell of the (folded) network to its ladder row and column from 0; null: row
    // first row + r, column c.
    std::function<void(int r, int c, int& row, int& col)> mapCell;
    QStringList outputLines;  // lines for the output pane
    QStringList messageBoxes; // texts shown in a message box
    QString strReason;        // why the conversion failed (diagnostics and tests)
    int nApiDataSize = 0;     // the largest local data size of the library calls met
};

// Converts one network (the rows of grid up to its first all-zero row, at most gridRows) into IL
// line records. Null when the conversion failed (failed is then set); a result with failed set
// when a library call could not be prepared.
std::unique_ptr<std::vector<ILInf>> fnLadNetworkToIL(const CLadder& ladder, const uint8_t* grid, int gridRows,
                                                     int rowWidth, int firstRow, int pLabel, int iLabel,
                                                     bool& failed, stLadConvertContext& ctx);
