#pragma once

// Folders shipped beside the program (the help pages of a model) live in the test program's own
// folder, which copies of the program started side by side share. A test that writes such a
// folder takes its turn for it, and takes what it wrote away before the next one's turn.

#include "foundation/UtilFunc.h"
#include "foundation/tests/WaitFor.h"

#include <QDir>
#include <QLockFile>
#include <QString>

class CShippedFolderTurn {
public:
    // folder: the shipped folder the test writes; it is gone when the turn ends.
    explicit CShippedFolderTurn(const QString& folder)
        : m_lock(fnGetAppFolder() + QStringLiteral("/shipped-folders.test-lock")), m_strFolder(folder) {
        m_bTaken = m_lock.tryLock(testwait::kBoundMs);
    }
    ~CShippedFolderTurn() { QDir(m_strFolder).removeRecursively(); }
    CShippedFolderTurn(const CShippedFolderTurn&) = delete;
    CShippedFolderTurn& operator=(const CShippedFolderTurn&) = delete;
    bool fnIsTaken() const { return m_bTaken; }

private:
    QLockFile m_lock;
    QString m_strFolder;
    bool m_bTaken = false;
};
