#pragma once

#include <QString>

// The option settings that the build and the editors consult, kept in the profile section
// "Option" as integers 0 or 1.
class COption {
public:
    bool m_bShowApiTime = false;         // "ShowAPI_Time"
    bool m_bSaveBeforeCompile = true;    // "SaveBeforeCompile"
    bool m_bSaveApiBeforeCompile = true; // "SaveApiBeforeCompile"
    bool m_bLadderPreviewMsm = true;     // "LadderPreviewMSM"
    bool m_bStOptimize = true;           // "ST_Optimize"

    // The process-wide record, read from the profile on first use.
    static COption& stFnGetInstance();
    // Forgets the record so that the next use reads the profile again (tests).
    static void stFnReset();

    // Reads the five keys; a missing key takes its default, any non-zero value is true.
    void fnLoad();
    void fnSave() const;
};

// Registry helpers of the shell.
class CRegistryHelper {
public:
    // Records the program's full path where other programs look for it: "PATH" of the profile
    // "Quorvel Industrial Automation" / "COMM", group "Movik". Failures are silent.
    static void stFnWritePath(const QString& path);
    static QString stFnReadPath();
};
