// Program and data-area transfer: the downloads of code, DV, auto-DV, DH and MH, the machine key,
// and the compares that read back what the drive stored.
#include "link/DriveCmdSet.h"
#include "link/DriveCodes.h"
#include "link/MachineKeySetting.h"

#include "foundation/UiText.h"

#include <vector>

// An empty key and the default machine key both count as plain, and fnDownloadProgram then sends
// the code words unscrambled.
bool CDriveCmdSet::fnIsPlainKey(const QString& key) {
    return key.isEmpty() || key == fnGetDefaultMachineKey();
}

// Any character at 0x80 or above fails the key before toLatin1, so only ASCII bytes reach the
// block. DriveCodes::fnMakeKeyBlock then refuses more than 10 bytes and leaves words untouched.
bool CDriveCmdSet::fnMakeKeyBlock(const QString& key, std::uint16_t words[5]) {
    for (QChar c : key) {
        if (c.unicode() >= 0x80)
            return false;
    }
    const QByteArray narrow = key.toLatin1();
    return DriveCodes::fnMakeKeyBlock(narrow.constData(), static_cast<std::size_t>(narrow.size()), words);
}

// Chained scramble: the previous output word (key[0] for the first) picks s = p % 5. The word is
// added to key[s] with 16-bit wrap, then XORed with key[(s+1)%5]. Example: key[0]=7 gives s=2;
// in[0]=0xFFFF with key[2]=3 wraps to 2, so out[0]=2^key[3]. Each word depends on the one before,
// so words are scrambled in order from index 0.
void CDriveCmdSet::fnScrambleCode(const std::uint16_t key[5], int count, const std::uint16_t* in,
                                  std::uint16_t* out) {
    std::uint16_t p = key[0];
    for (int j = 0; j < count; ++j) {
        const int s = p % 5;
        const auto sum = static_cast<std::uint16_t>(key[s] + in[j]);
        out[j] = static_cast<std::uint16_t>(sum ^ key[(s + 1) % 5]);
        p = out[j];
    }
}

void CDriveCmdSet::fnDownloadProgram(int count, const std::uint16_t* words, const QString& machineKey) {
    bool ok = false;
    if (fnIsPlainKey(machineKey)) {
        // Without a link ok stays false, so the throw below reports the failure.
        ok = m_pLink && m_pLink->fnDownloadBlock(_fnStation(), AREA_CODE, count, words);
    } else {
        std::uint16_t key[5];
        if (!fnMakeKeyBlock(machineKey, key)) {
            // The key block holds 10 narrow characters; a longer key would be cut silently.
            const QString text = fnUiString(62628, "Machine key must be at most 10 ASCII characters!");
            fnSetLastError(text);
            _fnThrowText(text);
        }
        // A negative count gives an empty buffer, and fnScrambleCode's loop then writes nothing.
        std::vector<std::uint16_t> scrambled(static_cast<std::size_t>(count > 0 ? count : 0));
        fnScrambleCode(key, count, words, scrambled.data());
        ok = m_pLink && m_pLink->fnDownloadBlock(_fnStation(), AREA_CODE, count, scrambled.data());
    }
    if (!ok)
        _fnThrowLink(fnUiString(62627, "Fail to download Programe content!"));
}

void CDriveCmdSet::fnDownloadDV(int count, const std::uint16_t* words) {
    if (!m_pLink || !m_pLink->fnDownloadBlock(_fnStation(), AREA_DV, count, words))
        _fnThrowLink(fnUiString(62629, "Fail to download %1 content!").arg(QLatin1String("DV")));
}

// The start index is cut to 16 bits; the blocks are written from that word onward.
void CDriveCmdSet::fnDownloadAutoDV(int count, const std::uint16_t* words, int startIndex) {
    if (!m_pLink || !m_pLink->fnDownloadBlockAt(_fnStation(), AREA_DV, count, words,
                                                static_cast<std::uint16_t>(startIndex)))
        _fnThrowLink(fnUiString(62629, "Fail to download %1 content!").arg(QLatin1String("Auto DV")));
}

void CDriveCmdSet::fnDownloadDH(int count, const std::uint16_t* words) {
    if (!m_pLink || !m_pLink->fnDownloadBlock(_fnStation(), AREA_DH, count, words))
        _fnThrowLink(fnUiString(62629, "Fail to download %1 content!").arg(QLatin1String("DH")));
}

// The count is ignored: exactly MH_WORDS words are always sent, so words must hold at least that
// many.
void CDriveCmdSet::fnDownloadMH(int /*count*/, const std::uint16_t* words) {
    if (!m_pLink || !m_pLink->fnDownloadBlock(_fnStation(), AREA_MH, MH_WORDS, words))
        _fnThrowLink(fnUiString(62629, "Fail to download %1 content!").arg(QLatin1String("MH")));
}

// The 10 key words go to OBJ_SCAN_KEY at offset 0.
bool CDriveCmdSet::fnWriteMachineKey(const std::uint16_t words[10]) {
    return _fnWriteObject(OBJ_SCAN_KEY, 0, 10, words);
}

// Reads two code-area words at index; fnCompareProgram leaves its last two words to this read.
bool CDriveCmdSet::fnReadCodeWords(int index, std::uint16_t words[2]) {
    return fnUploadArea(AREA_CODE, index, 2, words);
}

// The drive's length register is checked first, and a mismatch fails without any upload. A
// compareCount of zero or less succeeds on the length alone. Otherwise compareCount words from
// startIndex are uploaded into a buffer of length words, so compareCount must not exceed length.
bool CDriveCmdSet::_fnCompareArea(std::uint16_t lengthReg, int area, int length, int compareCount,
                                  const std::uint16_t* words, int startIndex) {
    std::uint16_t w = 0;
    if (!_fnReadReg(lengthReg, 1, &w)) {
        _fnTakeLinkError();
        return false;
    }
    // The register is read as signed, so 0xFFFF matches a length of -1.
    if (static_cast<std::int16_t>(w) != length)
        return false;
    if (compareCount <= 0)
        return true;
    std::vector<std::uint16_t> drive(static_cast<std::size_t>(length));
    if (!fnUploadArea(area, startIndex, compareCount, drive.data()))
        return false;
    for (int i = 0; i < compareCount; ++i) {
        if (drive[static_cast<std::size_t>(i)] != words[i])
            return false;
    }
    return true;
}

bool CDriveCmdSet::fnCompareDV(int length, const std::uint16_t* words) {
    return _fnCompareArea(REG_ACTUAL_DV, OBJ_TASK_OR, length, length, words, 0);
}

bool CDriveCmdSet::fnCompareAutoDV(int length, const std::uint16_t* words, int startIndex) {
    // An empty auto-DV area matches without reading the drive.
    if (length == 0)
        return true;
    return _fnCompareArea(REG_ACTUAL_AUTO_DV, OBJ_TASK_OR, length, length, words, startIndex);
}

bool CDriveCmdSet::fnCompareProgram(int length, const std::uint16_t* words, int /*unused*/) {
    // The two checksum words are compared separately (fnReadCodeWords).
    return _fnCompareArea(REG_SEC_P, OBJ_TASK_AND, length, length - 2, words, 0);
}
