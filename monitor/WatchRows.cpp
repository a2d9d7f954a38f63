/*
 * Turns variables into watch rows, fills the pane's columns, and reads, converts, normalises and
 * writes row values through the drive's command set. Each read or write is first checked against
 * the row's area in the current device (fnRowInArea), and the row's type text selects the branch
 * of every switch. A write that gets no acknowledgement is judged by reading the value back
 * (fnReadBack, fnHeldText). The entry functions at the end append rows to the open project's watch
 * list and tell the one listener, if any is set, where the new rows begin.
 */
#include "monitor/WatchRows.h"

#include "foundation/OpenProject.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "link/DriveCmdSet.h"
#include "model/DataType.h"
#include "model/DevAddr.h"
#include "model/RelayOper.h"
#include "monitor/OnlineState.h"
#include "pou/ClassMgr.h"
#include "project/Project.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace WatchRows {

namespace {

// Indexed by E_TYPE_INDEX; entry 0 is the raw-word type, so an empty type text and any unknown
// text both map back to TYPE_NONE.
const char* const kTypes[TYPE_COUNT] = {"", "BOOL", "INT", "DINT", "REAL48"};

// Timer and counter operands are counted by element, and their BOOL and DINT rows are read as two
// raw words instead of typed values.
bool fnIsTimerArea(int kind) {
    return kind == DEV_AREA_T || kind == DEV_AREA_CU || kind == DEV_AREA_CD;
}

// Reads the leading number of a text as sscanf("%d") or ("%x") would; 0 when none.
long long fnLeadingNumber(const QString& text, int base) {
    // strtoll stops at the first character that is not a digit, so text with no leading number,
    // such as a row's error text, yields 0; base 16 also accepts a leading "0x".
    const QByteArray b = text.trimmed().toLatin1();
    return std::strtoll(b.constData(), nullptr, base);
}

} // namespace

QString fnReadErrorText() {
    return fnUiString(62788, " Reading Error!");
}

QString fnTooManyWordsText() {
    return fnUiString(62789, "Monitor >50 words!");
}

QString fnNoWordsText() {
    return fnUiString(62790, "Monitor 0 words!");
}

QString fnOverflowText() {
    return fnUiString(61084, "Address is overflow!");
}

QString fnTypeOfIndex(int index) {
    // An index outside 0..TYPE_COUNT-1 gives an empty text, the same as index 0 (raw words).
    return index >= 0 && index < TYPE_COUNT ? QString::fromLatin1(kTypes[index]) : QString();
}

int fnIndexOfType(const QString& type) {
    // The search starts at 1, so only the four named types match; everything else falls through to
    // TYPE_NONE.
    for (int i = 1; i < TYPE_COUNT; ++i)
        if (type == QLatin1String(kTypes[i]))
            return i;
    return TYPE_NONE;
}

QString fnTypeShown(const MonitorItem& item) {
    return item.strType.isEmpty() ? QStringLiteral("NONE") : item.strType;
}

QString fnSizeText(const MonitorItem& item) {
    switch (fnIndexOfType(item.strType)) {
    case TYPE_BOOL:
        return QStringLiteral("bit");
    case TYPE_INT:
        return QStringLiteral("1");
    case TYPE_DINT:
        return QStringLiteral("2");
    case TYPE_REAL48:
        return QStringLiteral("3");
    default:
        // Raw-word rows show their own word count, for example nLength 5 gives "5".
        return QString::number(item.nLength);
    }
}

QString fnLocationText(int modelIndex, int wordOffset) {
    // Models as CDevInfo numbers them: 0 K-T, 1 Q7, 2 K-T-W.
    const unsigned base = modelIndex == 0 || modelIndex == 2 ? 0x8000u : modelIndex == 1 ? 0xC000u : 0u;
    // For example, model 1 with word offset 0x10 gives "0x0000C010", and model 0 gives
    // "0x00008010"; an unknown model adds no base.
    return QString::asprintf("0x%08X", static_cast<unsigned>(wordOffset) + base);
}

bool fnHasHexBox(const MonitorItem& item) {
    return item.strType == QLatin1String("INT") || item.strType == QLatin1String("DINT");
}

std::vector<MonitorItem> fnExpandVariable(const QString& name, const QString& address, const QString& type,
                                          int length, int reserved, bool bHex) {
    std::vector<MonitorItem> out;
    const QString upper = address.toUpper();
    // A negative count is clamped to 0, so a type with no elements adds no rows.
    const int count = std::max(0, fnGetElementCount(type, false));
    const QString element = fnGetBaseType(type);
    if (fnIsClassType(type)) {
        const CClass* pClass = CClassMgr::stFnGetInstance()->fnFindClass(type);
        if (!pClass)
            return out;
        // Rows are grouped by element: all members of element 0, then all of element 1, and so on.
        for (int i = 0; i < count; ++i)
            for (const CClassAttr* pAttr : pClass->attrs) {
                const QString member = count == 1 ? QStringLiteral("%1.%2").arg(name, pAttr->NAME)
                                                  : QStringLiteral("[%1]%2.%3").arg(i).arg(name, pAttr->NAME);
                // Each member's address is the element's start (i times the class size) plus the
                // member's offset. Nested classes expand through the recursive call.
                const QString at = fnOffsetAddress(upper, i * pClass->SIZE + pAttr->OFFSET);
                // The member's row is reserved only when bit 2 of its attribute flags is clear;
                // members get length -1 whatever the caller passed.
                const int memberReserved = (pAttr->ATTR & 2) == 0 ? 1 : 0;
                std::vector<MonitorItem> rows =
                    fnExpandVariable(member, at, pAttr->DATA_TYPE, -1, memberReserved, bHex);
                out.insert(out.end(), rows.begin(), rows.end());
            }
        return out;
    }
    QString at = upper;
    for (int i = 0; i < count; ++i) {
        MonitorItem item;
        // For example, "arr" with three elements gives the comments "arr[0]", "arr[1]" and
        // "arr[2]" at consecutive addresses; a single element keeps the plain name.
        item.strComment = count < 2 ? name : QStringLiteral("%1[%2]").arg(name).arg(i);
        item.strAddress = at;
        item.strType = element;
        item.nLength = length;
        item.nReserved = reserved;
        item.nDecimal = bHex ? 0 : 1;
        out.push_back(item);
        at = fnGetNextAddress(element, at);
    }
    return out;
}

std::vector<MonitorItem> fnItemsFromDialog(const QString& address, const QString& comment, int typeIndex,
                                           int length, int count) {
    std::vector<MonitorItem> out;
    QString at = address;
    // A count of zero or less gives no rows; every row shares the comment and is decimal.
    for (int i = 0; i < count; ++i) {
        MonitorItem item;
        item.strComment = comment;
        item.strAddress = at;
        item.strType = fnTypeOfIndex(typeIndex);
        item.nLength = length;
        item.nReserved = 0;
        item.nDecimal = 1;
        out.push_back(item);
        at = fnGetNextAddress(item.strType, at);
    }
    return out;
}

bool fnRowInArea(const CDeviceBase* pDevice, const MonitorItem& item, QString* pWhy) {
    if (!pDevice)
        return true;
    // A negative nIndex means the address names no word of an area, so there is nothing to place
    // and the row passes.
    const stDevAddr a = fnParseDevAddr(item.strAddress);
    const CRelayInfo* pArea = a.nIndex >= 0 ? pDevice->fnGetRelayOper().fnGetRelayInfo(a.nKind) : nullptr;
    if (!pArea)
        return true;
    // Timers and counters are counted by element, every other area by word.
    int words = 1;
    // A bit operand touches one word whatever its type; INT and BOOL also count as one word.
    if (!fnIsTimerArea(a.nKind) && a.nBit < 0) {
        switch (fnIndexOfType(item.strType)) {
        case TYPE_DINT:
            words = 2;
            break;
        case TYPE_REAL48:
            words = 3;
            break;
        case TYPE_NONE:
            words = std::max(1, item.nLength);
            break;
        default:
            break;
        }
    }
    const long long size = pArea->fnGetSize();
    // For example, a DINT at index 99 of an area of size 100 needs 99 + 2 = 101 > 100 words, so it
    // is refused.
    if (static_cast<long long>(a.nIndex) + words <= size)
        return true;
    if (pWhy) {
        // The prefix is the address text before its first digit, so "R99" gives "R", and the range
        // reads "R0" to "R" followed by size - 1.
        const QString prefix =
            item.strAddress.left(item.strAddress.indexOf(QRegularExpression(QStringLiteral("[0-9]"))));
        *pWhy =
            fnOverflowText() + QLatin1Char(' ') +
            fnUiString(60420, "%1 is outside %2, which holds %3 to %4.")
                .arg(item.strAddress, prefix, prefix + QLatin1Char('0'), prefix + QString::number(size - 1));
    }
    return false;
}

namespace {
QString fnReadValueTextOnce(CDriveCmdSet& cmd, const MonitorItem& item);
} // namespace

QString fnReadValueText(CDriveCmdSet& cmd, const MonitorItem& item, bool* pNoAnswer) {
    // Without pNoAnswer, the failure state is not touched.
    if (!pNoAnswer)
        return fnReadValueTextOnce(cmd, item);
    // Whether this read got no answer: a failure that names no request of the drive (the operand
    // is no device operand) must not read as an older one's.
    const CDriveCmdSet::CFailure before = cmd.fnGetFailure();
    cmd.fnSetFailure({before.text, false, false});
    const QString text = fnReadValueTextOnce(cmd, item);
    *pNoAnswer =
        text == fnReadErrorText() && (cmd.fnLastFailureUnanswered() || cmd.fnLastFailurePortFailed());
    return text;
}

namespace {

QString fnReadValueTextOnce(CDriveCmdSet& cmd, const MonitorItem& item) {
    // The check happens before any drive request, so an out-of-area row shows the overflow text
    // and never reaches the link.
    if (!fnRowInArea(COnlineState::stFnCurrentDevice(), item))
        return fnOverflowText();
    const QString error = fnReadErrorText();
    const stDevAddr a = fnParseDevAddr(item.strAddress);
    const bool bTimer = fnIsTimerArea(a.nKind);
    switch (fnIndexOfType(item.strType)) {
    case TYPE_NONE: {
        // The word count is the one the row was given (column 5 may show the location).
        const int words = item.nLength;
        if (words > kMaxRawWords)
            return fnTooManyWordsText();
        if (words <= 0)
            return fnNoWordsText();
        std::uint16_t raw[kMaxRawWords] = {};
        if (!cmd.fnReadDevValue(item.strAddress, raw, QString(), nullptr, words))
            return error;
        QString text;
        for (int i = 0; i < words; ++i)
            text += QString::asprintf("%04x,", raw[i]);
        return text;
    }
    case TYPE_INT: {
        std::uint16_t w = 0;
        if (!cmd.fnReadDevValue(item.strAddress, nullptr, QStringLiteral("INT"), &w, 1))
            return error;
        // Hexadecimal is the word's own pattern, four digits, which a set value takes back.
        return item.nDecimal ? QString::asprintf("%d", static_cast<int>(static_cast<std::int16_t>(w)))
                             : QString::asprintf("0x%04X", static_cast<unsigned>(w));
    }
    case TYPE_DINT: {
        if (bTimer) {
            std::uint16_t raw[2] = {};
            if (!cmd.fnReadDevValue(item.strAddress, raw, QString(), nullptr, 2))
                return error;
            // On a T operand the top bit of the first word is masked off, so 0x8005 shows 5;
            // counters show the whole first word.
            const int v = a.nKind == DEV_AREA_T ? (raw[0] & 0x7FFF) : raw[0];
            return QString::asprintf("%d", v);
        }
        std::uint16_t w[2] = {};
        if (!cmd.fnReadDevValue(item.strAddress, nullptr, QStringLiteral("DINT"), w, 2))
            return error;
        // The low word comes first: w[0] = 0x0001 and w[1] = 0x0002 give 0x00020001, which is
        // 131073.
        const std::uint32_t u = w[0] | (static_cast<std::uint32_t>(w[1]) << 16);
        return item.nDecimal ? QString::asprintf("%d", static_cast<std::int32_t>(u))
                             : QString::asprintf("0x%08X", static_cast<unsigned>(u));
    }
    case TYPE_REAL48: {
        double d = 0;
        if (!cmd.fnReadDevValue(item.strAddress, nullptr, QStringLiteral("REAL48"), &d, 3))
            return error;
        // Right-aligned in 21 characters with ten decimals.
        return QString::asprintf("%21.10f", d);
    }
    case TYPE_BOOL: {
        bool bOn = false;
        if (bTimer) {
            std::uint16_t raw[2] = {};
            if (!cmd.fnReadDevValue(item.strAddress, raw, QString(), nullptr, 2))
                return error;
            // A timer or counter contact is bit 15 of its second word.
            bOn = (raw[1] & 0x8000) != 0;
        } else {
            std::uint8_t state = 0;
            if (!cmd.fnReadDevValue(item.strAddress, nullptr, QStringLiteral("BOOL"), &state, 1))
                return error;
            bOn = state != 0;
        }
        return bOn ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    default:
        return QString();
    }
}

} // namespace

QString fnApplyHexFlag(MonitorItem& item, const QString& valueText, bool bHex) {
    if (!fnHasHexBox(item))
        return valueText;
    if (bHex) {
        // The row's decimal flag is updated before the text is converted, so the flag and the
        // returned text agree.
        item.nDecimal = 0;
        // For example, "-1" gives "0xFFFF" on an INT row and "0xFFFFFFFF" on a DINT row; text with
        // no number gives zero.
        const long long v = fnLeadingNumber(valueText, 10);
        // The type's own pattern, as the watch cycle shows it and a set value takes it back.
        return item.strType == QLatin1String("INT")
                   ? QString::asprintf("0x%04X", static_cast<unsigned>(static_cast<std::uint16_t>(v)))
                   : QString::asprintf("0x%08X", static_cast<unsigned>(static_cast<std::int32_t>(v)));
    }
    item.nDecimal = 1;
    // A hexadecimal text of the row's own width: INT values come back with their sign.
    const auto u = static_cast<std::uint32_t>(fnLeadingNumber(valueText, 16));
    // For example, "0xFFFF" on an INT row becomes int16 -1, so the result is "-1"; on a DINT row,
    // "0xFFFFFFFF" gives "-1".
    const int v =
        item.strType == QLatin1String("INT") ? static_cast<std::int16_t>(u) : static_cast<std::int32_t>(u);
    return QString::asprintf("%d", v);
}

QString fnNormalSetValue(const MonitorItem& item, const QString& text) {
    const QString upper = text.trimmed().toUpper();
    // Raw-word rows and text that is not hexadecimal are returned only trimmed and upper-cased.
    if (fnIndexOfType(item.strType) == TYPE_NONE || !upper.startsWith(QLatin1String("0X")))
        return upper;
    if (fnHasHexBox(item)) {
        // The pattern of the row's own type (0xFFFF is -1 of an INT); a text the check refuses,
        // one wider than the type among them, stays as typed for the refusal to name it.
        stSetValue value;
        if (!fnParseSetValue(item.strType, upper, value))
            return upper;
        return item.strType == QLatin1String("INT") ? QString::number(static_cast<std::int16_t>(value.w[0]))
                                                    : QString::number(value.fnDint());
    }
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]{1,8}$"));
    const QString digits = upper.mid(2);
    if (!hex.match(digits).hasMatch())
        return upper;
    // This branch is for BOOL and REAL48 rows: the digits are read as 32 bits and then treated as
    // signed, so "0XFFFFFFFF" becomes "-1" and a ninth digit leaves the text as typed.
    return QString::asprintf("%d", static_cast<std::int32_t>(digits.toUInt(nullptr, 16)));
}

namespace {
// What a row holds in the drive now, as the words its write sends (BOOL: 0 or 1); false when it
// could not be read.
bool fnReadBack(CDriveCmdSet& cmd, const MonitorItem& item, int type, stSetValue& held) {
    // Starts from a cleared value so that words beyond nWords compare equal in no stale way.
    held = stSetValue();
    switch (type) {
    case TYPE_BOOL: {
        std::uint8_t state = 0;
        if (!cmd.fnReadDevValue(item.strAddress, nullptr, QStringLiteral("BOOL"), &state, 1))
            return false;
        held.w[0] = state ? 1 : 0;
        held.nWords = 1;
        return true;
    }
    case TYPE_INT:
        held.nWords = 1;
        return cmd.fnReadDevValue(item.strAddress, nullptr, QStringLiteral("INT"), held.w, 1);
    case TYPE_DINT:
        held.nWords = 2;
        return cmd.fnReadDevValue(item.strAddress, nullptr, QStringLiteral("DINT"), held.w, 2);
    case TYPE_REAL48: {
        double d = 0;
        if (!cmd.fnReadDevValue(item.strAddress, nullptr, QStringLiteral("REAL48"), &d, 3))
            return false;
        // REAL48 is read as a double and converted back to its three words, so the result can be
        // compared word by word with the parsed value.
        const REAL48 r = fnDoubleToReal48(d);
        std::copy(std::begin(r.w), std::end(r.w), held.w);
        held.nWords = 3;
        return true;
    }
    default:
        held.nWords = 1;
        return cmd.fnReadDevValue(item.strAddress, held.w, QString(), nullptr, 1);
    }
}

// A value as the pane shows it, for the message that names what the drive holds.
QString fnHeldText(int type, const stSetValue& v) {
    switch (type) {
    case TYPE_BOOL:
        return v.w[0] ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case TYPE_INT:
        return QString::number(static_cast<std::int16_t>(v.w[0]));
    case TYPE_DINT:
        return QString::number(v.fnDint());
    case TYPE_REAL48: {
        REAL48 r;
        std::copy(v.w, v.w + 3, r.w);
        return QString::number(fnReal48ToDouble(r), 'g', 10);
    }
    default:
        // Raw words show the first word as four upper-case hex digits, without "0x".
        return QString::asprintf("%04X", v.w[0]);
    }
}
} // namespace

bool fnWriteValue(CDriveCmdSet& cmd, const MonitorItem& item, const QString& text, QString* pWhy,
                  QString* pNote) {
    auto refuse = [pWhy](const QString& why) {
        if (pWhy)
            *pWhy = why;
        return false;
    };
    // Checks run in order: area, raw-word length, value syntax and range, then the timer contact.
    // Each refusal returns before any drive request.
    if (QString why; !fnRowInArea(COnlineState::stFnCurrentDevice(), item, &why))
        return refuse(why);
    const int type = fnIndexOfType(item.strType);
    if (type == TYPE_NONE && item.nLength != 1)
        return refuse(
            fnUiString(60421, "Only a row of one raw word can be set (this row has %1).").arg(item.nLength));
    stSetValue value;
    if (QString why; !fnParseSetValue(item.strType, text, value, &why))
        return refuse(why);
    const stDevAddr a = fnParseDevAddr(item.strAddress);
    // A BOOL of a timer or counter is the drive's own contact.
    if (type == TYPE_BOOL && fnIsTimerArea(a.nKind))
        return refuse(
            fnUiString(60581, "%1 is the contact of a timer or counter, which the drive sets itself.")
                .arg(item.strAddress));

    bool bWritten = false;
    switch (type) {
    case TYPE_BOOL:
        // A BOOL row of a whole word shows the word's top bit: the command set writes that bit.
        bWritten = cmd.fnWriteDevValue(item.strAddress, nullptr, QStringLiteral("BOOL"), value.w[0], 0, 1);
        break;
    case TYPE_INT:
        bWritten = cmd.fnWriteDevValue(item.strAddress, value.w, QStringLiteral("INT"),
                                       static_cast<std::int16_t>(value.w[0]), 0, 1);
        break;
    case TYPE_DINT:
        bWritten =
            cmd.fnWriteDevValue(item.strAddress, nullptr, QStringLiteral("DINT"), value.fnDint(), 0, 2);
        break;
    case TYPE_REAL48:
        bWritten = cmd.fnWriteDevValue(item.strAddress, value.w, QStringLiteral("REAL48"), 0, 0, 3);
        break;
    default:
        bWritten = cmd.fnWriteDevValue(item.strAddress, value.w, QString(), 0, 0, 1);
        break;
    }
    // pNote is cleared only after every refusal check, so a refused value leaves the caller's note
    // as it was.
    if (pNote)
        pNote->clear();
    stSetValue held;
    if (bWritten) {
        // The drive acknowledged it: written. What it holds now is only for the user to know (a
        // running program may already have changed it).
        if (!pNote)
            return true;
        if (!fnReadBack(cmd, item, type, held))
            *pNote = fnUiString(60582, "%1 was written into %2, but could not be read back (%3).")
                         .arg(text.trimmed(), item.strAddress, cmd.fnGetLastError());
        else if (!std::equal(value.w, value.w + value.nWords, held.w))
            *pNote = fnUiString(63776, "%1 was written into %2; the drive now holds %3.")
                         .arg(text.trimmed(), item.strAddress, fnHeldText(type, held));
        return true;
    }
    // No acknowledgement: the reply may have been lost after the drive took the write, so what
    // the drive holds decides.
    const QString writeError = cmd.fnGetLastError();
    if (!fnReadBack(cmd, item, type, held))
        return refuse(writeError);
    // A matching read-back means the drive took the write even though the reply was lost, so this
    // counts as success.
    if (std::equal(value.w, value.w + value.nWords, held.w))
        return true;
    QString why = fnUiString(60583, "%1 was not taken by %2: the drive holds %3.")
                      .arg(text.trimmed(), item.strAddress, fnHeldText(type, held));
    if (!writeError.isEmpty())
        why = writeError + QLatin1Char('\n') + why;
    return refuse(why);
}

void fnSortItems(std::vector<MonitorItem>& items, int key) {
    // Any key other than 0 or 1 sorts by type text.
    auto field = [key](const MonitorItem& m) -> const QString& {
        return key == 0 ? m.strComment : key == 1 ? m.strAddress : m.strType;
    };
    // QString's operator< compares UTF-16 code units; a stable sort keeps equal rows in order.
    std::stable_sort(items.begin(), items.end(),
                     [&field](const MonitorItem& a, const MonitorItem& b) { return field(a) < field(b); });
}

} // namespace WatchRows

namespace {
std::function<void(int, bool)>& fnListener() {
    // A single process-wide listener, empty until the pane sets one; setting it again replaces the
    // previous one.
    static std::function<void(int, bool)> listener;
    return listener;
}
} // namespace

int fnAddWatchVariable(const QString& name, const QString& address, const QString& type, int length,
                       int reserved, bool bHighlight, bool bHex) {
    // Without an open CProject nothing is added, the list is not marked modified and the listener
    // is not told.
    auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject());
    if (!pProject)
        return 0;
    const std::vector<MonitorItem> rows =
        WatchRows::fnExpandVariable(name, address, type, length, reserved, bHex);
    if (rows.empty())
        return 0;
    std::vector<MonitorItem>& list = pProject->fnGetWatchList().fnItems();
    // The old size is the index of the first appended row. For example, with 4 rows already
    // listed, a 3-element variable fills rows 4 to 6, the listener gets (4, bHighlight) and the
    // function returns 3.
    const int first = static_cast<int>(list.size());
    list.insert(list.end(), rows.begin(), rows.end());
    // The watch list is saved with the project: new rows are a change to save and to autosave.
    pProject->fnSetModified(true);
    fnWatchListChanged(first, bHighlight);
    return static_cast<int>(rows.size());
}

void fnWatchListChanged(int first, bool bHighlight) {
    // With no listener set, a change goes unreported.
    if (fnListener())
        fnListener()(first, bHighlight);
}

void fnSetWatchListListener(std::function<void(int, bool)> listener) {
    fnListener() = std::move(listener);
}
