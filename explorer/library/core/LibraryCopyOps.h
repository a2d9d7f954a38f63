#pragma once

#include <QString>

#include <functional>

// Copies and moves files and folder trees for the library exchange (a library's images folder
// travels with its file). Everything goes through the file functions: no command interpreter
// ever sees a name, so names with blanks, "&" or quotes are just names. Failures are kept as
// text ("last error") instead of escaping the public operation.

// The error object of an operation: a text and the system's code (0 for the operation's own
// texts).
class CFExeption {
public:
    // The system's message for an error number.
    explicit CFExeption(int nSystemCode);
    // A text of the operation's own (code 0).
    explicit CFExeption(const QString& text) : m_strMsg(text) {}
    // A system failure whose text is already known.
    CFExeption(const QString& text, int nSystemCode) : m_strMsg(text), m_nCode(nSystemCode) {}
    QString fnGetMessage() const { return m_strMsg; }
    int fnGetCode() const { return m_nCode; }

private:
    QString m_strMsg;
    int m_nCode = 0;
};

class CDirOperation {
public:
    CDirOperation() = default;

    // Copies a file or a folder (with everything in it) into the target folder, or a file onto a
    // target file. A folder whose parent is the target already lies there: nothing to do. False
    // with the last error set when anything failed; what was copied before stays.
    bool fnCopy(const QString& source, const QString& target);

    // The steps; they throw CFExeption.
    void fnCopyOrMove(const QString& source, const QString& target, bool bMove);
    // Copies the entries of a folder into a target folder (which exists).
    void fnCopyTree(const QString& sourceFolder, const QString& targetFolder, bool bMove);
    void fnCopyFile(const QString& source, const QString& target, bool bMove);
    void fnDelete(const QString& path);
    // Whether a file may be deleted: a read-only file asks first (or just loses its read-only
    // mark when asking is off).
    bool fnPrepareDeleteFile(const QString& file);
    // A copy into a folder below the source may only descend as many levels as lie between them.
    void fnSetDepthBudget(const QString& source, const QString& target);

    QString m_strLastError = QStringLiteral("No error");
    int m_nLastErrorCode = 0;
    bool m_bAskReadOnly = true;
    // The read-only question with Yes, No and Cancel (0, 1, 2); without it a Yes/No question of
    // the UI services. Cancel stops the whole operation.
    std::function<int(const QString&)> m_fnAsk;
    bool m_bOverwrite = false;
    bool m_bSkipped = false;
    int m_nDepthBudget = -1;
};

// Copies one file onto a target file in one checked write: an earlier target stays as it was
// until the copy is complete, and the copy has the source's permission bits. False with the
// reason (naming the file) when it failed.
bool fnCopyFileSafely(const QString& source, const QString& target, QString* pWhy);

// 1 file, 2 folder, 0 missing, -1 anything else (a device, a socket, ...).
int fnGetPathKind(const QString& path);
// Appends "/" unless the path ends in one.
void fnAddBackslash(QString& path);
// The last folder name of a folder path ("a/b/c/" and "a/b/c" give "c"); empty without one.
QString fnGetLastFolderName(const QString& folderPath);
// True when the path is a folder whose parent folder is the candidate.
bool fnIsDirectChildOf(const QString& folder, const QString& parent);
// The next free-looking copy name of a file: "A.txt" -> "Copy of A.txt" -> "Copy (1) of A.txt"
// -> "Copy (2) of A.txt" ... Only those two leading forms count; a title holding "Copy "
// elsewhere is a title like any other.
QString fnMakeCopyFileName(const QString& path);
