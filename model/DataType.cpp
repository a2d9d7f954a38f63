/*
 * Works out sizes, initial values and address steps from the type and address texts of variables.
 * User data types and object classes are answered through the two interfaces kept in the core
 * context; without them only the four base types have a size. An initial value is stripped of
 * brackets, counted without expanding, refused when the count passes the bounds, then expanded and
 * converted item by item into drive words. Addresses step by rewriting their trailing number.
 */
#include "model/DataType.h"

#include "foundation/CoreContext.h"
#include "foundation/UtilFunc.h"
#include "model/DevAddr.h"
#include "model/TextNumber.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// No variable can hold more values than the drive's data memory has words; longer expansions
// (a repeat count of a billion) are cut there instead of exhausting the memory.
constexpr int kMaxInitItems = 65536;

const QString kTypeBool = QStringLiteral("BOOL");
const QString kInt = QStringLiteral("INT");
const QString kDint = QStringLiteral("DINT");
const QString kReal48 = QStringLiteral("REAL48");

// Example: "0" with n 3 gives "0,0,0". A count of 0 or less gives an empty text, and the count is
// cut at kMaxInitItems before the buffer is reserved.
QString repeatJoined(const QString& v, std::int64_t n) {
    if (n <= 0)
        return QString();
    if (n > kMaxInitItems)
        n = kMaxInitItems;
    QString out;
    out.reserve(static_cast<qsizetype>(n * (v.size() + 1)));
    for (std::int64_t i = 0; i < n; ++i) {
        if (i)
            out += u',';
        out += v;
    }
    return out;
}

// Empty parts are kept, so "1,,2" gives three items and an empty text gives one empty item.
QStringList splitItems(const QString& normalised) {
    return normalised.split(u',', Qt::KeepEmptyParts);
}

// The item of the type "INT" as the drive word; false when unreadable or out of range.
bool intItemToWord(const QString& rawItem, std::uint16_t& word) {
    // Hex text may fill the whole word unsigned, so up to 0xFFFF. Decimal text is cut toward zero
    // and must fit a signed 16-bit value; -1 is stored as 0xFFFF. The negated comparison also
    // refuses NaN.
    const QString item = rawItem.trimmed().toUpper();
    if (item.startsWith(QLatin1String("0X"))) {
        std::uint32_t v = 0;
        bool over = false;
        if (!fnHexTextToUInt(item, v, &over) || over || v > 0xFFFF)
            return false;
        word = static_cast<std::uint16_t>(v);
        return true;
    }
    const double d = std::trunc(fnTextToDouble(item));
    if (!(d >= -32768.0 && d <= 32767.0))
        return false;
    word = static_cast<std::uint16_t>(static_cast<std::int16_t>(d));
    return true;
}

bool dintItemToValue(const QString& rawItem, std::uint32_t& value) {
    // Hex takes any 32-bit value; decimal must fit int32 and is stored in two's complement, so -1
    // becomes 0xFFFFFFFF.
    const QString item = rawItem.trimmed().toUpper();
    if (item.startsWith(QLatin1String("0X"))) {
        bool over = false;
        return fnHexTextToUInt(item, value, &over) && !over;
    }
    const std::int64_t v = fnTextToInt64(item);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    return true;
}

// The element count as written between the brackets, before any attribute factor.
int bracketCount(const QString& typeText) {
    // Uses the first '[' and the first ']': "ARRAY [10] OF INT" gives 10, and a text without a
    // well-formed pair counts as one element.
    const qsizetype open = typeText.indexOf(u'[');
    if (open < 0)
        return 1;
    const qsizetype close = typeText.indexOf(u']');
    if (close < 0 || close < open)
        return 1;
    // A negative count would give a negative size and let variables overlap.
    return std::max(0, fnTextToInt(QStringView(typeText).mid(open + 1, close - open - 1)));
}

// The digits after the last non-digit character, and where they start.
qsizetype trailingDigitsStart(const QString& s) {
    // "DV12" gives 2, all-digit "12" gives 0.
    qsizetype i = s.size();
    while (i > 0 && s[i - 1] >= u'0' && s[i - 1] <= u'9')
        --i;
    return i;
}

// The address with delta added to its trailing number; one that is all digits stays as it is.
QString addToTrailingNumber(const QString& address, std::int64_t delta) {
    // Example: "DV12" with delta 3 gives "DV15".
    const qsizetype at = trailingDigitsStart(address);
    if (at == 0)
        return address;
    const std::int64_t n = fnTextToInt64(QStringView(address).mid(at)) + delta;
    return address.left(at) + QString::number(n);
}

// A word address steps by the words of its base type; other types do not step.
QString nextWordAddress(const QString& typeText, const QString& address) {
    // Only a bare base type name steps; an array or class text gives 0 words and leaves the
    // address unchanged.
    const int step = fnGetBaseTypeWords(typeText);
    return step ? addToTrailingNumber(address, step) : address;
}
} // namespace

// These accessors read and write the pointers held in the core context; a null pointer means no
// user types or object classes exist.
IUserDataTypes* fnGetUserDataTypes() {
    return fnGetCoreContext().pUserDataTypes;
}
void fnSetUserDataTypes(IUserDataTypes* p) {
    fnGetCoreContext().pUserDataTypes = p;
}
IObjectClassInfo* fnGetObjectClassInfo() {
    return fnGetCoreContext().pObjectClasses;
}
void fnSetObjectClassInfo(IObjectClassInfo* p) {
    fnGetCoreContext().pObjectClasses = p;
}

bool fnIsBaseTypeName(const QString& name) {
    return fnGetBaseTypeWords(name) != 0;
}

int fnGetBaseTypeWords(const QString& name) {
    if (name == kInt || name == kTypeBool)
        return 1;
    if (name == kDint)
        return 2;
    if (name == kReal48)
        return 3;
    return 0;
}

// Only the part after " OF " (case-sensitive, with the spaces) is judged. Anything that is neither
// a base type nor a known user type counts as a class, including every non-base name while no user
// type interface is installed.
bool fnIsClassType(const QString& typeText) {
    QString t = typeText;
    const qsizetype at = t.indexOf(QLatin1String(" OF "));
    if (at >= 0)
        t = t.mid(at + 4);
    t = t.trimmed();
    if (fnIsBaseTypeName(t))
        return false;
    return !(fnGetUserDataTypes() && fnGetUserDataTypes()->fnIsUserType(t));
}

int fnGetElementCount(const QString& typeText, bool bWithAttributes) {
    const int c = bracketCount(typeText);
    // Example: an array of 4 class elements with 3 attributes gives 12; without class info the
    // attribute count and so the result is 0.
    if (bWithAttributes && fnIsClassType(typeText)) {
        const int nAttr = fnGetObjectClassInfo() ? fnGetObjectClassInfo()->fnGetAttrCount(typeText) : 0;
        return c * nAttr;
    }
    return c;
}

// The element type is sized first as a base type, then as a user type, and last through the class
// size of the whole text: "ARRAY [5] OF DINT" gives 5 times 2, 10 words.
int fnGetVarSizeInWords(const QString& typeText) {
    const int c = bracketCount(typeText);
    const QString elem = fnGetBaseType(typeText);
    if (const int w = fnGetBaseTypeWords(elem))
        return c * w;
    if (fnGetUserDataTypes()) {
        if (const int n = fnGetUserDataTypes()->fnGetTypeSize(elem))
            return c * n;
    }
    return c * (fnGetObjectClassInfo() ? fnGetObjectClassInfo()->fnGetClassSize(typeText) : 0);
}

int fnGetElementSizeInWords(const QString& typeText) {
    return fnGetTypeSizeInWords(fnGetBaseType(typeText));
}

int fnGetTypeSizeInWords(const QString& typeText) {
    if (const int w = fnGetBaseTypeWords(typeText))
        return w;
    return fnGetVarSizeInWords(typeText);
}

bool fnIsOperandAllowed(const QString& address, const QString& operandType, const QString& requiredType,
                        int nMask) {
    const stDevAddr a = fnParseDevAddr(address.toUpper());
    // The type text "INT|DINT|REAL48" accepts any of the three numeric types; BOOL, INT and DINT
    // must match exactly, and any other required type is not checked here. An empty address is
    // tested against the low two mask bits, any other against its area's bit.
    if (requiredType == QLatin1String("INT|DINT|REAL48")) {
        if (operandType != kInt && operandType != kDint && operandType != kReal48)
            return false;
    } else if ((requiredType == kTypeBool || requiredType == kInt || requiredType == kDint) &&
               operandType != requiredType) {
        return false;
    }
    if (address.isEmpty())
        return nMask & 0x3;
    return nMask & fnGetAreaMaskBit(a.nKind);
}

// Example: "X[3]" gives 3; a symbol without a well-formed bracket pair gives 0.
int fnGetIndexInBrackets(const QString& symbol) {
    const qsizetype open = symbol.indexOf(u'[');
    const qsizetype close = symbol.indexOf(u']');
    if (open < 0 || close < 0 || close < open)
        return 0;
    return fnTextToInt(QStringView(symbol).mid(open + 1, close - open - 1));
}

QString fnGetNameWithoutIndex(const QString& symbol) {
    const qsizetype open = symbol.indexOf(u'[');
    return open < 0 ? symbol : symbol.left(open);
}

// "3(5)" gives "5,5,5"; a group without a well-formed pair of parentheses becomes "0".
QString fnExpandRepeatGroup(const QString& item) {
    const qsizetype p = item.indexOf(u'(');
    const qsizetype q = item.indexOf(u')');
    if (p < 0 || q < 0 || q < p)
        return QStringLiteral("0");
    const std::int64_t n = fnTextToInt64(QStringView(item).left(p));
    return repeatJoined(item.mid(p + 1, q - p - 1), n);
}

namespace {
// What the expansion of an initial value would make, counted without making it: the number of
// items and of characters.
struct stInitValueSize {
    std::int64_t nItems = 0;
    std::int64_t nChars = 0;
};

// Every bracket is removed, wherever it is, so "[1,2]" becomes "1,2".
QString initValueText(const QString& initValue) {
    QString text = initValue;
    text.remove(u'[');
    text.remove(u']');
    return text.trimmed();
}

// One repeat group "n(v)" or a plain item; mirrors fnExpandRepeatGroup and repeatJoined.
void countItem(const QString& item, stInitValueSize& size) {
    // Each case predicts what fnExpandRepeatGroup would return: a malformed group becomes "0", one
    // item of one character.
    if (!item.contains(u'(') && !item.contains(u')')) {
        size.nItems += 1;
        size.nChars += item.size();
        return;
    }
    const qsizetype p = item.indexOf(u'(');
    const qsizetype q = item.indexOf(u')');
    if (p < 0 || q < 0 || q < p) {
        size.nItems += 1;
        size.nChars += 1;
        return;
    }
    // The count is cut before the test, as repeatJoined does. Example: "3(12)" gives 3 items and 3
    // times 2 plus 2 commas, 8 characters ("12,12,12").
    std::int64_t n = std::min<std::int64_t>(fnTextToInt64(QStringView(item).left(p)), kMaxInitItems);
    // An empty expansion is still one (empty) item of the joined list.
    if (n <= 0) {
        size.nItems += 1;
        return;
    }
    size.nItems += n;
    size.nChars += n * (q - p - 1) + (n - 1);
}

stInitValueSize countInitValue(const QString& typeText, const QString& text) {
    stInitValueSize size;
    // Empty parts are skipped here as in fnExpandInitValueList, and the commas between items are
    // added once the items are summed.
    if (text.contains(u',')) {
        const QStringList items = text.split(u',', Qt::SkipEmptyParts);
        for (const QString& item : items)
            countItem(item.trimmed(), size);
        size.nChars += std::max<qsizetype>(items.size() - 1, 0);
        size.nItems = std::max<std::int64_t>(size.nItems, 1);
        return size;
    }
    // Without a comma the element count, not any repeat count in the text, decides the items:
    // "2(7)" for "ARRAY [4] OF INT" makes four items "7", 4 plus 3 commas, 7 characters.
    const int n = fnGetElementCount(typeText, true);
    if (n == 1)
        return {1, text.size()};
    const qsizetype p = text.indexOf(u'(');
    const qsizetype q = text.indexOf(u')');
    const qsizetype len = p >= 0 && q >= 0 && p < q ? q - p - 1 : text.size();
    if (n <= 0)
        return {1, 0};
    const std::int64_t reps = std::min<std::int64_t>(n, kMaxInitItems);
    return {reps, reps * len + reps - 1};
}

// An expansion beyond these is refused before it is made: no variable holds more items, and a
// value's items are numbers, so a list many times longer than its text would be per item is
// no initial value (a 1 KB line could otherwise ask for hundreds of megabytes).
constexpr std::int64_t kMaxCharsPerItem = 40;
// Example: "1000000(1)" is cut to 65536 items of 131071 characters, below 65536 times 40, so it
// passes; a long value repeated 65536 times passes that limit and is refused.
bool withinBounds(const stInitValueSize& size, qsizetype textSize) {
    return size.nItems <= kMaxInitItems &&
           size.nChars <= std::max<std::int64_t>(textSize, size.nItems * kMaxCharsPerItem);
}
} // namespace

bool fnIsInitValueWithinBounds(const QString& typeText, const QString& initValue) {
    const QString text = initValueText(initValue);
    return withinBounds(countInitValue(typeText, text), text.size());
}

QString fnExpandInitValueList(const QString& typeText, const QString& initValue) {
    const QString text = initValueText(initValue);
    if (!withinBounds(countInitValue(typeText, text), text.size()))
        return QString();
    // Mirrors countInitValue case by case, so the count that passed the bounds is what gets built.
    if (text.contains(u',')) {
        QStringList items = text.split(u',', Qt::SkipEmptyParts);
        for (QString& item : items) {
            item = item.trimmed();
            if (item.contains(u'(') || item.contains(u')'))
                item = fnExpandRepeatGroup(item);
        }
        return items.join(u',');
    }
    const int n = fnGetElementCount(typeText, true);
    if (n == 1)
        return text;
    QString v = text;
    const qsizetype p = text.indexOf(u'(');
    const qsizetype q = text.indexOf(u')');
    if (p >= 0 && q >= 0 && p < q)
        v = text.mid(p + 1, q - p - 1);
    return repeatJoined(v, n);
}

int fnGetInitValueCount(const QString& typeText, const QString& initValue) {
    // Counted, not expanded: the count is what refuses an oversized value.
    return static_cast<int>(
        std::min<std::int64_t>(countInitValue(typeText, initValueText(initValue)).nItems, INT_MAX));
}

bool fnCheckInitValueChars(const QString& typeText, const QString& initValue) {
    const QString elem = fnGetBaseType(typeText);
    QString allowed;
    // Only INT, DINT and REAL48 are checked; every other element type passes. The expanded text is
    // tested, so repeat groups are checked value by value.
    if (elem == kInt || elem == kDint)
        allowed = QStringLiteral("-0123456789,()");
    else if (elem == kReal48)
        allowed = QStringLiteral("-0123456789,.()");
    else
        return true;
    for (QChar c : fnExpandInitValueList(typeText, initValue))
        if (!allowed.contains(c))
            return false;
    return true;
}

bool fnCheckInitValue(const QString& typeText, const QString& rawInitValue) {
    const QString initValue = rawInitValue.trimmed();
    // The count must equal the element count with attributes, so a class array needs one item per
    // attribute per element. Class types stop after the count and bounds tests.
    const int n = fnGetElementCount(typeText, true);
    if (fnGetInitValueCount(typeText, initValue) != n || !fnIsInitValueWithinBounds(typeText, initValue))
        return false;
    if (fnIsClassType(typeText))
        return true;
    if (!fnCheckInitValueChars(typeText, initValue))
        return false;
    // Every value must fit its type: the conversion would otherwise keep only its low bits.
    const QString elem = fnGetBaseType(typeText);
    if (elem == kInt || elem == kDint) {
        for (const QString& item : splitItems(fnExpandInitValueList(typeText, initValue))) {
            std::uint16_t w;
            std::uint32_t v;
            if (elem == kInt ? !intItemToWord(item, w) : !dintItemToValue(item, v))
                return false;
        }
    }
    return true;
}

bool fnInitValueToWords(const QString& typeText, const QString& initValue, std::span<std::uint16_t> words) {
    // Each list item fills its type's words in order: INT one word, DINT two with the low word
    // first, REAL48 the three words of the converted value. A list with more words than the buffer
    // is refused, and BOOL has no word form.
    if (!fnIsInitValueWithinBounds(typeText, initValue))
        return false;
    const QStringList items = splitItems(fnExpandInitValueList(typeText, initValue));
    const QString elem = fnGetBaseType(typeText);
    const size_t nWords = words.size();
    if (elem == kTypeBool)
        return false;
    if (elem == kInt) {
        if (static_cast<size_t>(items.size()) > nWords)
            return false;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (!intItemToWord(items[i], words[static_cast<size_t>(i)]))
                return false;
        return true;
    }
    if (elem == kDint) {
        if (static_cast<size_t>(items.size()) * 2 > nWords)
            return false;
        for (qsizetype i = 0; i < items.size(); ++i) {
            std::uint32_t v = 0;
            if (!dintItemToValue(items[i], v))
                return false;
            words[static_cast<size_t>(2 * i)] = static_cast<std::uint16_t>(v & 0xFFFF);
            words[static_cast<size_t>(2 * i + 1)] = static_cast<std::uint16_t>(v >> 16);
        }
        return true;
    }
    if (elem == kReal48) {
        if (static_cast<size_t>(items.size()) * 3 > nWords)
            return false;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const REAL48 r = fnDoubleToReal48(fnTextToDouble(items[i].trimmed()));
            for (size_t k = 0; k < 3; ++k)
                words[static_cast<size_t>(3 * i) + k] = r.w[k];
        }
        return true;
    }
    stClassInfo cls;
    if (!fnGetObjectClassInfo() || !fnGetObjectClassInfo()->fnGetClassInfo(typeText, cls))
        return false;
    // The class is entered as used once its info is found, even when the conversion fails
    // afterwards.
    fnGetObjectClassInfo()->fnAddUsedObj(cls.nId, cls.nVersion);
    const qsizetype nAttrs = cls.attrs.size();
    if (nAttrs == 0 || nWords < 4)
        return false;
    // Items cycle through the attributes; each full cycle moves to the next element. Only
    // attributes with bit 0x2 take a value, at element index times class size plus the offset:
    // size 10, offsets 4 and 6, items "1,2,3,4" write words 4, 6, 14 and 16.
    qsizetype attrIdx = 0;
    std::int64_t elemIdx = 0;
    for (const QString& item : items) {
        if (attrIdx == nAttrs) {
            attrIdx = 0;
            ++elemIdx;
        }
        const stClassAttrInfo& attr = cls.attrs[attrIdx++];
        if (!(attr.nAttr & 0x2))
            continue;
        const std::int64_t at = elemIdx * cls.nSize + attr.nOffset;
        if (at < 0 || static_cast<std::uint64_t>(at) >= nWords)
            return false;
        // The recursion converts the single item with the attribute's own type into the rest of
        // the buffer, which keeps its own length checks.
        if (!fnInitValueToWords(attr.strDataType, item, words.subspan(static_cast<size_t>(at))))
            return false;
    }
    // Words 0 to 3 take the class id, version, size and function count, written after all
    // attributes.
    words[0] = static_cast<std::uint16_t>(cls.nId);
    words[1] = static_cast<std::uint16_t>(cls.nVersion);
    words[2] = static_cast<std::uint16_t>(cls.nSize);
    words[3] = static_cast<std::uint16_t>(cls.nFunCount);
    return true;
}

namespace {
// Item n of the list; the whole initial value when the list has no such item.
QString initItem(const QString& typeText, const QString& rawInitValue, int nItem) {
    // An empty value reads as "0", and an item number outside the list gives the whole value, not
    // one item.
    const QString initValue = rawInitValue.isEmpty() ? QStringLiteral("0") : rawInitValue;
    const QStringList items = splitItems(fnExpandInitValueList(typeText, initValue));
    return nItem < 0 || nItem >= items.size() ? initValue : items[nItem].trimmed();
}
} // namespace

std::int32_t fnGetInitValueInt(const QString& typeText, const QString& initValue, int nItem) {
    return fnTextToInt(initItem(typeText, initValue, nItem));
}

double fnGetInitValueReal(const QString& typeText, const QString& initValue, int nItem) {
    return fnTextToDouble(initItem(typeText, initValue, nItem));
}

QString fnGetNextAddress(const QString& typeText, const QString& rawAddress) {
    const QString address = rawAddress.toUpper();
    // A bit address steps its bit: "DV5.3" gives "DV5.4", and past 15 the word steps by the type's
    // words and the bit restarts, so an INT at "DV5.15" gives "DV6.0".
    if (address.contains(u'.') || address.contains(u',')) {
        const qsizetype at = trailingDigitsStart(address);
        // at - 1 is the separator (the last non-digit character).
        if (at <= 1)
            return address;
        const std::int64_t bit = fnTextToInt64(QStringView(address).mid(at)) + 1;
        if (bit > 15)
            return nextWordAddress(typeText, address.left(at - 1)) + QStringLiteral(".0");
        return address.left(at) + QString::number(bit);
    }
    // A word address steps by the base type's words: a DINT at "DV10" gives "DV12".
    return nextWordAddress(typeText, address);
}

// Steps use the element type so array texts still move: "DV0" advanced 3 times as DINT gives
// "DV6".
QString fnAdvanceAddress(const QString& address, const QString& typeText, int n) {
    if (n <= 0)
        return address;
    const QString elem = fnGetBaseType(typeText);
    QString a = address;
    for (int i = 0; i < n; ++i)
        a = fnGetNextAddress(elem, a);
    return a;
}

QString fnOffsetAddress(const QString& rawAddress, int nOffset) {
    // The address is upper-cased even for an offset of 0; "dv10" with offset 5 gives "DV15".
    const QString address = rawAddress.toUpper();
    if (nOffset == 0)
        return address;
    return addToTrailingNumber(address, nOffset);
}

QString fnGetEndAddress(const QString& typeText, const QString& address) {
    // The last word of the variable: "DV10" with "ARRAY [5] OF DINT" spans 10 words and ends at
    // "DV19".
    return fnOffsetAddress(address, fnGetVarSizeInWords(typeText) - 1);
}
