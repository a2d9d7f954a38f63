// Kept apart from <termios.h>: the kernel's termios2 structure carries custom bit rates.
#include "drivesim/SimTermios.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

// Indices 0..2 give 7-bit ASCII, 3..5 give 8-bit ASCII and 6..8 give 8-bit RTU; within each group
// of three the formats are no parity with two stop bits, even parity with one stop bit, and odd
// parity with one stop bit.
SimCharFormat fnSimProtocolFormat(int protocolIndex) {
    switch (protocolIndex) {
    case 0:
        return {false, 7, 0, 2};
    case 1:
        return {false, 7, 2, 1};
    case 2:
        return {false, 7, 1, 1};
    case 3:
        return {false, 8, 0, 2};
    case 4:
        return {false, 8, 2, 1};
    case 5:
        return {false, 8, 1, 1};
    case 6:
        return {true, 8, 0, 2};
    case 7:
        return {true, 8, 2, 1};
    case 8:
        return {true, 8, 1, 1};
    default:
        // An index above 8 falls back to RTU with 7N2; a negative index falls back to ASCII with
        // 7N2.
        return {protocolIndex > 8, 7, 0, 2};
    }
}

// Any index not listed here, including negative ones, falls back to 9600 bit/s.
std::uint32_t fnSimBaudRate(int baudIndex) {
    switch (baudIndex) {
    case 0:
        return 4800;
    case 1:
        return 9600;
    case 2:
        return 19200;
    case 3:
        return 38400;
    case 4:
        return 57600;
    case 5:
        return 115200;
    case 6:
        return 460800;
    case 7:
        return 921600;
    case 8:
        return 2300000;
    case 9:
        return 4600000;
    case 501:
        return 2000000;
    default:
        return 9600;
    }
}

SimPortSettings fnSimReadPortSettings(int fd) {
    SimPortSettings s;
    // termios2 reports c_ospeed as a plain bit/s value, so custom rates read back exactly; if the
    // ioctl fails, s is returned with ok still false.
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return s;
    s.ok = true;
    s.bitRate = t.c_ospeed;
    switch (t.c_cflag & CSIZE) {
    case CS5:
        s.dataBits = 5;
        break;
    case CS6:
        s.dataBits = 6;
        break;
    case CS7:
        s.dataBits = 7;
        break;
    // CS8 and any other size value both count as 8 data bits.
    default:
        s.dataBits = 8;
        break;
    }
    // Parity uses SimCharFormat's coding: PARODD gives 1 (odd), PARENB alone gives 2 (even).
    s.parity = (t.c_cflag & PARENB) ? ((t.c_cflag & PARODD) ? 1 : 2) : 0;
    s.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    return s;
}

bool fnSimSetPortSettings(int fd, std::uint32_t bitRate, const SimCharFormat& format) {
    // The current settings are read first so that flags not touched below keep their values.
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    // Raw mode: no break or parity marking, no CR/LF translation and no XON/XOFF, so frame bytes
    // such as 0x0D or 0x11 pass through unchanged.
    t.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CBAUD is cleared and BOTHER set so that the kernel takes c_ispeed and c_ospeed as the
    // literal rate.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CBAUD);
    // Any dataBits other than 7 selects CS8; CLOCAL ignores the modem lines.
    t.c_cflag |= (format.dataBits == 7 ? CS7 : CS8) | CREAD | CLOCAL | BOTHER;
    if (format.parity)
        t.c_cflag |= PARENB | (format.parity == 1 ? PARODD : 0);
    if (format.stopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_ispeed = t.c_ospeed = bitRate;
    // With VMIN 1 and VTIME 0, a read blocks until at least one byte arrives.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return ioctl(fd, TCSETS2, &t) == 0;
}
