#pragma once

// The open project as the lower layers see it. The project registers itself here while it
// is open, so that named objects and tables can mark it changed without knowing its class.
class IOpenProject {
public:
    virtual ~IOpenProject() = default;
    virtual void fnSetModified(bool bModified) = 0;
    virtual void fnSetNeedCompile(bool bNeed) = 0;
    // A build is pending: the drive cannot hold the project's program.
    virtual bool fnNeedsCompile() const { return false; }
};

IOpenProject* fnGetOpenProject();
void fnSetOpenProject(IOpenProject* pProject);

// Marks the open project modified and in need of a compile, unless the ladder monitor is
// running (values change under the monitor without the user editing anything).
void fnMarkOpenProjectChanged();
