/*
 * Checks and rewrites one typed instruction line. fnCheckTypedLine builds a CInstLineCheck;
 * fnCheck splits the line into fields, runs fnCheckOperand on operands 1 and 2 with the area mask
 * the mnemonic allows, and rebuilds the line; fnCheckConstRange then limits the set value of
 * timer, counter and clock mnemonics. fnCheckOperand resolves a declared name through the ladder
 * owner into an address or a K constant and registers the name in the symbol map to obtain its
 * index. Undeclared text passes as a number under a constant mask, or as a device address. Every
 * refusal shows a message through the UI services and returns false.
 */
#include "editors/ladder/LadderLineCheck.h"

#include "assembler/InstSetTable.h"
#include "foundation/StringListMap.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "ladder/Ladder.h"
#include "ladder/LadderOwner.h"
#include "model/DevAddr.h"
#include "model/SymbolScope.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Bits of the word returned by the owner's fnGetOperandFlags, and the highest symbol index
// accepted.
constexpr int kDeclared = 0x4000;
constexpr int kConstantBit = 0x80;
constexpr int kKindBits = 0x8700;
constexpr int kMaxSymbol = 4095;

// A refusal in the language tables' words.
void say(int id, const char* text) {
    fnGetUiServices()->fnMessageBox(fnUiString(id, text));
}

// An address the ladder can store as typed: a bit or word of the data areas, a timer or counter.
bool isOperandAddress(const QString& text) {
    const stDevAddr a = fnParseDevAddr(text);
    // A negative index means the text did not parse as an address.
    if (a.nIndex < 0)
        return false;
    switch (a.nKind) {
    case DEV_AREA_MV:
    case DEV_AREA_MH:
    case DEV_AREA_X:
    case DEV_AREA_Y:
    case DEV_AREA_DV:
    case DEV_AREA_SM:
        break;
    case DEV_AREA_T:
    case DEV_AREA_CU:
    case DEV_AREA_CD:
        // Timers and counters are accepted only as whole addresses, without a bit suffix.
        if (a.nBit >= 0)
            return false;
        break;
    default:
        return false;
    }
    // A copy is passed so that the check cannot alter the caller's text; 0 means the address was
    // accepted.
    QString copy = text;
    return fnCheckDevAddr(copy, false) == 0;
}

bool isNumber(const QString& text) {
    // Only an optional minus sign followed by digits matches; "12.5" and "K12" do not.
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+$"));
    return re.match(text).hasMatch();
}

} // namespace

void CInstLineCheck::fnSplit() {
    // The fields are cleared first, so a shorter line keeps no tokens left over from an earlier
    // split.
    for (QString& f : m_fields)
        f.clear();
    const QStringList tokens = m_strLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int n = 0; n < 5 && n < tokens.size(); ++n)
        m_fields[n] = tokens[n];
}

bool CInstLineCheck::symbolIndex(const QString& name, int& index) {
    ILadderOwner* owner = m_pLad ? m_pLad->fnGetOwner() : nullptr;
    CStringListMap* map = owner ? owner->fnGetSymbolMap() : nullptr;
    const int found = map ? map->fnAddString(name, 0, -1, 1, true) : -1;
    // A missing owner or map yields -1, and a result of 0, below 0, or above kMaxSymbol is refused
    // with the size message.
    if (found <= 0 || found > kMaxSymbol) {
        index = 0;
        fnGetUiServices()->fnMessageBox(fnUiString(62085, "Exceed the variable name size:4095!"));
        return false;
    }
    index = found;
    return true;
}

bool CInstLineCheck::fnCheckOperand(QString& field, int& index, int mask) {
    ILadderOwner* owner = m_pLad ? m_pLad->fnGetOwner() : nullptr;
    const int flags = owner ? owner->fnGetOperandFlags(field) : 0;
    if (flags & kDeclared) {
        // Constant or not is read from the declaration first (see the header).
        const ISymbolScope* scope = owner->fnGetSymbolScope();
        const CVariableTableBase::Var_UserDB* var = scope ? scope->fnFindVar(field) : nullptr;
        const bool constant = owner->fnFindConstantVar(field) != nullptr;
        // A constant needs the mask to allow constants. Any other declared name needs a kind or
        // constant flag and at least one bit shared with the mask.
        const bool kindOk = constant ? (mask & kConstantBit) != 0
                                     : (flags & (kKindBits | kConstantBit)) != 0 && (flags & mask) != 0;
        if (!kindOk) {
            say(61283, "The name is defined but type is wrong!");
            return false;
        }
        // The name as declared (the look-up above ignores case).
        const QString name = var && !field.contains(QLatin1Char('[')) ? var->fnGetName() : field;
        QString text;
        if (constant) {
            double v = owner->fnGetVarInitValue(name);
            // If the initial value reads -1 and none is written, the value falls back to the index
            // of the declared address. The text becomes the K area's prefix plus the rounded
            // value, so 12.6 gives 13.
            if (v == -1 && var->strInitValue.trimmed().isEmpty())
                v = fnParseDevAddr(var->strAddress).nIndex;
            text = QStringLiteral("%1%2")
                       .arg(fnGetAreaPrefixText(DEV_AREA_K))
                       .arg(static_cast<int>(std::lround(v)));
        } else {
            text = owner->fnGetVarAddress(name);
            // A variable without an address yet cannot be stored in a cell.
            if (text.isEmpty()) {
                say(62726, "Can't find the variable!");
                return false;
            }
        }
        if (!symbolIndex(name, index))
            return false;
        field = text;
        return true;
    }
    // An undeclared operand under a constant mask is accepted as is; a plain number gains a "K",
    // so "-5" becomes "K-5".
    if (mask & kConstantBit) {
        const QString upper = field.toUpper();
        if (isNumber(upper))
            field = QStringLiteral("K") + upper;
        return true;
    }
    if (isOperandAddress(field)) {
        index = 0;
        // An address that has a variable attached takes that variable's symbol index; otherwise
        // the index stays 0.
        const QString name = owner ? owner->fnGetVarNameAt(field.toUpper()) : QString();
        if (!name.isEmpty() && !symbolIndex(name, index))
            return false;
        return true;
    }
    say(62726, "Can't find the variable!");
    return false;
}

bool CInstLineCheck::fnCheck(int& symIdx1, int& symIdx2) {
    symIdx1 = 0;
    symIdx2 = 0;
    fnSplit();
    bool ok = true;
    if (!m_fields[1].isEmpty())
        ok = fnCheckOperand(m_fields[1], symIdx1, fnGetILOperandAreas(1, m_fields[0])) && ok;
    if (!m_fields[2].isEmpty())
        ok = fnCheckOperand(m_fields[2], symIdx2, fnGetILOperandAreas(2, m_fields[0])) && ok;
    // Tokens fill the fields in order, so only trailing fields can be empty, and trimmed() removes
    // the blanks they leave.
    m_strLine = QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(m_fields[0], m_fields[1], m_fields[2], m_fields[3], m_fields[4])
                    .trimmed();
    return ok;
}

bool CInstLineCheck::fnCheckConstRange() const {
    static const QStringList setValued = {QStringLiteral("P_TIM100MS"), QStringLiteral("P_TIM10MS"),
                                          QStringLiteral("P_CLK"), QStringLiteral("P_CNTU"),
                                          QStringLiteral("P_CNTD")};
    if (!setValued.contains(m_fields[0]))
        return true;
    QString text = m_fields[2];
    // Every 'K' is removed, then only the leading digits count. "K40000" is refused, "K12X" passes
    // as 12, and text without digits fails the conversion and passes. left(12) keeps the
    // conversion within range.
    text.remove(QLatin1Char('K'));
    static const QRegularExpression lead(QStringLiteral("^-?[0-9]+"));
    const QString digits = lead.match(text).captured(0);
    // Leading digits only; a long run of them is out of range as well.
    bool ok = false;
    const qlonglong v = digits.left(12).toLongLong(&ok);
    if (ok && (v < 0 || v > 32767)) {
        say(62727, "value range:0~32767");
        return false;
    }
    return true;
}

bool fnCheckTypedLine(CLadder* pLadder, QString& line, int& symIdx1, int& symIdx2) {
    CInstLineCheck check(pLadder);
    check.fnSetLine(line);
    int s1 = 0, s2 = 0;
    const bool ok = check.fnCheck(s1, s2);
    // The symbol indexes are handed back even when the check fails.
    symIdx1 = s1;
    symIdx2 = s2;
    if (!ok || !check.fnCheckConstRange())
        return false;
    line = check.fnGetLine();
    return true;
}
