#include "editors/variables/core/VarCodec.h"

#include "editors/variables/core/VarChecks.h"
#include "foundation/CsvReader.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace varedit {

namespace {

const QString kAuto = QStringLiteral("AUTO");

bool fnIsParamClass(int nClass) {
    return nClass == CVarType::VT_VAR_INPUT || nClass == CVarType::VT_VAR_OUTPUT ||
           nClass == CVarType::VT_VAR_IN_OUT;
}

// The checks, then the record. False (with the error) when the checker refuses it.
bool fnAddChecked(stReadVar& v, bool bApiBool, CVariableTableBase& table, const CVarChecker* pChecker,
                  stVarReadResult& result, int nLine) {
    if (pChecker) {
        const QString error = pChecker->fnCheckRecord(v.strName, v.strAddress, v.strType, v.strInit);
        if (!error.isEmpty()) {
            result.nStopLine = nLine;
            result.strError = v.strName + QStringLiteral(": ") + error;
            return false;
        }
    }
    result.added.append(table.fnAddVar(bApiBool, v.strName, v.nClass, v.bAuto, v.strAddress, v.strComment,
                                       v.bRetain, v.strType, QStringLiteral("INT"), v.strInit, nullptr, 0,
                                       v.bSystem, 0.0));
    return true;
}

// The text up to the next separator from pos (pos moves behind it); false when there is none.
bool fnCut(const QString& line, qsizetype& pos, QChar sep, QString& field) {
    const qsizetype at = line.indexOf(sep, pos);
    if (at < 0)
        return false;
    field = line.mid(pos, at - pos);
    pos = at + 1;
    return true;
}

// The fields of one CSV line; an error text when the line is malformed.
QString fnParseCsvLine(const QString& line, stReadVar& v) {
    qsizetype pos = 0;
    QString cls, attr, addr, type;
    if (!fnCut(line, pos, u',', cls) || !fnCut(line, pos, u',', attr) || !fnCut(line, pos, u',', v.strName) ||
        !fnCut(line, pos, u',', addr) || !fnCut(line, pos, u',', type))
        return fnUiString(62751, "a column is missing");
    v.nClass = fnGetVarTypeByName(cls);
    attr = attr.trimmed().toUpper();
    v.bRetain = attr.contains(QLatin1String("RETAIN"));
    v.bSystem = attr.contains(QLatin1String("SYSFLAG"));
    addr = addr.trimmed().toUpper();
    v.bAuto = addr == kAuto;
    v.strAddress = v.bAuto ? QString() : addr;
    // Class names are case-sensitive: the type keeps its case.
    v.strType = type.trimmed();
    if (line.mid(pos).startsWith(u'"')) {
        const qsizetype close = line.indexOf(u'"', pos + 1);
        if (close < 0)
            return fnUiString(62752, "the initial value has no closing quote");
        v.strInit = line.mid(pos + 1, close - pos - 1);
        v.strComment = line.mid(close + 2);
    } else {
        if (!fnCut(line, pos, u',', v.strInit))
            return fnUiString(62751, "a column is missing");
        v.strComment = line.mid(pos);
    }
    for (const QString* f : {&cls, &v.strName, &v.strType, &v.strInit, &v.strComment})
        if (f->size() > CCsvReader::kMaxFieldLength)
            return fnUiString(62750, "a field is longer than %1 characters").arg(CCsvReader::kMaxFieldLength);
    return QString();
}

} // namespace

QString stVarReadResult::fnMessage() const {
    if (fnIsComplete())
        return QString();
    return nStopLine > 0 ? fnUiString(62747, "Line %1: %2").arg(nStopLine).arg(strError) : strError;
}

QString stVarReadResult::fnReport() const {
    if (fnIsComplete())
        return QString();
    if (nStopLine <= 0)
        return strError;
    return fnUiString(60202,
                      "Line %1: %2\n%3 variables before it were taken (%4 already present were skipped); "
                      "line %1 and the lines after it were not.")
        .arg(nStopLine)
        .arg(strError)
        .arg(added.size())
        .arg(nSkipped);
}

// --- clipboard ---------------------------------------------------------------------------------

QString fnMakeClipLine(const Var& r) {
    const QString attr = r.bRetain ? QStringLiteral("RETAIN") : QStringLiteral("N/A");
    QString type = r.strType;
    if (fnIsParamClass(r.nClass) && r.bApiBool)
        type.replace(QLatin1String("INT"), QLatin1String("BOOL"));
    const QString address = r.bAutoAddr ? kAuto : r.strAddress;
    return QStringList{r.bNotSaved ? QStringLiteral("SYSTEM") : QStringLiteral("USER"),
                       fnGetVarTypeName(r.nClass),
                       attr,
                       r.fnGetName(),
                       address,
                       type,
                       r.strInitValue,
                       r.strComment}
               .join(u'^') +
           QLatin1Char('\n');
}

stVarReadResult fnPasteLines(const QString& text, CVariableTableBase& table, const CVarChecker* pChecker) {
    stVarReadResult result;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line.count(u'^') < 7) {
            result.nStopLine = i + 1;
            result.strError = fnUiString(62757, "not a variable line");
            break;
        }
        qsizetype pos = 0;
        QString f[7];
        for (QString& field : f)
            fnCut(line, pos, u'^', field);
        stReadVar v;
        v.bSystem = f[0] == QLatin1String("SYSTEM");
        v.nClass = fnGetVarTypeByName(f[1]);
        v.bRetain = f[2].trimmed().toUpper().contains(QLatin1String("RETAIN"));
        const QString addr = f[4].trimmed().toUpper();
        v.bAuto = addr == kAuto;
        v.strAddress = v.bAuto ? QString() : addr;
        v.strType = f[5].trimmed();
        v.strInit = f[6];
        v.strComment = line.mid(pos);
        // Pasting into the table it came from gives Speed_CopyOf_1, Speed_CopyOf_2, ...
        v.strName = table.fnMakeCopyName(f[3], nullptr);
        const bool bApiBool = fnIsParamClass(v.nClass) && v.strType.contains(QLatin1String("BOOL"));
        if (!fnAddChecked(v, bApiBool, table, pChecker, result, i + 1))
            break;
    }
    return result;
}

// --- CSV file ----------------------------------------------------------------------------------

QString fnCsvAttributeText(const Var& r) {
    QString a;
    if (r.bRetain)
        a += QStringLiteral("RETAIN|");
    if (r.bNotSaved)
        a += QStringLiteral("SysFlag|");
    if (a.endsWith(u'|'))
        a.chop(1);
    return a.isEmpty() ? QStringLiteral("N/A") : a;
}

QByteArray fnExportCsv(const QList<const Var*>& records) {
    QString text = QString::fromLatin1(kCsvHeader) + QStringLiteral("\r\n");
    for (const Var* r : records) {
        text += fnGetVarTypeName(r->nClass) + u',' + fnCsvAttributeText(*r) + u',' + r->fnGetName() + u',' +
                (r->bAutoAddr ? kAuto : r->strAddress) + u',' + r->strType + QStringLiteral(",\"") +
                r->strInitValue + QStringLiteral("\",") + r->strComment + QStringLiteral("\r\n");
    }
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    return toUtf8.encode(text);
}

namespace {

// A line longer than this cannot hold fields within their limit: the read stops there instead of
// holding it.
constexpr qsizetype kMaxCsvLineBytes = 16 * 1024;
// The file is read in pieces of this size; progress is told after each.
constexpr qint64 kCsvChunkBytes = 1024 * 1024;

// Reads lines from a device: CR LF, LF and a lone CR each end a line; the last line needs no end.
class CCsvLineSource {
public:
    explicit CCsvLineSource(QIODevice& in) : m_in(in) {}
    // False at the end of the data or on a read error (fnError then says why).
    bool fnNext(QByteArray& line, bool& bTooLong) {
        bTooLong = false;
        line.clear();
        bool bAny = false; // bytes of a last line that has no end
        for (;;) {
            if (m_pos >= m_buffer.size() && !fnFill())
                return bAny;
            // A CR that ended the last line takes the LF that follows it.
            if (m_bSkipLf) {
                m_bSkipLf = false;
                if (m_buffer.at(m_pos) == '\n') {
                    ++m_pos;
                    continue;
                }
            }
            qsizetype at = m_pos;
            while (at < m_buffer.size() && m_buffer.at(at) != '\n' && m_buffer.at(at) != '\r')
                ++at;
            bAny = bAny || at > m_pos;
            if (!bTooLong && line.size() + (at - m_pos) > kMaxCsvLineBytes) {
                bTooLong = true;
                line.clear();
            } else if (!bTooLong) {
                line.append(m_buffer.constData() + m_pos, at - m_pos);
            }
            m_pos = at;
            if (at < m_buffer.size()) {
                m_bSkipLf = m_buffer.at(at) == '\r';
                ++m_pos;
                return true;
            }
        }
    }
    qint64 fnDone() const { return m_nDone; }
    const QString& fnError() const { return m_strError; }

private:
    bool fnFill() {
        m_buffer = m_in.read(kCsvChunkBytes);
        m_pos = 0;
        if (m_buffer.isEmpty()) {
            if (const auto* pFile = qobject_cast<QFileDevice*>(&m_in);
                pFile && pFile->error() != QFileDevice::NoError)
                m_strError = pFile->errorString();
            return false;
        }
        m_nDone += m_buffer.size();
        return true;
    }
    QIODevice& m_in;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_nDone = 0;
    bool m_bSkipLf = false;
    QString m_strError;
};

stVarCsvRows fnReadCsvRowsFrom(QIODevice& in, qint64 total,
                               const std::function<bool(qint64, qint64)>& fnProgress) {
    stVarCsvRows out;
    CCsvLineSource source(in);
    QByteArray raw;
    bool bTooLong = false;
    int nLine = 0;
    qint64 nReported = 0;
    auto fail = [&out](int line, const QString& why) {
        // Bytes that are no text add nothing at all; a malformed row keeps the rows before it.
        out.nStopLine = line;
        out.strError = why;
    };
    while (source.fnNext(raw, bTooLong)) {
        ++nLine;
        if (fnProgress && source.fnDone() != nReported) {
            nReported = source.fnDone();
            if (!fnProgress(nReported, total)) {
                out = stVarCsvRows{};
                out.bCancelled = true;
                return out;
            }
        }
        if (raw.contains('\0')) {
            out = stVarCsvRows{};
            out.strError = fnUiString(62748, "The file holds a NUL character: it is not a variable file.");
            return out;
        }
        if (nLine == 1 && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        QStringDecoder fromUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = fromUtf8.decode(raw);
        if (fromUtf8.hasError()) {
            out = stVarCsvRows{};
            out.strError = fnUiString(62749, "The file is not UTF-8 text.");
            return out;
        }
        // The first line is the header, whatever it holds.
        if (nLine == 1 || (!bTooLong && line.trimmed().isEmpty()))
            continue;
        if (bTooLong) {
            fail(nLine,
                 fnUiString(62750, "a field is longer than %1 characters").arg(CCsvReader::kMaxFieldLength));
            break;
        }
        stVarCsvRow row;
        row.nLine = nLine;
        const QString error = fnParseCsvLine(line, row.var);
        if (!error.isEmpty()) {
            fail(nLine, error);
            break;
        }
        out.rows.push_back(std::move(row));
    }
    if (out.nStopLine == 0 && !source.fnError().isEmpty()) {
        out = stVarCsvRows{};
        out.strError = fnUiString(62753, "Cannot read the file: %1").arg(source.fnError());
        out.bReadFailed = true;
    }
    if (fnProgress && out.nStopLine == 0 && !fnProgress(total, total)) {
        out = stVarCsvRows{};
        out.bCancelled = true;
    }
    return out;
}

} // namespace

stVarCsvRows fnReadCsvRows(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return fnReadCsvRowsFrom(buffer, bytes.size(), {});
}

stVarCsvRows fnReadCsvRowsFile(const QString& path, const std::function<bool(qint64, qint64)>& fnProgress) {
    stVarCsvRows out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.strError = fnUiString(62754, "Cannot open %1: %2").arg(path, f.errorString());
        return out;
    }
    if (f.size() > kMaxCsvFileBytes) {
        out.strError = fnUiString(62755, "%1 is larger than %2 MB: it is not a variable file.")
                           .arg(path)
                           .arg(kMaxCsvFileBytes / (1024 * 1024));
        return out;
    }
    out = fnReadCsvRowsFrom(f, f.size(), fnProgress);
    if (!out.bCancelled && out.nStopLine == 0 && out.bReadFailed)
        out.strError = fnUiString(62756, "Cannot read %1: %2").arg(path, f.errorString());
    return out;
}

stVarReadResult fnAddCsvRows(const stVarCsvRows& rows, CVariableTableBase& table,
                             const CVarChecker* pChecker) {
    stVarReadResult result;
    if (rows.bCancelled)
        return result;
    for (const stVarCsvRow& row : rows.rows) {
        stReadVar v = row.var;
        if (const Var* existing = table.fnFindVar(v.strName)) {
            if (v.bSystem) {
                ++result.nSkipped;
                continue;
            }
            // The same variable: an automatic one matches whatever address its last build gave it;
            // a changed comment makes it another one.
            const bool bSameAddress =
                existing->bAutoAddr ? v.bAuto : (!v.bAuto && existing->strAddress == v.strAddress);
            if (existing->strType == v.strType && bSameAddress && existing->bRetain == v.bRetain &&
                existing->strComment == v.strComment) {
                ++result.nSkipped;
                continue;
            }
            v.strName = table.fnMakeCopyName(QStringLiteral("Copy_") + v.strName, nullptr);
        }
        if (!fnAddChecked(v, false, table, pChecker, result, row.nLine))
            return result;
    }
    result.nStopLine = rows.nStopLine;
    result.strError = rows.strError;
    return result;
}

stVarReadResult fnImportCsv(const QByteArray& bytes, CVariableTableBase& table, const CVarChecker* pChecker) {
    return fnAddCsvRows(fnReadCsvRows(bytes), table, pChecker);
}

stVarReadResult fnImportCsvFile(const QString& path, CVariableTableBase& table, const CVarChecker* pChecker) {
    return fnAddCsvRows(fnReadCsvRowsFile(path, {}), table, pChecker);
}

} // namespace varedit
