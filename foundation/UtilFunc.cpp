#include "foundation/UtilFunc.h"

#include "foundation/KeyValue.h"
#include "foundation/TextWidth.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

namespace {
// The string id and the English words of each return code.
struct stCodeText {
    int id;
    const char* text;
};
const CKeyValue<CUtilFunc::E_RETURN_CODE, stCodeText>& fnReturnCodeTexts() {
    static const CKeyValue<CUtilFunc::E_RETURN_CODE, stCodeText> table = [] {
        CKeyValue<CUtilFunc::E_RETURN_CODE, stCodeText> t;
        t.fnAddValue(CUtilFunc::E_OK, {62857, "OK"});
        t.fnAddValue(CUtilFunc::E_FAIL_CODE, {62070, "Fail"});
        t.fnAddValue(CUtilFunc::E_LENGTH_LIMIT, {62892, "Length limit:15"});
        t.fnAddValue(CUtilFunc::E_INVALID_CHAR, {62893, "Invalid character"});
        t.fnAddValue(CUtilFunc::E_EMPTY, {62894, "Empty content"});
        t.fnAddValue(CUtilFunc::E_DOUBLE_UNDERSCORE, {62895, "Not allow__"});
        t.fnAddValue(CUtilFunc::E_LAST_CHAR, {62896, "Last character is not allow"});
        return t;
    }();
    return table;
}

bool fnIsLetter(QChar c) {
    return c.isLetter();
}
bool fnIsLetterOrDigit(QChar c) {
    return c.isLetter() || c.isDigit();
}

QString fnDropTrailingSeparator(QString path) {
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}
} // namespace

CUtilFunc::E_RETURN_CODE fnCheckIdentifier(const QString& name) {
    if (name.isEmpty())
        return CUtilFunc::E_EMPTY;
    if (name.size() >= 16)
        return CUtilFunc::E_LENGTH_LIMIT;
    if (name.contains(QLatin1String("__")))
        return CUtilFunc::E_DOUBLE_UNDERSCORE;
    if (name[0] != QLatin1Char('_') && !fnIsLetter(name[0]))
        return CUtilFunc::E_INVALID_CHAR;
    if (!fnIsLetterOrDigit(name.back()))
        return CUtilFunc::E_LAST_CHAR;
    for (qsizetype i = 1; i < name.size(); ++i)
        if (!fnIsIdentifierChar(name[i]))
            return CUtilFunc::E_INVALID_CHAR;
    return CUtilFunc::E_OK;
}

bool fnIsIdentifierChar(QChar c) {
    return c == QLatin1Char('_') || fnIsLetterOrDigit(c);
}

QString fnGetReturnCodeText(int code) {
    stCodeText text{0, nullptr};
    if (code >= CUtilFunc::E_OK && code <= CUtilFunc::E_LAST_CHAR &&
        fnReturnCodeTexts().fnGetValue(static_cast<CUtilFunc::E_RETURN_CODE>(code), text) && text.text)
        return fnUiString(text.id, text.text);
    return QString();
}

REAL48 fnDoubleToReal48(double x) {
    REAL48 r;
    if (std::isnan(x)) {
        x = 0.0;
    }
    if (std::isinf(x)) {
        // Out of any range the drive can hold: the largest value of that sign.
        std::int32_t v =
            x > 0 ? std::numeric_limits<std::int32_t>::max() : -std::numeric_limits<std::int32_t>::max();
        r.w[0] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & 0xFFFF);
        r.w[1] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) >> 16);
        r.w[2] = 0x7FFF;
        return r;
    }
    int e = 0;
    double m = std::frexp(x, &e);
    auto v = static_cast<std::int32_t>(std::trunc(m * 2147483648.0));
    r.w[0] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & 0xFFFF);
    r.w[1] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) >> 16);
    r.w[2] = static_cast<std::uint16_t>(static_cast<std::int16_t>(e - 31));
    return r;
}

double fnReal48ToDouble(const REAL48& r) {
    return std::ldexp(static_cast<double>(r.fnMantissa()), r.fnExponent());
}

QString fnGetAppFolder() {
    return fnDropTrailingSeparator(QCoreApplication::applicationDirPath());
}

stFileStamp fnFileStamp(const QString& path) {
    stFileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.bExists = true;
    stamp.nDevice = static_cast<qint64>(st.st_dev);
    stamp.nInode = static_cast<qint64>(st.st_ino);
    stamp.nSize = static_cast<qint64>(st.st_size);
    stamp.nModifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

QString fnGetAppFilePath(const QString& relativeName) {
    return fnGetAppFolder() + QLatin1Char('/') + relativeName;
}

QString fnGetUserProjectFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

QString fnGetUserAutoSaveFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/autosave");
}

bool fnCreateFolder(const QString& rawPath, QString* pError) {
    const QString path = fnDropTrailingSeparator(rawPath);
    if (path.isEmpty()) {
        if (pError)
            *pError = QStringLiteral("No folder was given.");
        return false;
    }
    QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists()) {
        if (pError)
            *pError = QStringLiteral("Cannot create the folder \"%1\": a file of that name is in the way.")
                          .arg(path);
        return false;
    }
    if (!QDir().mkpath(path)) {
        if (pError)
            *pError = QStringLiteral("Cannot create the folder \"%1\".").arg(path);
        return false;
    }
    return true;
}

bool fnCheckFolder(const QString& rawPath, bool bCreate, QString* pError) {
    const QString path = fnDropTrailingSeparator(rawPath);
    if (!path.isEmpty() && QFileInfo(path).isDir())
        return true;
    return bCreate ? fnCreateFolder(path, pError) : false;
}

bool fnIsFileExist(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool fnBrowseFolder(const QString& startFolder, QString& path) {
    return fnGetUiServices()->fnBrowseFolder(fnUiString(61126, "Please choose a folder."), startFolder, path);
}

bool fnRunProgram(const QString& program, const QStringList& arguments, bool bNewConsole) {
    Q_UNUSED(bNewConsole); // there is no console window to open on this platform
    auto* proc = new QProcess;
    proc->setProgram(program);
    proc->setArguments(arguments);
    proc->setProcessChannelMode(QProcess::ForwardedChannels);
    proc->start();
    if (!proc->waitForStarted()) {
        fnGetUiServices()->fnMessageBox(
            fnUiString(62098, "執行%1失敗")
                .arg(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))));
        delete proc;
        return false;
    }
    if (proc->waitForFinished(500)) {
        delete proc;
    } else {
        // Still running: let it go on and clean up after itself.
        QObject::connect(proc, &QProcess::finished, proc, &QObject::deleteLater);
    }
    return true;
}

QByteArray fnUnicodeToUtf8(const QString& text) {
    return text.toUtf8();
}

QString fnUtf8ToUnicode(const QByteArray& text) {
    return QString::fromUtf8(text);
}

namespace {
// Appends the UTF-8 of text; plain ASCII (what programs mostly are) byte by byte, without a
// converted copy of its own.
void fnAppendUtf8(QByteArray& out, QStringView text) {
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && c[i] < 0x80)
        ++i;
    if (i < n) {
        out += text.toUtf8();
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + n);
    char* d = out.data() + at;
    for (i = 0; i < n; ++i)
        d[i] = static_cast<char>(c[i]);
}
} // namespace

QByteArray fnStringArrayToUtf8(const QStringList& lines) {
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 1;
    QByteArray out;
    out.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        fnAppendUtf8(out, lines[i]);
    }
    return out;
}

// All the lines share one block of memory, allocated once: a compiled body has hundreds of
// thousands of short lines, and one allocation each would cost more than compiling them. Each
// line ends in a '\0' in the block, so every line is a terminated string as a QString of its own
// would be; a line that is changed is copied out first (the block is shared).
namespace {
// The line breaks and tabs of a text, and whether it is plain ASCII, in one pass, 16 bytes at a
// time.
struct stTextCounts {
    qsizetype nLines = 0, nTabs = 0;
    bool bAscii = true;
};
stTextCounts fnCountText(const char* p, qsizetype n) {
    using Bytes = signed char __attribute__((vector_size(16)));
    stTextCounts c;
    qsizetype i = 0;
    Bytes high{};
    // Each lane counts down by one per match (a true comparison is -1); 127 rounds at most
    // before the lanes are added up, so no lane wraps.
    while (i + 16 <= n) {
        Bytes lines{}, tabs{};
        for (int round = 0; round < 127 && i + 16 <= n; ++round, i += 16) {
            Bytes v;
            std::memcpy(&v, p + i, sizeof v);
            lines += v == '\n';
            tabs += v == '\t';
            high |= v;
        }
        for (int k = 0; k < 16; ++k) {
            c.nLines -= lines[k];
            c.nTabs -= tabs[k];
        }
    }
    signed char any = 0;
    for (int k = 0; k < 16; ++k)
        any |= high[k];
    for (; i < n; ++i) {
        c.nLines += p[i] == '\n';
        c.nTabs += p[i] == '\t';
        any |= static_cast<signed char>(p[i]);
    }
    c.bAscii = any >= 0;
    return c;
}
} // namespace

void fnUtf8ToStringArray(const QByteArray& text, QStringList& lines) {
    lines.clear();
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    const stTextCounts counts = fnCountText(begin, text.size());
    const qsizetype count = counts.nLines;
    const qsizetype tabs = counts.nTabs;
    const bool ascii = counts.bAscii;
    QString all;
    if (!ascii) {
        all = QString::fromUtf8(text);
        all.replace(QLatin1Char('\t'), QLatin1String("    "));
    }
    // Every character (tabs four wide) and a terminator in place of each line break, one more
    // for a last line without one.
    const qsizetype room = ascii ? text.size() + 3 * tabs + 1 : all.size() + 1;
    QString block(room, Qt::Uninitialized);
    QString::DataPointer& shared = block.data_ptr();
    char16_t* const base = shared.data();
    char16_t* d = base;
    lines.reserve(count + 1);
    auto addLine = [&](char16_t* start) {
        const qsizetype n = d - start;
        *d++ = u'\0';
        if (n == 0)
            return;
        shared.ref();
        lines.append(QString(QString::DataPointer(shared.d_ptr(), start, n)));
    };
    if (ascii) {
        for (const char* p = begin; p < end;) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            const char* e = nl ? nl : end;
            char16_t* const start = d;
            if (tabs > 0 && std::memchr(p, '\t', static_cast<size_t>(e - p))) {
                for (const char* q = p; q < e; ++q) {
                    if (*q == '\t') {
                        for (int k = 0; k < 4; ++k)
                            *d++ = u' ';
                    } else {
                        *d++ = static_cast<char16_t>(*q);
                    }
                }
            } else {
                const qsizetype n = e - p;
                for (qsizetype i = 0; i < n; ++i)
                    d[i] = static_cast<char16_t>(static_cast<unsigned char>(p[i]));
                d += n;
            }
            addLine(start);
            if (!nl)
                break;
            p = nl + 1;
        }
        return;
    }
    {
        char16_t* start = d;
        for (const QChar c : std::as_const(all)) {
            if (c == QLatin1Char('\n')) {
                addLine(start);
                start = d;
            } else {
                *d++ = c.unicode();
            }
        }
        addLine(start);
    }
}

QString fnGetBaseType(const QString& typeText) {
    if (!typeText.contains(QLatin1Char('[')))
        return typeText;
    const int at = typeText.indexOf(QLatin1String(" OF "));
    if (typeText.startsWith(QLatin1String("ARRAY")) && at >= 0)
        return typeText.mid(at + 4).trimmed();
    return QString();
}

int fnGetBracketNumber(const QString& text) {
    const int open = text.indexOf(QLatin1Char('['));
    const int close = open >= 0 ? text.indexOf(QLatin1Char(']'), open + 1) : -1;
    if (open < 0 || close < 0)
        return 0;
    bool ok = false;
    const int n = text.mid(open + 1, close - open - 1).trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

bool fnIsAllDigits(const char* text, int n) {
    if (!text)
        return false;
    for (int i = 0; i < n; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

bool fnIsNumeric(const QString& text, bool bAllowPoint) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i == 0 && c == QLatin1Char('-'))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (bAllowPoint && c == QLatin1Char('.'))
            continue;
        return false;
    }
    return true;
}

double fnCStrToDouble(const char* text, char** pEnd) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text, pEnd, cLocale);
}

QString fnIntToString(int value) {
    return QString::number(value);
}

QString fnMakeNumberedName(const QString& prefix, int value) {
    return prefix + QString::number(value);
}

QString fnLocalTimeStampText() {
    // The C library reads the zone on the first conversion of the process (a QDateTime in local
    // time asks for it again each time).
    // A project's load stamps every POU it makes within the same second: the text made for the
    // first stamp of a second is shared by the rest of that second.
    const std::time_t now = std::time(nullptr);
    thread_local std::time_t lastTime = -1;
    thread_local QString lastText;
    if (now == lastTime)
        return lastText;
    std::tm t{};
    if (!localtime_r(&now, &t))
        return QString();
    char text[80];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    lastText = QString::fromLatin1(text);
    lastTime = now;
    return lastText;
}

QString fnIntTo2Digits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

void fnUpperCase16(QByteArray& text) {
    for (qsizetype i = 0; i < text.size() && i < 16; ++i)
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

int fnGetFirstHexDigit(unsigned int value) {
    while (value >= 16)
        value >>= 4;
    return static_cast<int>(value);
}

namespace {
// Walks the comments of a text; keeps the text outside them in pKept and the texts inside
// them in pInside. False for a closing delimiter without an opening one, an opening one
// without a closing one, or a nested opening delimiter.
bool fnWalkComments(const QString& opening, const QString& closing, const QString& text, QString* pKept,
                    QStringList* pInside) {
    if (opening.isEmpty() || closing.isEmpty())
        return false;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype o = text.indexOf(opening, pos);
        qsizetype c = text.indexOf(closing, pos);
        if (o < 0 && c < 0) {
            if (pKept)
                *pKept += text.mid(pos);
            return true;
        }
        if (o >= 0 && c >= 0 && c >= o && c < o + opening.size())
            c = text.indexOf(closing, o + opening.size()); // "(*)" opens, it does not close
        if (o < 0 || c < 0 || c < o)
            return false;
        const QString inner = text.mid(o + opening.size(), c - o - opening.size());
        if (inner.contains(opening))
            return false;
        if (pKept)
            *pKept += text.mid(pos, o - pos);
        if (pInside)
            pInside->append(inner);
        pos = c + closing.size();
    }
}
} // namespace

bool fnRemoveComments(const QString& opening, const QString& closing, QString& text) {
    if (text.isEmpty())
        return true;
    QString kept;
    if (!fnWalkComments(opening, closing, text, &kept, nullptr))
        return false;
    text = kept;
    return true;
}

bool fnGetComments(const QString& text, QStringList& comments) {
    comments.clear();
    if (text.isEmpty())
        return true;
    QStringList found;
    if (!fnWalkComments(QStringLiteral("(*"), QStringLiteral("*)"), text, nullptr, &found))
        return false;
    comments = found;
    return true;
}

void fnSplitLinesExpandTabs(const QString& text, QStringList& lines, int tabWidth) {
    lines.clear();
    // Whole programs pass through here when a project opens. A line of characters that stay as
    // they are (printable ASCII and printable characters of the basic plane, a "\r" before its
    // end included: the common case, comments in Chinese too) becomes a string straight from the
    // text; any other line is gathered in one reused buffer.
    std::vector<char16_t> line;
    int width = 0;
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    const auto fnKept = [](char16_t c) {
        if (c < 0x7F)
            return c >= 0x20;
        return !QChar::isSurrogate(c) && QChar::isPrint(static_cast<char32_t>(c));
    };
    // Runs of printable ASCII are passed over eight units at a time; the result is the first
    // unit from i on that is not printable ASCII (n when there is none).
    using Units = std::uint16_t __attribute__((vector_size(16)));
    const auto fnPlainRun = [p, n](qsizetype i) {
        for (; i + 8 <= n; i += 8) {
            Units v;
            std::memcpy(&v, p + i, sizeof v);
            const Units outside = (v - std::uint16_t(0x20)) > std::uint16_t(0x7E - 0x20);
            std::uint64_t halves[2];
            std::memcpy(halves, &outside, sizeof halves);
            if (halves[0] | halves[1])
                break;
        }
        while (i < n && p[i] >= 0x20 && p[i] < 0x7F)
            ++i;
        return i;
    };
    for (qsizetype i = 0; i < n;) {
        if (line.empty()) {
            const qsizetype start = i;
            for (i = fnPlainRun(i); i < n && fnKept(p[i]); i = fnPlainRun(i + 1)) {
            }
            const qsizetype end = i;
            if (i < n && p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n')
                ++i;
            if (i == n || p[i] == u'\n') {
                if (i < n || end > start)
                    lines.append(QString(reinterpret_cast<const QChar*>(p + start), end - start));
                ++i;
                continue;
            }
            // Something to expand or drop: the plain start goes to the buffer first.
            i = end;
            line.assign(p + start, p + end);
            width = 0;
            for (qsizetype k = start; k < end; ++k)
                width += p[k] < 0x7F || fnIsHalfWidthChar(p[k]) ? 1 : 2;
        }
        char32_t ch = p[i++];
        if (ch >= 0x20 && ch < 0x7F) {
            line.push_back(static_cast<char16_t>(ch));
            ++width;
            continue;
        }
        if (ch == U'\n') {
            lines.append(
                QString(reinterpret_cast<const QChar*>(line.data()), static_cast<qsizetype>(line.size())));
            line.clear();
            width = 0;
            continue;
        }
        if (ch == U'\t') {
            const int pad = tabWidth <= 0 ? 1 : tabWidth - width % tabWidth;
            line.insert(line.end(), static_cast<size_t>(pad), u' ');
            width += pad;
            continue;
        }
        // A surrogate pair is one character; a lone surrogate stands for the replacement character.
        if (QChar::isHighSurrogate(ch) && i < n && QChar::isLowSurrogate(p[i]))
            ch = QChar::surrogateToUcs4(static_cast<char16_t>(ch), p[i++]);
        else if (QChar::isSurrogate(ch))
            ch = QChar::ReplacementCharacter;
        if (!QChar::isPrint(ch))
            continue;
        if (QChar::requiresSurrogates(ch)) {
            line.push_back(QChar::highSurrogate(ch));
            line.push_back(QChar::lowSurrogate(ch));
        } else {
            line.push_back(static_cast<char16_t>(ch));
        }
        width += fnIsHalfWidthChar(ch) ? 1 : 2;
    }
    if (!line.empty())
        lines.append(
            QString(reinterpret_cast<const QChar*>(line.data()), static_cast<qsizetype>(line.size())));
}

int CSortStringArray::fnSort() {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (qsizetype i = 0; i + 1 < size(); ++i) {
            if (QString::compare((*this)[i], (*this)[i + 1], Qt::CaseInsensitive) > 0) {
                swapItemsAt(i, i + 1);
                swapped = true;
            }
        }
    }
    return static_cast<int>(size()) - 1;
}
