/*
 * Opens a path for reading only after checking, on the descriptor it opened, that the path is a
 * regular file, and then hands that descriptor to the QFile.
 */
#include "foundation/ReadFile.h"

#include "foundation/UiText.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool fnOpenRegularFile(QFile& file, const QString& path, QString* pReason) {
    // Sets the reason when one is asked for and returns false, so each failure path ends in one
    // return.
    const auto fail = [&](const QString& why) {
        if (pReason)
            *pReason = why;
        return false;
    };
    file.close();
    file.setFileName(path);
    // Not blocking: the open of a FIFO would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(
            fnUiString(62754, "Cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(
            fnUiString(63411, "%1 is not a file that can be read (a folder, a device or a pipe).").arg(path));
    }
    // Non-blocking mode was needed only for the open; clearing it makes later reads wait for data
    // as with any file. A failure to clear it is ignored.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(fnUiString(62754, "Cannot open %1: %2").arg(path, file.errorString()));
    }
    return true;
}
