#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// The batch build as the application's start-up sees it: a folder given on the command line is
// scanned for project files; when it holds any, the program builds them all, writes its report
// and closes by itself.
class IBatchBuild {
public:
    virtual ~IBatchBuild() = default;
    // Scans the folder; the number of project files found.
    virtual int fnScanFolder(const QString& folder) = 0;
    // Opens and builds every listed project in turn.
    virtual void fnBuildAll() = 0;
    // Writes the report; false when it could not be written.
    virtual bool fnWriteReport() = 0;
    // The projects that did not build (the program's exit code tells scripts).
    virtual int fnGetFailedCount() const { return 0; }
    // Set once a scan found a project file, never cleared: builds and transfers then show no
    // message boxes and save nothing.
    virtual bool fnIsBatchMode() const { return false; }
};

// The batch build of this program (null restores the built-in one, CBatchBuild); returns the
// previous one.
IBatchBuild* fnGetBatchBuild();
IBatchBuild* fnSetBatchBuild(IBatchBuild* pBatch);
// Whether the program runs a batch build (no message boxes, no saving).
bool fnIsBatchMode();
// A line on the terminal: a batch run may have nobody at its window.
void fnBatchSay(const QString& text);

// What the batch build needs of the application: opening a project in place of the open one
// without message boxes, the main window's title, and showing the report to the user. Without
// an application the project is opened straight from its file and titles go to the terminal
// only.
class IBatchBuildHost {
public:
    virtual ~IBatchBuildHost() = default;
    virtual bool fnOpenProject(const QString& folder, const QString& fileName) = 0;
    virtual void fnSetTitle(const QString& /*text*/) {}
    virtual void fnShowReport(const QString& /*path*/) {}
};

// One project file found by the scan: the folder it lies in (as built from the batch folder), its
// file name as the file system gives it, and "FAIL" or, after a good build, "OK".
struct CBuildItem {
    QString strFolder;
    QString strFileName;
    QString strResult = QStringLiteral("FAIL");
    // Why it failed, for the terminal (the report keeps its lines of result and path).
    QString strReason;
};

class CBatchBuild : public IBatchBuild {
public:
    // A scan goes no deeper than this below the batch folder and lists no more projects than
    // this, so that a looping or huge tree cannot run away.
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxItems = 10000;

    CBatchBuild();
    ~CBatchBuild() override;
    CBatchBuild(const CBatchBuild&) = delete;
    CBatchBuild& operator=(const CBatchBuild&) = delete;

    // The process-wide object, made on first use (kept in the core context).
    static CBatchBuild* stFnGetInstance();

    // Stores the folder as the batch folder the first time and adds the project files below it,
    // sub-folders first where they come (depth first); the number of items listed.
    int fnScanFolder(const QString& folder) override;
    void fnBuildAll() override;
    // Writes the report into the batch folder (an existing one is replaced) and shows it.
    bool fnWriteReport() override;
    int fnGetFailedCount() const override;
    bool fnIsBatchMode() const override { return m_bBatch; }

    // The report file and its bytes: UTF-16 little-endian with a byte-order mark, CR LF line
    // ends; the failed projects, an empty line, the built ones.
    QString fnGetReportPath() const;
    QByteArray fnMakeReport() const;
    // Writes the report through the checked write; false with the reason when it failed.
    bool fnSaveReport(QString* pReason = nullptr) const;

    const std::vector<CBuildItem>& fnGetItems() const { return m_items; }
    const QString& fnGetFolder() const { return m_strFolder; }
    // The application's side (not owned; null: the built-in one).
    void fnSetHost(IBatchBuildHost* pHost) { m_pHost = pHost; }

private:
    void _fnScan(const QString& folder, int depth);

    bool m_bBatch = false;
    bool m_bFolderSet = false;
    std::vector<CBuildItem> m_items;
    QString m_strFolder;
    IBatchBuildHost* m_pHost = nullptr;
    std::unique_ptr<IBatchBuildHost> m_pOwnHost;
};
