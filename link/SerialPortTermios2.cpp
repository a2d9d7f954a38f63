// Kept apart from <termios.h>: the kernel's termios2 carries any bit rate.
#include <asm/termbits.h>
#include <cerrno>
#include <cstdint>
#include <sys/ioctl.h>

int fnSerialSetTermios2(int fd, std::uint32_t bitRate, int dataBits, int parity, int stopBits) {
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return errno;
    t.c_iflag = parity ? INPCK : IGNPAR;
    t.c_oflag = 0;
    t.c_lflag = 0;
    t.c_cflag = CREAD | CLOCAL | BOTHER;
    switch (dataBits) {
    case 5:
        t.c_cflag |= CS5;
        break;
    case 6:
        t.c_cflag |= CS6;
        break;
    case 7:
        t.c_cflag |= CS7;
        break;
    default:
        t.c_cflag |= CS8;
        break;
    }
    if (parity)
        t.c_cflag |= PARENB | (parity == 1 ? PARODD : 0);
    if (stopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_ispeed = bitRate;
    t.c_ospeed = bitRate;
    for (auto& c : t.c_cc)
        c = 0;
    // With the descriptor non-blocking, VMIN 1 makes an empty queue EAGAIN and keeps a read of 0
    // for a line that has gone.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (ioctl(fd, TCSETS2, &t) != 0)
        return errno;
    // DTR and RTS off, as the drive's cables expect; a line without modem control (a
    // pseudo-terminal) refuses this, which is no error.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &lines);
    return 0;
}
