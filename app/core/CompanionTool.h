#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// What the companion launcher needs of the desktop: finding a companion program's top-level
// window (the drive configuration tool by its window class, the panel editor by its title),
// starting a program, and the window messages of code 123456. The application installs the
// desktop's; tests install a stand-in.
class ICompanionDesktop {
public:
    virtual ~ICompanionDesktop() = default;
    // 0 when there is no such window.
    virtual std::uintptr_t fnFindWindow(int kind) = 0;
    virtual bool fnIsWindow(std::uintptr_t window) = 0;
    // Starts the program with its arguments as they are (no shell reads them).
    virtual bool fnStartProgram(const QString& path, const QStringList& arguments) = 0;
    // Message 123456 with a code and a parameter; 1 when there is no window to take it.
    virtual int fnSendMessage(std::uintptr_t window, int code, std::intptr_t parameter) = 0;
    // Makes the window a child of the host (0: top-level again).
    virtual void fnSetParent(std::uintptr_t window, std::uintptr_t host) = 0;
    // Waits up to the time for the started program's window, without blocking the window's
    // thread's events.
    virtual void fnWaitForWindow(int kind, int ms) = 0;
};

ICompanionDesktop* fnGetCompanionDesktop();
// Null restores the built-in one, which finds no windows on this system.
ICompanionDesktop* fnSetCompanionDesktop(ICompanionDesktop* pDesktop);

// The captions of the drive configuration tool's functions.
class CToolFunName {
public:
    static CToolFunName& stFnGetInstance();
    // 9 parameter editor, 11 scope, 13 E-CAM, 15 status monitor, 17 capture/compare; others
    // "Unknow".
    static QString stFnGetCaption(int code);
};

// The launcher and window holder of one companion program of a device: kind 0 the drive
// configuration tool, kind 1 the operator-panel editor.
class CCompanionTool {
public:
    static constexpr int kMessage = 123456;
    static constexpr int kStartWaitMs = 3000;
    enum E_KIND { KIND_DRIVE_TOOL = 0, KIND_PANEL_EDITOR = 1 };

    // What fnWriteToolIni writes of the device.
    struct stToolIniValues {
        int nLang = 0;       // 0 English, 1 Traditional, 2 Simplified Chinese
        int nModelIndex = 0; // 0 K-T, 1 Q7, 2 K-T-W
    };

    explicit CCompanionTool(int kind) : m_nKind(kind) {}

    // Finds the tool's window, or starts the tool (writing its settings first) and looks again.
    void fnLaunch(const QString& funText, const stToolIniValues& ini);
    // Kind 0: tells the tool code 3 and makes its window top-level again.
    void fnDetach();
    // Kind 0: the settings file "VRKA_SOFT.ini" beside the program, updated only when it exists
    // (a checked write: a failed one leaves it as it was). False when nothing was written.
    bool fnWriteToolIni(const QString& programPath, const stToolIniValues& ini) const;
    // Sends message 123456 to the tool's window; 1 without a window.
    int fnSend(int code, std::intptr_t parameter);
    // Once: the tool's window becomes a child of the host.
    void fnEmbed(std::uintptr_t host);

    std::uintptr_t fnWindow() const { return m_window; }
    bool fnIsEmbedded() const { return m_bEmbedded; }
    int fnKind() const { return m_nKind; }
    void fnForget() {
        m_window = 0;
        m_bEmbedded = false;
    }

    // Kind 0: the program path the tool recorded ("PATH" of "COMM/VRKASoft"); kind 1: the
    // panel editor's install path (a setting whose default is the maker's path); else empty.
    static QString stFnGetExePath(int kind);
    // Kind 0: "Exe=Movik" "Fun=<text>"; otherwise none.
    static QStringList stFnBuildCmdLine(const QString& funText, int kind);

private:
    std::uintptr_t m_window = 0;
    int m_nKind;
    bool m_bEmbedded = false;
};
