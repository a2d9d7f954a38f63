#pragma once

#include "foundation/CmdImpl.h"
#include "foundation/FileIO.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

class CDevInfo;
class CDeviceBase;
class CParaMgr;
class IZqDownloadInfo;
class IZqMP;

// Where an image transfer reports its progress (the window message 1494): the percent done, or
// -2 when writing the parameters failed.
class ICfgProgress {
public:
    virtual ~ICfgProgress() = default;
    virtual void fnOnCfgProgress(int percent) = 0;
};

// What an image holds and a load replaces as a whole.
struct stCfgImageData {
    // Sizes.
    std::int32_t m_nXSize = 0;
    std::int32_t m_nYSize = 0;
    std::int32_t m_nDvSectionSize = 0;
    std::int32_t m_nActualDvLen = 0;
    std::int32_t m_nProgramLen = 0;
    std::int32_t m_nDhSize = 0;
    std::int32_t m_nMvSize = 0;
    std::int32_t m_nTSize = 0;
    std::int32_t m_nTuSize = 0;
    std::int32_t m_nTucdSize = 0; // in words, two per timer or counter
    std::int32_t m_nAutoDvStart = 0;
    std::int32_t m_nActualAutoDvLen = 0;
    std::int32_t m_nFatVersion = 0;
    // Words; each holds exactly its count (the MH words 128 or none).
    std::vector<std::uint16_t> m_program;
    std::vector<std::uint16_t> m_dv;
    std::vector<std::uint16_t> m_dh;
    std::vector<std::uint16_t> m_mh;
    std::vector<std::uint16_t> m_autoDv;
    // Content options (saved).
    std::int32_t m_bHasProgramDv = 0;
    std::int32_t m_bHasDh = 0;
    std::int32_t m_bHasMh = 0;
    std::int32_t m_bHasParas = 0;
    std::int32_t m_nFormat = 1; // the format value, saved and loaded as it stands
    std::uint16_t m_wFcsLow = 0;
    std::uint16_t m_wFcsHigh = 0;
    QString m_strPartNo;
    QString m_strMachineKey;
};

// A download image: everything a download writes into a drive, held apart from the project so
// that it can be kept in a ".zq2" file and written into a drive later (also by the download
// tool). Program and DV words come from the project, the rest from the drive.
//
// Size fields hold the image's value as a signed 16-bit number in their low half; the drive-size
// query puts the drive's current value into the high half of seven of them, so that the
// download options can compare the two. Only the low halves are saved, loaded and written.
class CCfgExchange : public stCfgImageData, public IBasicDataIO, public ICmdImpl {
public:
    static constexpr int kMhWords = 128;
    // DV and DH share this many words of the drive's data memory.
    static constexpr int kDataWords = 0x5000;

    static CCfgExchange* stFnGetInstance();

    CCfgExchange() = default;
    CCfgExchange(const CCfgExchange&) = delete;
    CCfgExchange& operator=(const CCfgExchange&) = delete;

    // The device whose drive, assembler, section lengths and parameters the image uses; set at
    // each device set-up (the most recent device wins). Null pointers are allowed; a null
    // assembler with a section-length source stands for the process-wide assembler.
    void fnSetSources(ICmdImpl* pCmd, IZqMP* pAssembler, IZqDownloadInfo* pInfo, CParaMgr* pParas);
    void fnSetDevice(CDeviceBase* pDevice);
    // A device going away: every source is cleared when the image used its section lengths.
    void fnForgetSources(IZqDownloadInfo* pInfo);
    CParaMgr* fnGetParaMgr() const { return m_pParaMgr; }

    // All sizes 0, every word array empty, image ready cleared.
    void fnReset();
    // Nothing of an image left: fnReset, and the content options and texts cleared too.
    void fnDiscard();
    // The drive's current sizes into the high halves; false when a request failed.
    bool fnReadDriveSizes();
    // An image is read from a stopped drive: the read stops the drive's program (P5-01 0) and
    // leaves it stopped. When the program runs (bRunning, the caller's own knowledge, or the
    // drive's P5-01) or the drive does not tell, the user is asked first; true to go on, with
    // *pRunning telling whether a program was running (or may have been).
    bool fnConfirmReadStop(bool bRunning, bool* pRunning = nullptr);
    // Its two halves, for a caller that waits for the drive elsewhere: whether the drive's program
    // runs or may run (P5-01, or no answer), which asks the drive; and the question itself.
    bool fnDriveProgramMayRun();
    bool fnAskReadStop();
    // Fills the image from the project and the drive, as the content options say.
    bool fnUpload(ICfgProgress* pProgress);
    // Writes the image into the drive, as the download options say; a failure is shown.
    bool fnDownload(ICfgProgress* pProgress);
    // Every check of a write before its first request: each chosen part is held by the image in
    // a form the drive takes, and the drive (read only) takes the parameters. False with the
    // reason; the drive has then heard nothing but reads. Never throws: a drive that fails or
    // stops answering refuses the write with its reason.
    bool fnCheckBeforeWrite(QString& why);
    // The part of that check without the drive: the image against the download options.
    bool fnCheckWrite(QString& why) const;

    // IBasicDataIO: the streams from "Porperty" on (load) and from the parameter storages on
    // (save). A refused load changes nothing and leaves its reason in fnGetLastError().
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override { return 0; }
    int fnClearData() override {
        fnReset();
        return 0;
    }
    // The reason of the last refused load or failed transfer.
    const QString& fnGetLastError() const { return m_strLastError; }

    // Download options.
    bool m_bWriteSizes = false;
    bool m_bWriteProgramDv = false;
    bool m_bWriteDh = false;
    bool m_bWriteMh = false;
    bool m_bWriteParas = false;
    // An image is present (filled or loaded). The online poller reads it from its own thread and
    // stands still while it is set.
    std::atomic<bool> m_bReady{false};

    // The low (image) and high (drive) halves of a size field.
    static int stFnImageValue(std::int32_t field) { return static_cast<std::int16_t>(field & 0xFFFF); }
    static int stFnDriveValue(std::int32_t field) {
        return static_cast<std::int16_t>((field >> 16) & 0xFFFF);
    }

private:
    HRESULT fnRefuse(HRESULT hr, const QString& why);
    IZqMP* fnAssembler() const;
    static void fnProgressTo(ICfgProgress* pProgress, int percent);
    // step names the step under way, for the failure text.
    void fnFill(ICfgProgress* pProgress, CDriveCmdSet& cmd, stCfgImageData& image, QString& step);
    // The drive's reasons to refuse what is chosen, asked with reads only; never throws.
    bool fnCheckDriveForWrite(CDriveCmdSet& cmd, QString& why);
    // The reason of a check whose request failed in step: a drive that no longer answers is
    // said to have stopped answering.
    static QString fnCheckFailureText(const CDriveCmdSet& cmd, const QString& step);
    // False when the parameters could not be written; the command set's failures are thrown.
    bool fnWriteImage(ICfgProgress* pProgress, CDriveCmdSet& cmd);

    IZqMP* m_pAssembler = nullptr;
    IZqDownloadInfo* m_pInfo = nullptr;
    CParaMgr* m_pParaMgr = nullptr;
    QString m_strLastError;
};

// The ".zq2" file of an image: the header with kind 3 in front of a scrambled compound file
// holding "Version", "DevInfo" and the image's own streams. Saving writes beside the old file
// and renames, so a failed save leaves the old one as it was; the result is false with the
// reason in *pReason. Opening checks the header ("ID is not match" for another kind), the
// compound file and every stream before the image takes anything; the result is a container
// result code (CR_OK on success) with the reason in *pReason.
bool fnSaveImageFile(CCfgExchange& image, const QString& path, const CDevInfo& devInfo,
                     QString* pReason = nullptr);
int fnOpenImageFile(CCfgExchange& image, const QString& path, QString* pReason = nullptr);
