// Device operand access: typed reads and writes of an operand written as a device address.
#include "link/DriveCmdSet.h"

#include "foundation/UtilFunc.h"
#include "model/DevAddr.h"

namespace {
// These are the kind numbers that need their own index formula or type check; the other kinds are
// handled only by their area code.
enum { KIND_SM = 8, KIND_T = 9, KIND_CU = 12, KIND_CD = 13 };
// Used when there is no PLC info, to place the up-counter and down-counter entries after the
// timers.
constexpr int DEFAULT_TIMERS = 256;
constexpr int DEFAULT_COUNTERS = 128;

// An operand names a word only with a word number, and an SM operand only with its bit as well;
// without them the index formula gives no word of the area.
bool fnHasWordIndex(const stDevAddr& a) {
    // A negative index means the address had no word number.
    if (a.nIndex < 0)
        return false;
    return a.nKind != KIND_SM || (a.nBit >= 0 && a.nBit < 16);
}
} // namespace

int CDriveCmdSet::fnAreaCodeOfKind(int kind) {
    // Kinds 9, 11, 12 and 13 share the timer/counter area, and kinds 6 and 20 share DH; any
    // unlisted kind gives -1, which _fnLocateOperand rejects.
    switch (kind) {
    case 0:
        return AREA_CODE;
    case 2:
        return AREA_MV;
    case 3:
        return AREA_MH;
    case 4:
        return AREA_X;
    case 5:
        return AREA_Y;
    case 6:
        return AREA_DH;
    case 7:
        return AREA_DV;
    case 8:
        return OBJ_SM_BITS;
    case 9:
    case 11:
    case 12:
    case 13:
        return AREA_TC;
    case 20:
        return AREA_DH;
    default:
        return -1;
    }
}

int CDriveCmdSet::fnGetOperandWordIndex(int kind, int word, int bit) {
    const int timers = m_pPlcInfo ? m_pPlcInfo->fnGetTimerCount() : DEFAULT_TIMERS;
    const int counters = m_pPlcInfo ? m_pPlcInfo->fnGetCounterCount() : DEFAULT_COUNTERS;
    // Each timer or counter entry takes two words. SM word 3 bit 5 gives 53; T4 gives 8; with 256
    // timers CU1 gives 514; with 256 timers and 128 counters CD1 gives 770. Kind 11 takes the
    // default and uses its word number unchanged.
    switch (kind) {
    case KIND_SM:
        return (word << 4) | bit;
    case KIND_T:
        return 2 * word;
    case KIND_CU:
        return 2 * (timers + word);
    case KIND_CD:
        return 2 * (timers + counters + word);
    default:
        return word;
    }
}

bool CDriveCmdSet::_fnLocateOperand(const QString& address, const QString& declaredType, stDevAddr& a,
                                    int& area, int& word) {
    a = fnParseDevAddr(address);
    // An SM operand is accepted only when declared as BOOL.
    if (a.nKind == KIND_SM && declaredType != QLatin1String("BOOL"))
        return false;
    area = fnAreaCodeOfKind(a.nKind);
    if (area < 0 || !fnHasWordIndex(a))
        return false;
    word = fnGetOperandWordIndex(a.nKind, a.nIndex, a.nBit);
    return true;
}

bool CDriveCmdSet::fnReadDevValue(const QString& address, std::uint16_t* rawWords,
                                  const QString& declaredType, void* value, int rawCount) {
    stDevAddr a;
    int area = 0, w = 0;
    if (!_fnLocateOperand(address, declaredType, a, area, w))
        return false;
    // The bracket number selects an array element; the typed branches scale it by the element
    // size.
    const int n = fnGetBracketNumber(address);
    const QString type = fnGetBaseType(declaredType);
    if (type.isEmpty())
        return fnUploadArea(area, w, rawCount, rawWords);
    if (type == QLatin1String("BOOL")) {
        std::uint16_t word = 0;
        if (!fnUploadArea(area, w, 1, &word))
            return false;
        std::uint8_t state = 0;
        // An SM bit reads as set only when its whole word is 0xFFFF; any other operand with a bit
        // reads that bit, and one without a bit reads bit 15. A BOOL read ignores the bracket
        // number.
        if (a.nKind == KIND_SM)
            state = word == 0xFFFF ? 1 : 0;
        else if (a.nBit >= 0)
            state = (word >> (a.nBit & 15)) & 1;
        else
            state = (word >> 15) & 1;
        *static_cast<std::uint8_t*>(value) = state;
        return true;
    }
    // The single INT word goes straight into value, so value must point to at least one 16-bit
    // word.
    if (type == QLatin1String("INT"))
        return fnUploadArea(area, w + n, 1, static_cast<std::uint16_t*>(value));
    // The element type, as for the other types: an array of DINT reads its element.
    if (type == QLatin1String("DINT"))
        return fnUploadArea(area, w + 2 * n, 2, static_cast<std::uint16_t*>(value));
    if (type == QLatin1String("REAL48")) {
        REAL48 r;
        if (!fnUploadArea(area, w + 3 * n, 3, r.w))
            return false;
        *static_cast<double*>(value) = fnReal48ToDouble(r);
        return true;
    }
    // An unrecognized type returns true without reading, leaving value untouched.
    return true;
}

bool CDriveCmdSet::fnWriteDevValue(const QString& address, const std::uint16_t* words,
                                   const QString& declaredType, std::int32_t value, std::int32_t /*unused*/,
                                   int wordCount) {
    stDevAddr a;
    int area = 0, w = 0;
    if (!_fnLocateOperand(address, declaredType, a, area, w))
        return false;
    // An indexed operand writes the element it names, as a read of it does.
    const int n = fnGetBracketNumber(address);
    const QString type = fnGetBaseType(declaredType);
    if (type.isEmpty()) {
        // A raw write is accepted only for exactly one word, and it ignores the bracket number.
        if (wordCount != 1)
            return false;
        return _fnDownloadChunk(area, w, 1, words);
    }
    if (type == QLatin1String("BOOL")) {
        std::uint16_t word = 0;
        if (!fnUploadArea(area, w, 1, &word))
            return false;
        // Only a low byte of 1 sets: 0x101 sets, while 2 clears.
        const bool bSet = (value & 0xFF) == 1;
        // An SM word is written as all ones or all zeros; any other operand is read, changed in
        // one bit and written back, so its other bits keep their values.
        if (a.nKind == KIND_SM)
            word = bSet ? 0xFFFF : 0;
        else {
            // A whole word's BOOL is its top bit, the bit a read of it shows.
            const auto mask = static_cast<std::uint16_t>(1u << (a.nBit >= 0 ? a.nBit & 15 : 15));
            word = bSet ? static_cast<std::uint16_t>(word | mask) : static_cast<std::uint16_t>(word & ~mask);
        }
        return _fnDownloadChunk(area, w, 1, &word);
    }
    if (type == QLatin1String("INT"))
        return _fnDownloadChunk(area, w + n, 1, words);
    if (type == QLatin1String("DINT")) {
        const std::uint16_t two[2] = {static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF),
                                      static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) >> 16)};
        return _fnDownloadChunk(area, w + 2 * n, 2, two);
    }
    if (type == QLatin1String("REAL48"))
        return _fnDownloadChunk(area, w + 3 * n, 3, words);
    // An unrecognized type returns true and writes nothing.
    return true;
}

bool CDriveCmdSet::fnWriteAxisMvBit(bool bValue, int axis) {
    QString address;
    // Axes 0 to 2 give MV0.0, MV20.0 and MV40.0; any other axis leaves the address empty, so the
    // locate step fails and false is returned.
    if (axis >= 0 && axis <= 2)
        address = QStringLiteral("MV%1.0").arg(20 * axis);
    // The words argument can be null here because the BOOL path builds its own word and never
    // reads words.
    if (fnWriteDevValue(address, nullptr, QStringLiteral("BOOL"), bValue ? 1 : 0, 0, 1))
        return true;
    _fnTakeLinkError();
    return false;
}
