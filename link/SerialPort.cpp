#include "link/SerialPort.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int fnMsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// The first version of the kernel's scheduling attributes (<linux/sched/types.h> clashes with the
// C library's <sched.h>): policy, nice value and slice are all that is used here.
struct sched_attr {
    std::uint32_t size;
    std::uint32_t sched_policy;
    std::uint64_t sched_flags;
    std::int32_t sched_nice;
    std::uint32_t sched_priority;
    std::uint64_t sched_runtime;
    std::uint64_t sched_deadline;
    std::uint64_t sched_period;
};
constexpr unsigned kSchedAttrSize = 48;
static_assert(sizeof(sched_attr) == kSchedAttrSize);

bool fnGetSchedAttr(sched_attr& a, int tid = 0) {
    a = sched_attr{};
    return ::syscall(SYS_sched_getattr, tid, &a, kSchedAttrSize, 0) == 0;
}

bool fnSetSlice(sched_attr a, std::uint64_t sliceNs) {
    a.size = kSchedAttrSize;
    a.sched_flags = 0;
    a.sched_runtime = sliceNs;
    a.sched_deadline = 0;
    a.sched_period = 0;
    return ::syscall(SYS_sched_setattr, 0, &a, 0) == 0;
}

thread_local int t_nReplyWaitDepth = 0;

} // namespace

CReplyWaitScope::CReplyWaitScope() {
    if (t_nReplyWaitDepth++ > 0)
        return;
    sched_attr a;
    // Real-time and idle threads keep what they have; so does a thread already on a short slice.
    if (!fnGetSchedAttr(a) || a.sched_policy != SCHED_OTHER || a.sched_runtime <= kSliceNs)
        return;
    m_previousNs = a.sched_runtime;
    m_bActs = fnSetSlice(a, kSliceNs);
}

CReplyWaitScope::~CReplyWaitScope() {
    --t_nReplyWaitDepth;
    if (!m_bActs)
        return;
    sched_attr a;
    if (!fnGetSchedAttr(a) || a.sched_policy != SCHED_OTHER || a.sched_runtime != kSliceNs)
        return; // changed meanwhile by its owner: left as it is
    // A slice of 0 gives the thread back the kernel's default one, which follows the system's
    // setting; a thread that had asked for another one gets that back.
    if (fnSetSlice(a, 0) && fnGetSchedAttr(a) && a.sched_runtime != m_previousNs)
        (void)fnSetSlice(a, m_previousNs);
}

std::uint64_t CReplyWaitScope::stFnThreadSliceNs(int tid) {
    sched_attr a;
    return fnGetSchedAttr(a, tid) ? a.sched_runtime : 0;
}

CSerialPort::~CSerialPort() {
    fnClose();
}

int CSerialPort::fnOpen(const QString& path) {
    fnClose();
    const QByteArray p = path.toLocal8Bit();
    const int fd = ::open(p.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Not shared: a second opener of the same line would steal replies.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        return e;
    }
    if (::isatty(fd))
        ::ioctl(fd, TIOCEXCL);
    m_fd = fd;
    return 0;
}

void CSerialPort::fnClose() {
    if (m_fd >= 0) {
        if (::isatty(m_fd))
            ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
        m_fd = -1;
    }
}

int CSerialPort::fnSetup(std::uint32_t bitRate, const frames::CharFormat& format) {
    if (m_fd < 0)
        return EBADF;
    if (!::isatty(m_fd))
        return ENOTTY;
    const int err = fnSerialSetTermios2(m_fd, bitRate, format.dataBits, format.parity, format.stopBits);
    if (err != 0)
        return err;
    const int bits = 1 + format.dataBits + (format.parity ? 1 : 0) + format.stopBits;
    m_charNs = bitRate ? static_cast<std::int64_t>(bits) * 1000000000LL / bitRate : 0;
    // Where the driver offers it (USB serial adapters, most UARTs); a terminal without it, a
    // pseudo-terminal for one, refuses and keeps what it does.
    serial_struct ss{};
    if (::ioctl(m_fd, TIOCGSERIAL, &ss) == 0 && !(ss.flags & ASYNC_LOW_LATENCY)) {
        ss.flags |= ASYNC_LOW_LATENCY;
        (void)::ioctl(m_fd, TIOCSSERIAL, &ss);
    }
    return 0;
}

void CSerialPort::fnPurgeInput() {
    if (m_fd >= 0)
        ::tcflush(m_fd, TCIFLUSH);
}

void CSerialPort::fnPurge() {
    if (m_fd >= 0)
        ::tcflush(m_fd, TCIOFLUSH);
}

int CSerialPort::fnWrite(const void* data, int n) {
    if (m_fd < 0)
        return -EBADF;
    const auto* p = static_cast<const std::uint8_t*>(data);
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_writeTotalMs);
    int done = 0;
    while (done < n) {
        const ssize_t w = ::write(m_fd, p + done, static_cast<size_t>(n - done));
        if (w > 0) {
            done += static_cast<int>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR)
            return -errno;
        const int left = fnMsLeft(deadline);
        if (left == 0)
            break;
        pollfd pf{m_fd, POLLOUT, 0};
        ::poll(&pf, 1, left);
    }
    return done;
}

int CSerialPort::fnReadUntil(void* data, int n, Clock::time_point deadline, const Complete& complete) {
    if (m_fd < 0)
        return -EBADF;
    auto* p = static_cast<std::uint8_t*>(data);
    int got = 0;
    while (got < n) {
        const ssize_t r = ::read(m_fd, p + got, static_cast<size_t>(n - got));
        if (r > 0) {
            got += static_cast<int>(r);
            if (complete && complete(p, got))
                break;
            continue;
        }
        if (r == 0) // end of file on a terminal: the other end has gone
            return -EIO;
        if (errno != EAGAIN && errno != EINTR)
            return -errno;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd pf{m_fd, POLLIN, 0};
        ::poll(&pf, 1, static_cast<int>(left));
    }
    return got;
}

Clock::time_point CSerialPort::fnTransmitEnd(int n) const {
    return Clock::now() + std::chrono::nanoseconds(m_charNs * n);
}

int CSerialPort::fnReadAvailable(void* data, int n, int waitMs, int wakeFd) {
    if (m_fd < 0)
        return -EBADF;
    pollfd pf[2] = {{m_fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int pr = ::poll(pf, wakeFd >= 0 ? 2 : 1, waitMs);
    if (pr <= 0)
        return 0;
    if (pf[0].revents & POLLNVAL)
        return -EBADF;
    if (!(pf[0].revents & (POLLIN | POLLHUP | POLLERR)))
        return 0;
    const ssize_t r = ::read(m_fd, data, static_cast<size_t>(n));
    if (r > 0)
        return static_cast<int>(r);
    if (r == 0)
        return (pf[0].revents & (POLLHUP | POLLERR)) ? -EIO : 0;
    if (errno == EAGAIN || errno == EINTR)
        return 0;
    return -errno;
}

int CSerialPort::fnWaitGone(int waitMs, int wakeFd) {
    if (m_fd < 0)
        return -EBADF;
    // No events asked of the port: only a hang-up or an error wakes the wait, never input, which
    // the thread of the exchange reads.
    pollfd pf[2] = {{m_fd, 0, 0}, {wakeFd, POLLIN, 0}};
    if (::poll(pf, wakeFd >= 0 ? 2 : 1, waitMs) <= 0)
        return 0;
    if (pf[0].revents & POLLNVAL)
        return -EBADF;
    if (pf[0].revents & (POLLHUP | POLLERR))
        return -EIO;
    return 0;
}
