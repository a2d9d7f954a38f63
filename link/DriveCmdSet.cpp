/*
 * Implements the drive command set over a bound IModbusMaster: parameter and register access,
 * chunked area uploads and downloads, group and configuration queries, and the section-size
 * registers. Each request asks the station source for the station first. On failure, the
 * result-style methods store the link's text as the per-thread last error, together with a flag
 * for answered, unanswered or port failure, and return false. The throw-style methods store the
 * same text but throw a CMsgException carrying the operation's own text.
 */
#include "link/DriveCmdSet.h"

#include "foundation/MsgException.h"
#include "foundation/UiText.h"

#include <algorithm>

std::uint16_t CDriveCmdSet::fnParaRegister(int group, int index, int axis) {
    // Example: group 3, index 6, axis 0 gives 0x0300 + 12 = 0x030C (REG_P3_06). Axis 1 sets bit
    // 13: group 3, index 0 gives 0x2000 ^ 0x0300 = 0x2300. XOR differs from OR only once the group
    // reaches bit 13 (group 32 or more).
    const int reg = ((axis << 13) ^ (group << 8)) + 2 * index;
    return static_cast<std::uint16_t>(reg & 0xFFFF);
}

std::uint8_t CDriveCmdSet::_fnStation() {
    // With no station source bound, requests go to station 1.
    return m_pStation ? m_pStation->fnGetStationNo() : 1;
}

QString CDriveCmdSet::fnGetLastError() const {
    return m_strLastError.fnGet();
}

QString CDriveCmdSet::fnGetLinkError() const {
    // With no link bound, a fixed text stands in for the link's error.
    return m_pLink ? m_pLink->fnGetLastError() : fnUiString(62612, "Comm port not opened !");
}

void CDriveCmdSet::fnSetLastError(const QString& text) {
    m_strLastError.fnSet(text);
    // A text set directly counts as answered, so both fnLastFailureUnanswered and
    // fnLastFailurePortFailed read false after it.
    m_strLastError.fnSetFlag(IModbusMaster::kAnswered);
}

bool CDriveCmdSet::fnLastFailureUnanswered() const {
    return m_strLastError.fnGetFlag() == IModbusMaster::kUnanswered;
}

bool CDriveCmdSet::fnLastFailurePortFailed() const {
    return m_strLastError.fnGetFlag() == IModbusMaster::kPortFailed;
}

CDriveCmdSet::CFailure CDriveCmdSet::fnGetFailure() const {
    return CFailure{fnGetLastError(), fnLastFailureUnanswered(), fnLastFailurePortFailed()};
}

void CDriveCmdSet::fnSetFailure(const CFailure& failure) {
    m_strLastError.fnSet(failure.text);
    // portFailed takes precedence when both portFailed and unanswered are set.
    m_strLastError.fnSetFlag(failure.portFailed   ? IModbusMaster::kPortFailed
                             : failure.unanswered ? IModbusMaster::kUnanswered
                                                  : IModbusMaster::kAnswered);
}

void CDriveCmdSet::_fnTakeLinkError() {
    // fnSetLastError first sets the flag to answered; the next line overwrites it with the link's
    // own failure kind, or with unanswered when no link is bound.
    fnSetLastError(fnGetLinkError());
    m_strLastError.fnSetFlag(m_pLink ? m_pLink->fnLastFailure() : IModbusMaster::kUnanswered);
}

void CDriveCmdSet::_fnThrowLink(const QString& text) {
    _fnTakeLinkError();
    // The stored last error is the link's text, while the exception carries the caller's operation
    // text, so the two differ.
    throw CMsgException(text);
}

void CDriveCmdSet::_fnThrowText(const QString& text) {
    throw CMsgException(text);
}

bool CDriveCmdSet::_fnReadReg(std::uint16_t reg, int count, std::uint16_t* words) {
    // A null link gives false without a request; the caller's _fnTakeLinkError then records the
    // "not opened" text as unanswered.
    return m_pLink && m_pLink->fnReadRegs(_fnStation(), reg, count, words);
}

bool CDriveCmdSet::_fnWriteReg(std::uint16_t reg, std::uint16_t value) {
    return m_pLink && m_pLink->fnWriteReg(_fnStation(), reg, value);
}

bool CDriveCmdSet::_fnWriteRegs(std::uint16_t reg, int count, const std::uint16_t* words) {
    return m_pLink && m_pLink->fnWriteRegs(_fnStation(), reg, count, words);
}

bool CDriveCmdSet::_fnIndexFits(int area, int index, int count) {
    // A word index travels in 16 bits: one beyond them must not wrap round to the area's start.
    if (index >= 0 && count >= 0 && index + count <= AREA_WORDS)
        return true;
    fnSetLastError(fnUiString(60430, "Words %1 to %2 are beyond the %3 words of area %4 of the drive.")
                       .arg(index)
                       .arg(index + count - 1)
                       .arg(AREA_WORDS)
                       .arg(area));
    return false;
}

bool CDriveCmdSet::_fnDownloadChunk(int area, int index, int count, const std::uint16_t* words) {
    // A range failure keeps its own answered text and sends no request.
    if (!_fnIndexFits(area, index, count))
        return false;
    if (m_pLink && m_pLink->fnDownloadChunk(_fnStation(), static_cast<std::uint8_t>(area),
                                            static_cast<std::uint16_t>(index), count, words))
        return true;
    _fnTakeLinkError();
    return false;
}

bool CDriveCmdSet::_fnWriteObject(int object, int index, int count, const std::uint16_t* words) {
    if (_fnDownloadChunk(object, index, count, words))
        return true;
    _fnTakeLinkError();
    return false;
}

// ---- Registers, parameters and blocks

bool CDriveCmdSet::fnReadParas(int group, int index, int count, std::uint16_t* words, int axis) {
    // On success the previous last error is left as it was, so callers must test the result rather
    // than the text.
    if (_fnReadReg(fnParaRegister(group, index, axis), count, words))
        return true;
    _fnTakeLinkError();
    return false;
}

bool CDriveCmdSet::fnWritePara(int group, int index, std::uint16_t word, int axis) {
    if (_fnWriteReg(fnParaRegister(group, index, axis), word))
        return true;
    _fnTakeLinkError();
    return false;
}

bool CDriveCmdSet::fnWriteParas(int group, int index, int count, const std::uint16_t* words, int axis) {
    if (_fnWriteRegs(fnParaRegister(group, index, axis), count, words))
        return true;
    _fnTakeLinkError();
    return false;
}

bool CDriveCmdSet::fnUploadArea(int area, int start, int count, std::uint16_t* words) {
    if (!_fnIndexFits(area, start, count))
        return false;
    int done = 0;
    // Example: count 25 sends chunks of 10, 10 and 5 at start, start+10 and start+20. A failure
    // midway returns false with the earlier chunks already in words. A count of 0 sends nothing.
    while (done < count) {
        const int n = std::min(UPLOAD_CHUNK, count - done);
        if (!m_pLink || !m_pLink->fnUploadChunk(_fnStation(), static_cast<std::uint8_t>(area),
                                                static_cast<std::uint16_t>(start + done), n, words + done)) {
            _fnTakeLinkError();
            return false;
        }
        done += n;
    }
    return true;
}

bool CDriveCmdSet::fnReadParaGroupNum(int& normalGroups, int& hiddenGroups, int& flag) {
    std::uint16_t w[2] = {0, 0};
    // Two words are read but only the first is decoded.
    if (!_fnReadReg(REG_GROUP_NUM, 2, w))
        _fnThrowLink(fnUiString(62624, "%1 error!").arg(QLatin1String("ReadParaGroupNum")));
    // Low byte is the normal group count and high byte the hidden one. Examples: 0x0412 gives 18
    // normal groups, hidden 3 and flag 1; 0x0212 gives hidden 2 and flag 0.
    normalGroups = w[0] & 0xFF;
    const int high = (w[0] >> 8) & 0xFF;
    if (high >= 3) {
        hiddenGroups = high - 1;
        flag = 1;
    } else {
        hiddenGroups = high;
        flag = 0;
    }
    return true;
}

int CDriveCmdSet::fnGetParaGroupCap(int group) {
    // Select and read are two separate requests with no lock across them, so a select from another
    // thread in between changes which group's capacity comes back.
    if (!_fnWriteReg(REG_GROUP_SEL, static_cast<std::uint16_t>(group & 0xFFFF)))
        _fnThrowLink(fnUiString(62620, "%1 Error!").arg(QLatin1String("GetParaGoupCap write")));
    std::uint16_t w = 0;
    if (!_fnReadReg(REG_GROUP_CAP, 1, &w))
        _fnThrowLink(fnUiString(62620, "%1 Error!").arg(QLatin1String("GetParaGoupCap read")));
    // Read as a signed word: 0xFFFF becomes -1.
    return static_cast<std::int16_t>(w);
}

bool CDriveCmdSet::fnReadParaCfg(int group, int index, std::uint16_t cfg[CFG_WORDS]) {
    // Unlike parameter registers, the index is not doubled and there is no axis. Example: group 2,
    // index 8 gives 0x0208.
    const auto address = static_cast<std::uint16_t>(((group << 8) + index) & 0xFFFF);
    if (!m_pLink || !m_pLink->fnReadCfg(_fnStation(), address, CFG_WORDS, cfg))
        _fnThrowLink(fnUiString(62620, "%1 Error!").arg(QLatin1String("ReadParaCfg")));
    // When bit 3 of word 6 is set, words 1 and 5 are lowered by one, wrapping 0 to 0xFFFF.
    if (cfg[6] & 0x0008) {
        cfg[1] = static_cast<std::uint16_t>(cfg[1] - 1);
        cfg[5] = static_cast<std::uint16_t>(cfg[5] - 1);
    }
    return true;
}

// ---- Section sizes

// The failure names the section as the drive's documents do; the sentence around it is the
// language tables'.
void CDriveCmdSet::_fnWriteSection(std::uint16_t reg, std::uint16_t value, const char* name, bool bSize) {
    if (_fnWriteReg(reg, value))
        return;
    if (bSize)
        _fnThrowLink(fnUiString(62621, "Write %1 size error!").arg(QLatin1String(name)));
    _fnThrowLink(fnUiString(62622, "Write %1 error!").arg(QLatin1String(name)));
}

int CDriveCmdSet::_fnReadSection(std::uint16_t reg, const char* name, bool bSize) {
    std::uint16_t w = 0;
    if (_fnReadReg(reg, 1, &w))
        return static_cast<std::int16_t>(w);
    if (bSize)
        _fnThrowLink(fnUiString(62623, "%1 size error!").arg(QLatin1String(name)));
    _fnThrowLink(fnUiString(62624, "%1 error!").arg(QLatin1String(name)));
}

void CDriveCmdSet::fnWriteSectionDV_Size(std::uint16_t v) {
    _fnWriteSection(REG_SEC_DV, v, "Sessoin_DV");
}
void CDriveCmdSet::fnWriteSectionP_Size(std::uint16_t v) {
    _fnWriteSection(REG_SEC_P, v, "Programe");
}
void CDriveCmdSet::fnWriteSectionDH_Size(std::uint16_t v) {
    _fnWriteSection(REG_SEC_DH, v, "Sessoin_DH");
}
void CDriveCmdSet::fnWriteSectionMV_Size(std::uint16_t v) {
    _fnWriteSection(REG_SEC_MV, v, "Sessoin_MV");
}
void CDriveCmdSet::fnWriteSectionX_Size(std::uint16_t v) {
    _fnWriteSection(REG_SEC_X, v, "Sessoin_X");
}
void CDriveCmdSet::fnWriteSectionY_Size(std::uint16_t v) {
    _fnWriteSection(REG_SEC_Y, v, "Sessoin_Y");
}
void CDriveCmdSet::fnWriteSectionTC_Size(std::uint16_t v) {
    _fnWriteSection(REG_SEC_TC, v, "Sessoin_TC");
}
void CDriveCmdSet::fnWriteActualDV_Size(std::uint16_t v) {
    _fnWriteSection(REG_ACTUAL_DV, v, "ActualDV");
}
void CDriveCmdSet::fnWriteSectionT_Size(std::uint16_t v) {
    _fnWriteSection(REG_SEC_T, v, "Sessoin_T");
}
void CDriveCmdSet::fnWriteSectionTU_Size(std::uint16_t v) {
    _fnWriteSection(REG_SEC_TU, v, "T+CU");
}
// The start address and the FAT version are not sizes, so their failure texts leave out "size".
void CDriveCmdSet::fnWriteAutoDV_StartAddr(std::uint16_t v) {
    _fnWriteSection(REG_AUTO_DV_START, v, "AutoDV_StartAddr", false);
}
void CDriveCmdSet::fnWriteActualAutoDV_Size(std::uint16_t v) {
    _fnWriteSection(REG_ACTUAL_AUTO_DV, v, "Actual Auto DV");
}
void CDriveCmdSet::fnWriteFAT_TableVersion(std::uint16_t v) {
    _fnWriteSection(REG_FAT_VERSION, v, "FAT Version", false);
}

int CDriveCmdSet::fnReadSectionDV_Size() {
    return _fnReadSection(REG_SEC_DV, "ReadSectionDV_Size");
}
int CDriveCmdSet::fnReadSectionP_Size() {
    // The program-section read is the only size read whose failure text leaves out "size".
    return _fnReadSection(REG_SEC_P, "ReadSectionP_Size", false);
}
int CDriveCmdSet::fnReadSectionDH_Size() {
    return _fnReadSection(REG_SEC_DH, "Read Sessoin_DH");
}
int CDriveCmdSet::fnReadSectionMV_Size() {
    return _fnReadSection(REG_SEC_MV, "Read Sessoin_MV");
}
int CDriveCmdSet::fnReadSectionX_Size() {
    return _fnReadSection(REG_SEC_X, "ReadSectionX_Size");
}
int CDriveCmdSet::fnReadSectionY_Size() {
    return _fnReadSection(REG_SEC_Y, "ReadSectionY_Size");
}
int CDriveCmdSet::fnReadSectionTUD_Size() {
    return _fnReadSection(REG_SEC_TC, "ReadSectionTUD_Size");
}
int CDriveCmdSet::fnReadActualDV_Size() {
    return _fnReadSection(REG_ACTUAL_DV, "ReadActualDV_Size");
}
int CDriveCmdSet::fnReadSectionT_Size() {
    return _fnReadSection(REG_SEC_T, "ReadSectionT_Size");
}
int CDriveCmdSet::fnReadSectionTU_Size() {
    return _fnReadSection(REG_SEC_TU, "ReadSectionTU_Size");
}
int CDriveCmdSet::fnReadAutoDV_StartAddr() {
    return _fnReadSection(REG_AUTO_DV_START, "ReadAutoDV_StartAddr", false);
}
int CDriveCmdSet::fnReadActualAutoDV_Size() {
    return _fnReadSection(REG_ACTUAL_AUTO_DV, "Read Actual Auto DV");
}
int CDriveCmdSet::fnReadFAT_TableVersion() {
    return _fnReadSection(REG_FAT_VERSION, "ReadFAT_TableVersion", false);
}
