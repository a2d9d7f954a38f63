/*
 * Describes the ladder view's commands as data and works out their menu and tool bar state. A
 * static table gives each command id its shortcut, built-in text and enable rule, and
 * fnLadderCommandState evaluates that rule against the cell under the cursor and a context struct
 * filled by the caller. Popup menus and tool bars are id lists in which 0 is a separator. Small
 * helpers turn the display flags, the cursor and the stored zoom style into a mode number, status
 * text or a clamped style. fnLadderWatchEntries turns the cell under the cursor into watch
 * entries, resolving symbols and API arguments through the owner's symbol scope or the paint
 * source.
 */
#include "editors/ladder/LadderViewCommands.h"
#include "foundation/UiText.h"

#include "assembler/InstSetTable.h"
#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderCellPainter.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "ladder/Ladder.h"
#include "ladder/LadderOwner.h"
#include "model/DevAddr.h"

using namespace ldcell;

namespace {

// The literals in this file are UTF-8, Chinese texts included, so they go through fromUtf8 rather
// than a Latin-1 conversion.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Each entry gives the id, the shortcut text, the built-in text, the enable rule and the contact
// kind that ticks the entry, which only LR_CONTACT_KIND rows use. An empty shortcut means the
// command has none.
std::vector<STLadderCommand> makeTable() {
    std::vector<STLadderCommand> t = {
        {ID_LD_LD, "F1", u("LD"), LR_EDITABLE, 0, false},
        {ID_LD_LDI, "F2", u("LDI"), LR_EDITABLE, 0, false},
        {ID_LD_LDP, "F3", u("LDP"), LR_EDITABLE, 0, false},
        {ID_LD_LDF, "F4", u("LDF"), LR_EDITABLE, 0, false},
        {ID_LD_OUT, "F7", u("OUT"), LR_EDITABLE, 0, false},
        {ID_LD_OUTI, "Shift+F7", u("OUTI"), LR_EDITABLE, 0, false},
        {ID_LD_HLINE, "F8", u("水平線"), LR_EDITABLE, 0, false},
        {ID_LD_VLINE, "F9", u("垂直線"), LR_EDITABLE, 0, false},
        {ID_LD_VLINE_DOWN, "Alt+F9", u("畫垂直線且游標下移"), LR_EDITABLE, 0, false},
        {ID_LD_DELETE_VLINE, "Ctrl+D", u("刪除垂直線"), LR_EDITABLE, 0, false},
        {ID_LD_DELETE_VLINE_DOWN, "Alt+D", u("刪除垂直線且游標下移"), LR_EDITABLE, 0, false},
        {ID_LD_INV, "F11", u("INV"), LR_EDITABLE, 0, false},
        {ID_LD_NP, "Alt+F3", u("NP"), LR_EDITABLE, 0, false},
        {ID_LD_PN, "Alt+F4", u("PN"), LR_EDITABLE, 0, false},
        {ID_LD_API, "F6", u("&App(Ctrl+1)"), LR_EDITABLE, 0, false},
        {ID_LD_JUMP, "Ctrl+2", u("&Jump(Ctrl+2)"), LR_EDITABLE, 0, false},
        {ID_LD_MACRO, "Ctrl+3", u("&Macro(Ctrl+3)"), LR_EDITABLE, 0, false},
        {ID_LD_TRIGGER, "Ctrl+4", u("&Trigger(Ctrl+4)"), LR_EDITABLE, 0, false},
        {ID_LD_KIND_LD, "", u("LD"), LR_CONTACT_KIND, CK_CONTACT, false},
        {ID_LD_KIND_LDI, "", u("LDI"), LR_CONTACT_KIND, CK_CONTACT_NC, false},
        {ID_LD_KIND_LDP, "", u("LDP"), LR_CONTACT_KIND, CK_CONTACT_P, false},
        {ID_LD_KIND_LDF, "", u("LDF"), LR_CONTACT_KIND, CK_CONTACT_F, false},
        {ID_EDIT_UNDO, "Ctrl+Z", u("復原"), LR_UNDO, 0, false},
        {ID_EDIT_REDO, "Ctrl+Y", u("取消復原"), LR_REDO, 0, false},
        {ID_EDIT_CUT, "Ctrl+X", u("剪下"), LR_SELECTION, 0, false},
        {ID_EDIT_COPY, "Ctrl+C", u("拷貝"), LR_SELECTION, 0, false},
        {ID_EDIT_PASTE, "Ctrl+V", u("貼上"), LR_PASTE, 0, false},
        {ID_LD_DELETE, "Del", u("刪除"), LR_EDITABLE, 0, false},
        {ID_LD_INSERT_ROW, "Ctrl+I", u("插入一列"), LR_EDITABLE, 0, false},
        {ID_LD_DELETE_ROW, "Ctrl+L", u("刪除一列"), LR_EDITABLE, 0, false},
        {ID_SELECT_ALL, "Ctrl+A", u("全選"), LR_NONE, 0, true},
        {ID_LD_DEVICE_COMMENT, "Ctrl+Alt+D", u("編輯裝置註解"), LR_NONE, 0, false},
        {ID_LD_NETWORK_COMMENT, "Ctrl+Alt+B", u("編輯網路註解"), LR_EDITABLE, 0, false},
        {ID_LD_ROW_COMMENT, "Ctrl+Alt+L", u("編輯列註解"), LR_EDITABLE, 0, false},
        {ID_LD_SELECT_CALL, "", u("選擇"), LR_MACRO_TRIGGER, 0, false},
        {ID_LD_REPLACE_LIB_NAME, "", u("函式庫名稱置換"), LR_API_BOX, 0, false},
        {ID_LD_COMPILE, "Alt+F7", u("編譯階梯圖"), LR_EDITABLE, 0, false},
        {ID_LD_P_MACRO, "Ctrl+F6", u("P_MACRO"), LR_EDITABLE, 0, false},
        {ID_LD_SHOW_COMMENTS, "Ctrl+Alt+A", u("顯示註解"), LR_SHOW_COMMENTS, 0, true},
        {ID_LD_SHOW_SYMBOL, "", u("顯示符號"), LR_SHOW_SYMBOL, 0, true},
        {ID_LD_SHOW_BOTH, "", u("顯示符號和位址"), LR_SHOW_BOTH, 0, true},
        {ID_LD_CYCLE_DISPLAY, "Ctrl+Q", u("無"), LR_NONE, 0, true},
        {ID_LD_ZOOM_IN, "Shift+Alt+I", u("放大"), LR_ZOOM_IN, 0, true},
        {ID_LD_ZOOM_OUT, "Shift+Alt+O", u("縮小"), LR_ZOOM_OUT, 0, true},
        {ID_LD_DETAIL_UP, "", u("放大顯示詳細巨集和API引用"), LR_DETAIL_UP, 0, true},
        {ID_LD_DETAIL_DOWN, "", u("縮小顯示詳細巨集和API引用"), LR_DETAIL_DOWN, 0, true},
        {ID_LD_SET_ON, "", u("設定 ON"), LR_LIVE_OPERAND, 0, true},
        {ID_LD_SET_OFF, "", u("設定 OFF"), LR_LIVE_OPERAND, 0, true},
        {ID_LD_RISING_EDGE, "", u("正緣觸發"), LR_LIVE_OPERAND, 0, true},
        {ID_LD_FALLING_EDGE, "", u("負緣觸發"), LR_LIVE_OPERAND, 0, true},
        {ID_ADD_WATCH, "Ctrl+1", u("加入監控"), LR_LIVE_OPERAND, 0, true},
        {ID_LD_FORCE_ON, "", u("ON"), LR_FORCE_INPUT, 0, true},
        {ID_LD_FORCE_OFF, "", u("OFF"), LR_FORCE_INPUT, 0, true},
        {ID_LD_FORCE_RELEASE, "", u("解除"), LR_FORCE_INPUT, 0, true},
        {ID_LD_FORCE_RELEASE_ALL, "", u("全部解除 (X0.0~X0.5),(X1.0~X1.5),(X2.0~X2.5)"), LR_ALWAYS, 0, true},
        {ID_SAVE_PROJECT, "", u("儲存"), LR_SAVE, 0, false},
        {ID_SAVE_PROJECT_AS, "", u("另存新檔"), LR_SAVE_AS, 0, false},
        {ID_COMPILE, "Ctrl+F7", u("編譯"), LR_NONE, 0, false},
        {ID_DOWNLOAD, "Ctrl+F8", u("從PC下載到機器"), LR_NONE, 0, false},
        {ID_RUN_STOP, "Ctrl+F9", u("啟動"), LR_NONE, 0, false},
    };
    // The table is returned by value once; fnLadderCommands keeps the only lasting copy.
    return t;
}

// The same four contact kinds as the typed-command code's own check; the status rules below use it
// on the cell under the cursor.
bool isViewContactKind(int k) {
    return k == CK_CONTACT || k == CK_CONTACT_NC || k == CK_CONTACT_P || k == CK_CONTACT_F;
}

} // namespace

// The table is built on first use and shared afterwards. fnFindLadderCommand hands out pointers
// into it, which stay valid because the vector is never changed.
const std::vector<STLadderCommand>& fnLadderCommands() {
    static const std::vector<STLadderCommand> table = makeTable();
    return table;
}

// Every ladder text takes a string id plus a built-in fallback, so a missing translation still
// shows the source text.
QString fnLadderText(int id, const char* builtin) {
    return fnUiString(id, builtin);
}

// A loaded string for the command id wins; an empty load falls back to the table's built-in text.
QString fnLadderCommandText(const STLadderCommand& c) {
    const QString s = fnGetUiServices()->fnLoadString(c.nId);
    return s.isEmpty() ? c.strText : s;
}

// A linear search over the table. An unknown id gives nullptr, which fnLadderCommandState answers
// with the default state, enabled false and no verdict.
const STLadderCommand* fnFindLadderCommand(int id) {
    for (const STLadderCommand& c : fnLadderCommands()) {
        if (c.nId == id)
            return &c;
    }
    return nullptr;
}

namespace {
const char* const kForceMenu = "強制鎖定"; // string 61002
} // namespace

// Only the force sub-menu's title has a loadable string. Any other title, or an empty load, shows
// the given UTF-8 text as it is.
QString fnLadderSubMenuText(const char* szSub) {
    const QString s = qstrcmp(szSub, kForceMenu) == 0 ? fnGetUiServices()->fnLoadString(61002) : QString();
    return s.isEmpty() ? QString::fromUtf8(szSub) : s;
}

// The second field names the sub-menu an item goes into, nullptr for the top level, and id 0 is a
// separator. While monitoring, the live-value menu replaces the edit menu, and all four force
// items share kForceMenu.
const std::vector<STLadderMenuItem>& fnLadderPopupMenu(bool monitoring) {
    static const char* const force = kForceMenu;
    static const std::vector<STLadderMenuItem> edit = {
        {ID_ADD_WATCH, nullptr},
        {ID_LD_SELECT_CALL, nullptr},
        {ID_LD_REPLACE_LIB_NAME, nullptr},
        {0, nullptr},
        {ID_EDIT_UNDO, nullptr},
        {ID_EDIT_REDO, nullptr},
        {0, nullptr},
        {ID_LD_DELETE, nullptr},
        {ID_EDIT_CUT, nullptr},
        {ID_EDIT_COPY, nullptr},
        {ID_EDIT_PASTE, nullptr},
        {0, nullptr},
        {ID_LD_INSERT_ROW, nullptr},
        {ID_LD_DELETE_ROW, nullptr},
        {ID_LD_DELETE_VLINE, nullptr},
        {0, nullptr},
        {ID_LD_DEVICE_COMMENT, nullptr},
        {ID_LD_NETWORK_COMMENT, nullptr},
        {ID_LD_ROW_COMMENT, nullptr},
        {ID_LD_SHOW_COMMENTS, nullptr},
    };
    static const std::vector<STLadderMenuItem> monitor = {
        {ID_ADD_WATCH, nullptr},      {0, nullptr},
        {ID_LD_SET_ON, nullptr},      {ID_LD_SET_OFF, nullptr},
        {ID_LD_FORCE_ON, force},      {ID_LD_FORCE_OFF, force},
        {ID_LD_FORCE_RELEASE, force}, {ID_LD_FORCE_RELEASE_ALL, force},
        {ID_LD_RISING_EDGE, nullptr}, {ID_LD_FALLING_EDGE, nullptr},
    };
    return monitoring ? monitor : edit;
}

// Zeros are separators. The device bar holds the contact-kind, display, zoom and detail buttons;
// the element bar holds the insert commands.
const std::vector<int>& fnLadderToolBarIds(bool device) {
    static const std::vector<int> elements = {
        ID_LD_LD,    ID_LD_LDI,   ID_LD_LDP,          ID_LD_LDF,   ID_LD_OUT,    ID_LD_OUTI, 0,
        ID_LD_HLINE, ID_LD_VLINE, ID_LD_DELETE_VLINE, 0,           ID_LD_INV,    ID_LD_NP,   ID_LD_PN,
        0,           ID_LD_API,   ID_LD_JUMP,         ID_LD_MACRO, ID_LD_TRIGGER};
    static const std::vector<int> devices = {ID_LD_KIND_LD,
                                             ID_LD_KIND_LDI,
                                             ID_LD_KIND_LDP,
                                             ID_LD_KIND_LDF,
                                             0,
                                             ID_LD_SHOW_SYMBOL,
                                             ID_LD_SHOW_BOTH,
                                             ID_LD_SHOW_COMMENTS,
                                             0,
                                             ID_LD_ZOOM_IN,
                                             ID_LD_ZOOM_OUT,
                                             ID_LD_DETAIL_UP,
                                             ID_LD_DETAIL_DOWN};
    return device ? devices : elements;
}

// Returns the default state, with no verdict, for an unknown id, an LR_NONE rule, a cursor in the
// label column or no ladder. Otherwise bVerdict is true and the rule alone decides bEnabled and
// bChecked.
STLadderCmdState fnLadderCommandState(int id, const STLadderCmdContext& ctx) {
    STLadderCmdState st;
    const STLadderCommand* cmd = fnFindLadderCommand(id);
    if (!cmd || cmd->eRule == LR_NONE || ctx.nCurRow < 0 || ctx.nCurOff < 0 || !ctx.pLadder)
        return st;
    const CLadder& lad = *ctx.pLadder;
    const uint8_t* c = lad.fnGetCell(ctx.nCurRow, ctx.nCurOff);
    const bool commentRow = lad.fnIsTextRow(ctx.nCurRow);
    // A comment row or a missing cell gives kind -1, so every rule that looks at the cell stays
    // off there.
    const int k = c && !commentRow ? kind(c) : -1;
    // Only a box cell carries an instruction code in its word. Any other kind gets -1, so the
    // macro, trigger and API rules need k == CK_BOX as well.
    const int inst = k == CK_BOX ? fnGetInstIndexByCode(static_cast<uint16_t>(word(c))) : -1;
    const bool editable = !ctx.bMonitoring;
    st.bVerdict = true;
    switch (cmd->eRule) {
    case LR_EDITABLE:
        st.bEnabled = editable;
        break;
    case LR_CONTACT_KIND:
        // Enabled on any contact, so the kind can be swapped; only the entry whose nTickKind
        // matches the current kind is ticked.
        st.bEnabled = isViewContactKind(k);
        st.bChecked = k == cmd->nTickKind;
        break;
    case LR_UNDO:
        st.bEnabled = editable && ctx.bUndo;
        break;
    case LR_REDO:
        st.bEnabled = editable && ctx.bRedo;
        break;
    case LR_SELECTION:
        st.bEnabled = editable && ctx.bSelected;
        break;
    case LR_PASTE:
        st.bEnabled = editable && ctx.bClipboardLadder;
        break;
    case LR_MACRO_TRIGGER:
        st.bEnabled = k == CK_BOX && (inst == CLadder::INST_MACRO || inst == CLadder::INST_TRIGGER);
        break;
    case LR_API_BOX:
        st.bEnabled = k == CK_BOX && inst == CLadder::INST_API;
        break;
    case LR_SHOW_COMMENTS:
        st.bEnabled = true;
        st.bChecked = ctx.bShowComments;
        break;
    case LR_SHOW_SYMBOL:
        st.bEnabled = true;
        st.bChecked = ctx.bShowSymbol;
        break;
    case LR_SHOW_BOTH:
        st.bEnabled = true;
        st.bChecked = ctx.bShowBoth;
        break;
    case LR_ZOOM_IN:
        // Styles run from 0 to 35, the range fnLadderProfileStyle clamps to, so each zoom command
        // turns off at its end of that range.
        st.bEnabled = ctx.nStyle != 35;
        break;
    case LR_ZOOM_OUT:
        st.bEnabled = ctx.nStyle != 0;
        break;
    case LR_DETAIL_UP:
        // Enabled only while one more step of 15 stays under 800. For example, at 785 one more
        // step would reach 800, so the command is off.
        st.bEnabled = ctx.nDetailH + 15 < 800;
        break;
    case LR_DETAIL_DOWN:
        st.bEnabled = ctx.nDetailH > 0;
        break;
    case LR_LIVE_OPERAND:
        // Live operand commands apply to contacts, coils and compares, and to boxes whose
        // instruction is SET, API, or falls in the RST..CNTD or OUTI..PLF index ranges.
        st.bEnabled =
            isViewContactKind(k) || k == CK_COIL || k == CK_COMPARE ||
            (k == CK_BOX &&
             (inst == CLadder::INST_SET || (inst >= CLadder::INST_RST && inst <= CLadder::INST_CNTD) ||
              inst == CLadder::INST_API || (inst >= CLadder::INST_OUTI && inst <= CLadder::INST_PLF)));
        break;
    // Forcing is offered only on a contact whose device parses as area X with index 0..2 and bit
    // 0..5, the same range the release-all text names. For example, X1.3 is enabled and X3.0 is
    // not.
    case LR_FORCE_INPUT: {
        bool input = false;
        if (isViewContactKind(k)) {
            const stDevAddr a = fnParseDevAddr(lad.fnGetCellDeviceText(ctx.nCurRow, ctx.nCurOff));
            input = a.nKind == DEV_AREA_X && a.nIndex >= 0 && a.nIndex <= 2 && a.nBit >= 0 && a.nBit <= 5;
        }
        st.bEnabled = input;
        break;
    }
    case LR_ALWAYS:
        st.bEnabled = true;
        break;
    case LR_SAVE:
        st.bEnabled = ctx.bProjectOpen && ctx.bProjectModified;
        break;
    case LR_SAVE_AS:
        st.bEnabled = ctx.bProjectOpen;
        break;
    case LR_NONE:
        st.bVerdict = false;
        break;
    }
    return st;
}

// Mode 2 is both, 0 is symbol only, and 1 is neither. showBoth wins whenever it is set.
int fnLadderDisplayMode(bool showSymbol, bool showBoth) {
    if (showBoth)
        return 2;
    return showSymbol ? 0 : 1;
}

// Cycles through both, symbol only, neither and back to both. From neither it sets only showBoth,
// and showSymbol stays false.
void fnLadderCycleDisplay(bool& showSymbol, bool& showBoth) {
    if (showBoth) {
        showBoth = false;
        showSymbol = true;
    } else if (showSymbol) {
        showSymbol = false;
    } else {
        showBoth = true;
    }
}

// The column is counted in cells from 1, so off 2*LD_CELL shows Col 3, while the row is shown as
// stored. A cursor in the label column shows an empty device.
QString fnLadderStatusText(const CLadder& lad, int row, int off) {
    if (row < 0)
        return QString();
    const int col = off / LD_CELL + 1;
    // A comment row has no device: its text says so.
    const QString dev = lad.fnIsTextRow(row) ? QStringLiteral("NULL")
                        : off >= 0           ? lad.fnGetCellDeviceText(row, off)
                                             : QString();
    return fnUiString(62022, "Row:%1,Col:%2 [%3]").arg(QString::number(row), QString::number(col), dev);
}

QString fnLadderInsertModeText(bool insert) {
    return insert ? fnUiString(62015, "Insert") : fnUiString(62016, "Overwrite");
}

// Clamps a stored style into 0..35; for example, 40 becomes 35 and -3 becomes 0.
int fnLadderProfileStyle(int stored) {
    if (stored > 34)
        return 35;
    return stored < 0 ? 0 : stored;
}

// True only for the insert, vertical-line and comment commands listed here; every other id, the
// edit and view commands included, is false.
bool fnIsLadderElementCommand(int id) {
    switch (id) {
    case ID_LD_LD:
    case ID_LD_LDI:
    case ID_LD_LDP:
    case ID_LD_LDF:
    case ID_LD_OUT:
    case ID_LD_OUTI:
    case ID_LD_HLINE:
    case ID_LD_VLINE:
    case ID_LD_VLINE_DOWN:
    case ID_LD_DELETE_VLINE:
    case ID_LD_DELETE_VLINE_DOWN:
    case ID_LD_INV:
    case ID_LD_NP:
    case ID_LD_PN:
    case ID_LD_API:
    case ID_LD_JUMP:
    case ID_LD_MACRO:
    case ID_LD_TRIGGER:
    case ID_LD_DEVICE_COMMENT:
    case ID_LD_NETWORK_COMMENT:
    case ID_LD_ROW_COMMENT:
        return true;
    default:
        return false;
    }
}

namespace {

// An operand of a compare or box: its declared type replaces the given one; a local variable's
// name carries the POU's name.
void addOperand(std::vector<STLadderWatchEntry>& out, const CLadder& lad, int row, int off, QString type,
                const QString& pouName) {
    // Does nothing for a missing or non-operand cell. A symbol is resolved through the owner's
    // symbol scope when it has one, otherwise through the owner's variable lookup; without a
    // symbol, the raw operand text is the address.
    if (!lad.fnGetCell(row, off) || !isOperandKind(lad.fnGetCellKind(row, off)))
        return;
    QString name = lad.fnGetCellOperandText(row, off, true);
    QString address;
    QString symbol;
    bool global = false;
    const bool hasSymbol = lad.fnGetCellSymbolEntry(row, off, symbol);
    ILadderOwner* owner = lad.fnGetOwner();
    if (hasSymbol && owner) {
        QString declared;
        if (const ISymbolScope* scope = owner->fnGetSymbolScope())
            address = scope->fnResolveSymbol(symbol, &declared, &global);
        else
            address = owner->fnGetVarAddress(symbol, declared);
        // A declared type, reduced by fnGetBaseType, replaces the type the caller passed in.
        if (!declared.isEmpty())
            type = fnGetBaseType(declared);
    } else if (!hasSymbol) {
        address = lad.fnGetCellRawOperandText(row, off);
    }
    // An object's attribute is watched as the object ("obj.attr" -> "obj"); a bit address such as
    // Y0.2 keeps its bit.
    auto cut = [](const QString& t) {
        return fnParseDevAddr(t).nKind > 0 ? t : t.section(QLatin1Char('.'), 0, 0);
    };
    name = cut(name);
    address = cut(address);
    // With no address, the upper-cased name serves as both the name and the address.
    if (address.isEmpty()) {
        name = name.toUpper();
        out.push_back({name, name, type});
        return;
    }
    // Only local symbols get the POU prefix; for example, a local cnt in POU Main is listed as
    // "[Main] cnt".
    if (hasSymbol && !global)
        name = QStringLiteral("[%1] ").arg(pouName) + name;
    out.push_back({name, address, type});
}

// The arguments of an API box: an argument that names a variable with an address is watched as
// that variable; any other of a plain type that is no number as the address it stands for.
void addApiArgs(std::vector<STLadderWatchEntry>& out, const CLadder& lad, const ILadderPaintSource& source,
                const QStringList& args, const QStringList& types, const QString& pouName) {
    static const QStringList plain = {QStringLiteral("BOOL"), QStringLiteral("INT"), QStringLiteral("DINT"),
                                      QStringLiteral("REAL48")};
    ILadderOwner* owner = lad.fnGetOwner();
    const ISymbolScope* scope = owner ? owner->fnGetSymbolScope() : nullptr;
    for (int i = 0; i < args.size(); ++i) {
        const QString arg = args[i].trimmed();
        if (arg.isEmpty())
            continue;
        // A missing type gives an empty base type, which is not in plain, so that argument is
        // skipped unless it resolved to an address first.
        const QString type = fnGetBaseType(types.value(i));
        bool global = false;
        const QString address = scope ? scope->fnResolveSymbol(arg, nullptr, &global) : QString();
        if (!address.isEmpty()) {
            out.push_back({global ? arg : QStringLiteral("[%1] ").arg(pouName) + arg, address, type});
            continue;
        }
        bool number = true;
        // An argument made only of digits, '-' and '.' is taken as a literal number and is not
        // watched.
        for (const QChar ch : arg)
            number = number && (ch.isDigit() || ch == QLatin1Char('-') || ch == QLatin1Char('.'));
        if (!plain.contains(type) || number)
            continue;
        // When the source finds no address, the argument text itself is used as the address.
        const QString resolved = source.fnGetVarAddress(lad, arg);
        out.push_back({arg, resolved.isEmpty() ? arg : resolved, type});
    }
}

} // namespace

std::vector<STLadderWatchEntry> fnLadderWatchEntries(const CLadder& lad, int row, int off,
                                                     const QString& pouName,
                                                     const ILadderPaintSource* pSource) {
    std::vector<STLadderWatchEntry> out;
    // Returns no entries for the label column, a missing cell or a comment row.
    if (off < 0 || !lad.fnGetCell(row, off) || lad.fnIsTextRow(row))
        return out;
    const int k = lad.fnGetCellKind(row, off);
    // A contact or coil is always watched as a single BOOL at its own address.
    if (isViewContactKind(k) || k == CK_COIL) {
        QString type;
        const QString address = lad.fnGetCellAddressText(row, off, type);
        out.push_back({lad.fnGetCellOperandText(row, off, true), address, QStringLiteral("BOOL")});
    } else if (k == CK_COMPARE) {
        // A compare whose fourth cell is an operand is the wide form: its operands sit one and
        // three cells right, as DINT. Otherwise they sit one and two cells right, as INT.
        const bool wide = lad.fnGetCellKind(row, off + 3 * LD_CELL) == CK_OPERAND;
        const QString type = wide ? QStringLiteral("DINT") : QStringLiteral("INT");
        addOperand(out, lad, row, off + LD_CELL, type, pouName);
        addOperand(out, lad, row, off + (wide ? 3 : 2) * LD_CELL, type, pouName);
    } else if (k == CK_BOX) {
        const int inst = lad.fnGetCellInstId(row, off);
        // These boxes give three entries: the operand one cell right twice, as DINT and as BOOL,
        // and the one two cells right as INT. A declared type still overrides each of them.
        if ((inst >= CLadder::INST_TIM100 && inst <= CLadder::INST_CNTD) || inst == CLadder::INST_CLK) {
            addOperand(out, lad, row, off + LD_CELL, QStringLiteral("DINT"), pouName);
            addOperand(out, lad, row, off + LD_CELL, QStringLiteral("BOOL"), pouName);
            addOperand(out, lad, row, off + 2 * LD_CELL, QStringLiteral("INT"), pouName);
        } else if (inst == CLadder::INST_SET || inst == CLadder::INST_RST || inst == CLadder::INST_OUTI ||
                   inst == CLadder::INST_PLS || inst == CLadder::INST_PLF) {
            addOperand(out, lad, row, off + LD_CELL, QStringLiteral("BOOL"), pouName);
        } else if (inst == CLadder::INST_API) {
            // When pSource is null, a shared default-constructed ILadderPaintSource is asked for
            // the call instead.
            static const ILadderPaintSource ladderOnly;
            const ILadderPaintSource& source = pSource ? *pSource : ladderOnly;
            STLadderApiCall call;
            // Inputs, then outputs, then in-outs are added, so the entries keep that order. A call
            // that cannot be read adds nothing.
            if (source.fnGetApiCall(lad, lad.fnGetCellParam(row, off), call)) {
                addApiArgs(out, lad, source, call.inArgs, call.inTypes, pouName);
                addApiArgs(out, lad, source, call.outArgs, call.outTypes, pouName);
                addApiArgs(out, lad, source, call.inOutArgs, call.inOutTypes, pouName);
            }
        }
    }
    return out;
}
