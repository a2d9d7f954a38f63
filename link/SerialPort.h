#pragma once

// A serial port over termios: raw mode, the link's character formats, any bit rate (rates
// without a termios constant through the Linux custom-rate call), and reads bounded by the
// time-outs the link sets. The link reaches the wire only through the virtual operations, so
// that a stand-in for the wire and its clock can take the port's place.

#include "link/SerialFrames.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

class CSerialPort {
public:
    CSerialPort() = default;
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens the device for reading and writing, not shared with other openers. 0 or an errno.
    virtual int fnOpen(const QString& path);
    virtual void fnClose();
    virtual bool fnIsOpen() const { return m_fd >= 0; }

    // Raw mode, bit rate, character format, no flow control, receiver on, modem lines ignored.
    // The driver is asked for low latency where it offers it (a USB serial adapter otherwise
    // holds received bytes back for its latency timer, 16 ms by default). 0 or an errno.
    virtual int fnSetup(std::uint32_t bitRate, const frames::CharFormat& format);
    // Read time-outs in ms, as the link sets them up: the total of one read (the exchanges
    // build their reply wait from it) and the interval between bytes (kept with the settings; a
    // read here ends by its deadline).
    void fnSetReadTimeouts(int totalMs, int intervalMs) {
        m_readTotalMs = totalMs;
        m_readIntervalMs = intervalMs;
    }
    int fnReadTotalMs() const { return m_readTotalMs; }
    void fnSetWriteTimeout(int totalMs) { m_writeTotalMs = totalMs; }
    // Discards both queues.
    virtual void fnPurge();
    // Discards what has arrived and not been read.
    virtual void fnPurgeInput();

    // Writes all bytes within the write time-out: the count written, or -errno.
    virtual int fnWrite(const void* data, int n);
    // Reads until n bytes have come or the deadline has passed: the count, or -errno. A port
    // whose other end has gone reports -EIO. When given, complete sees the bytes gathered so
    // far after each read and ends the read early once they hold a whole frame (a refusal is
    // shorter than the reply that was asked for).
    using Complete = std::function<bool(const std::uint8_t* data, int n)>;
    virtual int fnReadUntil(void* data, int n, std::chrono::steady_clock::time_point deadline,
                            const Complete& complete = Complete());
    // When n bytes written just now will have left the line, at the port's bit rate and
    // character format.
    virtual std::chrono::steady_clock::time_point fnTransmitEnd(int n) const;
    // The clock every deadline of the link is counted on.
    virtual std::chrono::steady_clock::time_point fnNow() const { return std::chrono::steady_clock::now(); }
    // Waits up to waitMs for input on the port or on wakeFd (when not negative) and reads what
    // has arrived, at most n bytes: the count, 0 when nothing came, or -errno.
    virtual int fnReadAvailable(void* data, int n, int waitMs, int wakeFd);
    // Waits up to waitMs for the port to go away (its other end hung up, the device gone) or for
    // input on wakeFd (when not negative), without taking any input of the port: -errno when the
    // port has gone, 0 otherwise.
    virtual int fnWaitGone(int waitMs, int wakeFd);

private:
    int m_fd = -1;
    int m_readTotalMs = 35;
    int m_readIntervalMs = 100;
    int m_writeTotalMs = 800;
    // Nanoseconds one character takes on the line (start, data, parity and stop bits).
    std::int64_t m_charNs = 0;
};

// While a thread exchanges frames with the drive it asks the scheduler for a short time slice,
// and gets its own back afterwards. On a loaded machine a thread woken by a reply otherwise
// waits for the running task's whole slice (about 3 ms, as long as a short exchange on the
// wire); with a short slice it runs within a fraction of a millisecond. Its share of the
// processor does not change, and no privilege is needed. Kernels without per-task slices (before
// 6.12) take the setting and ignore it. Only the outermost scope of a thread acts.
class CReplyWaitScope {
public:
    CReplyWaitScope();
    ~CReplyWaitScope();
    CReplyWaitScope(const CReplyWaitScope&) = delete;
    CReplyWaitScope& operator=(const CReplyWaitScope&) = delete;

    // The slice asked for, in nanoseconds (the kernel's smallest).
    static constexpr std::uint64_t kSliceNs = 100000;
    // A thread's slice in nanoseconds (the calling thread's for 0), 0 where it cannot be read.
    static std::uint64_t stFnThreadSliceNs(int tid = 0);

private:
    bool m_bActs = false;
    std::uint64_t m_previousNs = 0;
};

// Applies the rate and format through the kernel's termios2 (SerialPortTermios2.cpp).
int fnSerialSetTermios2(int fd, std::uint32_t bitRate, int dataBits, int parity, int stopBits);
