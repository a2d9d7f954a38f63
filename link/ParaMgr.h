#pragma once

#include "link/ParaItem.h"

#include "foundation/CmdImpl.h"
#include "foundation/FileIO.h"
#include "model/DevInfo.h"

#include <QString>
#include <QStringList>

#include <vector>

class CDriveCmdSet;

// Where the parameter manager reports progress: a progress line after each change of the text
// (the window message 1526) and the end of a catalogue read or an upload (1525 with its two
// parameters: 1, 0 catalogue read; 0, 9 catalogue read failed; 0, 8 upload failed).
class IParaProgress {
public:
    virtual ~IParaProgress() = default;
    virtual void fnOnParaProgress(const QString& text) = 0;
    virtual void fnOnParaEvent(int wParam, int lParam) = 0;
};

// The drive's parameter set of a device: the catalogue (groups and their items) with a value per
// axis, read from and written into the drive, stored in a storage, and kept on disk as a ".PCF"
// parameter file per drive identity and firmware version.
class CParaMgr : public IBasicDataIO, public ICmdImpl {
public:
    // Results of fnDownloadAll.
    enum E_DOWNLOAD {
        DL_DONE = 0,
        DL_NO_IDENTITY = 1,
        DL_SERVO_ON = 8,
        DL_OTHER_DRIVE = 9,
        DL_WRITE_FAILED = 10, // some parameters were not written: fnGetFailedParas() names them
    };
    static constexpr int MAX_AXES = CParaItem::VALUE_SLOTS;
    static constexpr int MAX_GROUPS_OF_A_KIND = 255;
    static constexpr int MAX_GROUP_SIZE = 256;

    CParaMgr() = default;

    // IBasicDataIO
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override { return 0; }
    int fnClearData() override {
        fnFreeTables();
        return 0;
    }

    CDevInfo m_devInfo;
    int m_nAxisCount = 1;
    int m_nNormalGroups = 0;
    int m_nHiddenGroups = 0;
    int m_nExtraGroups = 0;
    QString m_strProgress;
    // Table order: the normal groups 0 .. N-1, then the hidden and extra groups -1, -2, ...
    std::vector<std::vector<CParaItem>> m_groups;
    IParaProgress* m_pProgress = nullptr;

    int fnGetGroupCount() const { return static_cast<int>(m_groups.size()); }
    // The group number of a table position.
    int fnGetGroupNumber(int position) const {
        return position < m_nNormalGroups ? position : m_nNormalGroups - position - 1;
    }
    CParaItem* fnFindItem(int group, int index);
    void fnFreeTables();

    // Drive operations; the command set's failures (CMsgException) pass through
    // fnReadGroupTable, fnBuildCfgFromDrive and fnDownloadAll (its version and servo-state reads).
    // Each closes the hidden parameters it opened, on every way out. When closing them failed,
    // the failure of fnBuildCfgFromDrive and fnUploadAll says that they may have been left open
    // (fnWithHiddenParaNote), and so does the progress window's line.
    void fnReadGroupTable();
    HRESULT fnBuildCfgFromDrive();
    bool fnUploadAll();
    int fnDownloadAll();
    // The failure of the last fnBuildCfgFromDrive or fnUploadAll as the user is to read it;
    // empty after one that succeeded.
    const QString& fnGetLastError() const { return m_strLastError; }
    // The parameters the last fnDownloadAll could not write, as "P1-2" or "y:P1-2".
    const QStringList& fnGetFailedParas() const { return m_failedParas; }

    // Parameter files.
    HRESULT fnLoadCfgFile();
    QString fnGetCfgFolder() const;
    QString fnGetCfgFileName() const;
    bool fnParseCfgFileName(const QString& name, int& mainVersion, int& subVersion) const;
    void fnGetLatestCfgFullPathName(QString& path, int& mainVersion, int& subVersion);
    HRESULT fnWriteCfgFile(const QString& folder, const QString& path);
    HRESULT fnReadCfgFile(const QString& path);
    // The folder of the parameter files; the program's "Data/ParaCfg" unless set.
    void fnSetCfgFolder(const QString& folder) { m_strCfgFolder = folder; }

private:
    QString fnAxisPrefix(int axis) const;
    void fnProgress(const QString& text);
    void fnEvent(int wParam, int lParam);

    // The failure text of an operation that opened the hidden parameters, told to the progress
    // window when they may have been left open.
    QString fnHiddenParaFailure(const CDriveCmdSet& cmd, const QString& failure);

    QStringList m_failedParas;
    QString m_strCfgFolder;
    QString m_strLastError;
};
