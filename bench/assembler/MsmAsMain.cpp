// msm_as: the assembler as a command of its own, for timing it as a whole process beside GNU as.
//   msm_as [-d <database folder>] <input.msm> [-o <output>]
// Assembles the MSM lines of the input against the model's instruction databases (by default
// the K-T model's) and writes the code words ending in their FCS, little-endian. The messages of the
// assembly go to standard error; the exit code is 0 on success, 1 on an assembly error, 2 on a
// usage or file error. It uses the assembler's engine alone (the standard library, no Qt), so
// that its start costs what a small C++ program's does.
#include "assembler/core/MsmAsm.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Without a device: no symbols, no variables; the messages in English on standard error.
class CStderrHost : public IMsmAsmHost {
public:
    void fnAddLine(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
};

int fnUsage() {
    std::fprintf(stderr, "usage: msm_as [-d <database folder>] <input.msm> [-o <output>]\n");
    return 2;
}

// A program text larger than this is refused: the assembler takes 20,480 lines at most.
constexpr off_t kMaxInputBytes = off_t(64) << 20;

// The lines of a file (split at line feeds; a last empty line is dropped), read whole.
class CFileLines : public IMsmLineSource {
public:
    // False with errno when the file cannot be read.
    bool fnRead(const char* path);
    int fnCount() const override { return static_cast<int>(m_lines.size()); }
    void fnLine(int i, std::string& out) const override { out.assign(m_lines[static_cast<std::size_t>(i)]); }

private:
    std::string m_text;
    std::vector<std::string_view> m_lines;
};

bool CFileLines::fnRead(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size > kMaxInputBytes) {
        const int e = st.st_size > kMaxInputBytes ? EFBIG : errno;
        ::close(fd);
        errno = e;
        return false;
    }
    m_text.assign(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < m_text.size()) {
        const ssize_t n = ::read(fd, m_text.data() + done, m_text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    m_text.resize(done);
    const std::string_view text(m_text);
    m_lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t from = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', from);
        if (lf == std::string_view::npos) {
            m_lines.push_back(text.substr(from));
            break;
        }
        m_lines.push_back(text.substr(from, lf - from));
        from = lf + 1;
    }
    if (!m_lines.empty() && m_lines.back().empty())
        m_lines.pop_back();
    return true;
}

// Writes the whole buffer and closes the file; false with errno on any failure.
bool fnWriteFile(const char* path, const std::string& bytes) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : EIO;
            ::close(fd);
            errno = e;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string db = MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T";
    const char* input = nullptr;
    const char* output = "a.out";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-d") && i + 1 < argc)
            db = argv[++i];
        else if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            output = argv[++i];
        else if (argv[i][0] == '-' || input)
            return fnUsage();
        else
            input = argv[i];
    }
    if (!input)
        return fnUsage();

    CFileLines lines;
    if (!lines.fnRead(input)) {
        std::fprintf(stderr, "msm_as: %s: %s\n", input, std::strerror(errno));
        return 2;
    }
    CStderrHost host;
    CMsmAssembler assembler;
    if (!assembler.fnLoadDB(db)) {
        std::fprintf(stderr, "msm_as: the instruction databases in %s do not load\n", db.c_str());
        return 2;
    }
    if (!assembler.fnAssemble(input, lines, host, false))
        return 1;

    // The code words, the two FCS words last among them.
    const int words = assembler.fnGetCodeLength();
    const std::uint16_t* code = assembler.fnGetCodeBuffer();
    std::string bytes;
    bytes.reserve(2 * static_cast<std::size_t>(words));
    for (int i = 0; i < words; ++i) {
        bytes += static_cast<char>(code[i] & 0xFF);
        bytes += static_cast<char>(code[i] >> 8);
    }
    if (!fnWriteFile(output, bytes)) {
        std::fprintf(stderr, "msm_as: %s: %s\n", output, std::strerror(errno));
        return 2;
    }
    return 0;
}
