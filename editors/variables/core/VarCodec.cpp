#include "editors/variables/core/VarCodec.h"

#include "editors/variables/core/VarChecks.h"
#include "foundation/CsvReader.h"
#include "foundation/ReadFile.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <deque>

namespace varedit {

namespace {

const QString kAuto = QStringLiteral("AUTO");
// A variable line whose quoted field runs over more characters than this is read as a line of
// old: eight fields within their limit fit in it.
constexpr qsizetype kMaxClipRecordChars = 16 * 1024;

QString fnTooManyText() {
    return fnUiString(63414, "There are more than %1 variables: none of them was taken.")
        .arg(kMaxReadVariables);
}

bool fnIsParamClass(int nClass) {
    return nClass == CVarType::VT_VAR_INPUT || nClass == CVarType::VT_VAR_OUTPUT ||
           nClass == CVarType::VT_VAR_IN_OUT;
}

// The checks, then the record. False (with the error) when the checker refuses it.
bool fnAddChecked(stReadVar& v, bool bApiBool, CVariableTableBase& table, const CVarChecker* pChecker,
                  stVarReadResult& result, int nLine) {
    if (pChecker) {
        QString error = pChecker->fnCheckRecord(v.strName, v.strAddress, v.strType, v.strInit);
        if (error.isEmpty())
            error = fnCheckComment(v.strComment);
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

// A field as RFC 4180 writes it: between double quotes, each quote doubled, when it holds the
// separator, a quote or a line break (or always, when asked); else as it stands.
QString fnQuoteField(const QString& field, QChar sep, bool bAlways = false) {
    const bool bNeeds =
        field.contains(sep) || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
    if (!bAlways && !bNeeds)
        return field;
    QString q = field;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// How a record read in the quoted form ended: all fields read, the text ended inside a quoted
// field (the next line belongs to it), or the record is not in that form.
enum class ERecord { Done, More, Bad };

// The nFields fields of a record in the quoted form (RFC 4180 with the separator sep): a field
// that begins with a double quote runs to the closing quote ("" stands for one quote) and may
// hold separators and line breaks; any other field runs to the next separator, the last one to
// the end of the record. A record whose last-but-one field is quoted and ends the record has an
// empty last field (the variable files of old write no comma after an initial value).
ERecord fnSplitQuoted(const QString& rec, QChar sep, int nFields, QStringList& fields) {
    fields.clear();
    qsizetype pos = 0;
    const auto hasBreak = [](const QString& f) { return f.contains(u'\n') || f.contains(u'\r'); };
    for (int i = 0; i < nFields; ++i) {
        const bool bLast = i == nFields - 1;
        QString f;
        if (pos < rec.size() && rec.at(pos) == u'"') {
            qsizetype at = pos + 1;
            for (;; ++at) {
                if (at >= rec.size())
                    return ERecord::More;
                if (rec.at(at) != u'"') {
                    f += rec.at(at);
                } else if (at + 1 < rec.size() && rec.at(at + 1) == u'"') {
                    f += u'"';
                    ++at;
                } else {
                    break;
                }
            }
            pos = at + 1; // behind the closing quote
            fields << f;
            if (pos == rec.size()) {
                if (i == nFields - 2)
                    fields << QString();
                return fields.size() == nFields ? ERecord::Done : ERecord::Bad;
            }
            if (bLast || rec.at(pos) != sep)
                return ERecord::Bad;
            ++pos;
            continue;
        }
        if (bLast) {
            f = rec.mid(pos);
        } else {
            const qsizetype at = rec.indexOf(sep, pos);
            if (at < 0)
                return ERecord::Bad;
            f = rec.mid(pos, at - pos);
            pos = at + 1;
        }
        if (hasBreak(f))
            return ERecord::Bad;
        fields << f;
    }
    return ERecord::Done;
}

// The variable of the seven CSV fields (class, attribute, name, address, type, initial value,
// comment); an error text when a field is too long.
QString fnCsvFieldsToVar(const QStringList& f, stReadVar& v) {
    v.nClass = fnGetVarTypeByName(f[0]);
    const QString attr = f[1].trimmed().toUpper();
    v.bRetain = attr.contains(QLatin1String("RETAIN"));
    v.bSystem = attr.contains(QLatin1String("SYSFLAG"));
    v.strName = f[2];
    const QString addr = f[3].trimmed().toUpper();
    v.bAuto = addr == kAuto;
    v.strAddress = v.bAuto ? QString() : addr;
    // Class names are case-sensitive: the type keeps its case.
    v.strType = f[4].trimmed();
    v.strInit = f[5];
    v.strComment = f[6];
    for (const QString* s :
         std::initializer_list<const QString*>{&f.at(0), &v.strName, &v.strType, &v.strInit, &v.strComment})
        if (s->size() > CCsvReader::kMaxFieldLength)
            return fnUiString(62750, "a field is longer than %1 characters").arg(CCsvReader::kMaxFieldLength);
    return QString();
}

// One line as the files of old are read: the initial value is quoted or runs to the next comma,
// and the comment is the rest of the line; an error text when the line is malformed.
QString fnParseCsvLine(const QString& line, stReadVar& v) {
    qsizetype pos = 0;
    QStringList f(7);
    if (!fnCut(line, pos, u',', f[0]) || !fnCut(line, pos, u',', f[1]) || !fnCut(line, pos, u',', f[2]) ||
        !fnCut(line, pos, u',', f[3]) || !fnCut(line, pos, u',', f[4]))
        return fnUiString(62751, "a column is missing");
    if (line.mid(pos).startsWith(u'"')) {
        const qsizetype close = line.indexOf(u'"', pos + 1);
        if (close < 0)
            return fnUiString(62752, "the initial value has no closing quote");
        f[5] = line.mid(pos + 1, close - pos - 1);
        f[6] = line.mid(close + 2);
    } else {
        if (!fnCut(line, pos, u',', f[5]))
            return fnUiString(62751, "a column is missing");
        f[6] = line.mid(pos);
    }
    return fnCsvFieldsToVar(f, v);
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
    QStringList fields{r.bNotSaved ? QStringLiteral("SYSTEM") : QStringLiteral("USER"),
                       fnGetVarTypeName(r.nClass),
                       attr,
                       r.fnGetName(),
                       address,
                       type,
                       r.strInitValue,
                       r.strComment};
    // A field with a caret, a quote or a line break is quoted, so that it stays one field of one
    // line.
    for (QString& f : fields)
        f = fnQuoteField(f, u'^');
    return fields.join(u'^') + QLatin1Char('\n');
}

namespace {

// The eight fields of a variable line as lines of old are read: fields 1 to 7 end at the next
// caret, field 8 is the rest of the line. False for a line with fewer than seven carets.
bool fnCutClipLine(const QString& line, QStringList& f) {
    if (line.count(u'^') < 7)
        return false;
    f = QStringList(8);
    qsizetype pos = 0;
    for (int i = 0; i < 7; ++i)
        fnCut(line, pos, u'^', f[i]);
    f[7] = line.mid(pos);
    return true;
}

// The physical lines of a text, each with the line break that ended it ("\n" or "\r\n"; empty
// for a last line without one).
struct stTextLine {
    QString strText;
    QString strBreak;
};
QList<stTextLine> fnSplitTextLines(const QString& text) {
    QList<stTextLine> out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype at = text.indexOf(u'\n', pos);
        stTextLine l;
        l.strText = text.mid(pos, at < 0 ? -1 : at - pos);
        if (at >= 0) {
            l.strBreak = QStringLiteral("\n");
            if (l.strText.endsWith(u'\r')) {
                l.strText.chop(1);
                l.strBreak = QStringLiteral("\r\n");
            }
        }
        out.append(l);
        pos = at < 0 ? text.size() : at + 1;
    }
    return out;
}

} // namespace

stVarReadResult fnPasteLines(const QString& text, CVariableTableBase& table, const CVarChecker* pChecker) {
    stVarReadResult result;
    // All lines are read before any variable is added: too many add nothing.
    struct stPasted {
        int nLine;
        stReadVar var;
        QString strName;
    };
    std::vector<stPasted> pasted;
    const QList<stTextLine> lines = fnSplitTextLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i].strText;
        if (line.isEmpty())
            continue;
        // A quoted field may run over the next lines (a comment with line breaks); a line that is
        // not in the quoted form is read as lines of old are.
        QStringList f;
        QString rec = line;
        int nLast = i;
        ERecord form = fnSplitQuoted(rec, u'^', 8, f);
        while (form == ERecord::More && nLast + 1 < lines.size() && rec.size() <= kMaxClipRecordChars) {
            rec += lines[nLast].strBreak + lines[nLast + 1].strText;
            ++nLast;
            form = fnSplitQuoted(rec, u'^', 8, f);
        }
        if (form != ERecord::Done) {
            nLast = i;
            if (!fnCutClipLine(line, f)) {
                result.nStopLine = i + 1;
                result.strError = fnUiString(62757, "not a variable line");
                break;
            }
        }
        if (static_cast<qsizetype>(pasted.size()) >= kMaxReadVariables) {
            result.nStopLine = 0;
            result.strError = fnTooManyText();
            return result;
        }
        stReadVar v;
        v.bSystem = f[0] == QLatin1String("SYSTEM");
        v.nClass = fnGetVarTypeByName(f[1]);
        v.bRetain = f[2].trimmed().toUpper().contains(QLatin1String("RETAIN"));
        const QString addr = f[4].trimmed().toUpper();
        v.bAuto = addr == kAuto;
        v.strAddress = v.bAuto ? QString() : addr;
        v.strType = f[5].trimmed();
        v.strInit = f[6];
        v.strComment = f[7];
        pasted.push_back({i + 1, std::move(v), f[3]});
        i = nLast;
    }
    const int nStopLine = result.nStopLine;
    const QString strError = result.strError;
    result.nStopLine = 0;
    result.strError.clear();
    for (stPasted& p : pasted) {
        // Pasting into the table it came from gives Speed_CopyOf_1, Speed_CopyOf_2, ...
        p.var.strName = table.fnMakeCopyName(p.strName, nullptr);
        const bool bApiBool = fnIsParamClass(p.var.nClass) && p.var.strType.contains(QLatin1String("BOOL"));
        if (!fnAddChecked(p.var, bApiBool, table, pChecker, result, p.nLine))
            return result;
    }
    result.nStopLine = nStopLine;
    result.strError = strError;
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
        const QStringList fields{fnQuoteField(fnGetVarTypeName(r->nClass), u','),
                                 fnQuoteField(fnCsvAttributeText(*r), u','),
                                 fnQuoteField(r->fnGetName(), u','),
                                 fnQuoteField(r->bAutoAddr ? kAuto : r->strAddress, u','),
                                 fnQuoteField(r->strType, u','),
                                 fnQuoteField(r->strInitValue, u',', true),
                                 fnQuoteField(r->strComment, u',')};
        text += fields.join(u',') + QStringLiteral("\r\n");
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
// Each piece read is told to fnPiece (bytes read so far), which may cancel; a read beyond
// kMaxCsvFileBytes ends the source as well, whatever the device claims its size is.
class CCsvLineSource {
public:
    CCsvLineSource(QIODevice& in, std::function<bool(qint64)> fnPiece)
        : m_in(in), m_fnPiece(std::move(fnPiece)) {}
    // False at the end of the data, on a read error (fnError then says why), when cancelled or
    // beyond the size limit. brk is the line break that ended the line (empty at the end).
    bool fnNext(QByteArray& line, QByteArray& brk, bool& bTooLong) {
        bTooLong = false;
        line.clear();
        brk.clear();
        bool bAny = false; // bytes of a last line that has no end
        for (;;) {
            if (m_pos >= m_buffer.size() && !fnFill())
                return bAny && !m_bStopped;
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
                const char c = m_buffer.at(at);
                brk.append(c);
                ++m_pos;
                // A CR takes the LF that follows it, also across a piece's end.
                if (c == '\r' && (m_pos < m_buffer.size() || fnFill()) && m_buffer.at(m_pos) == '\n') {
                    brk.append('\n');
                    ++m_pos;
                }
                return !m_bStopped;
            }
        }
    }
    qint64 fnDone() const { return m_nDone; }
    const QString& fnError() const { return m_strError; }
    bool fnIsCancelled() const { return m_bCancelled; }
    bool fnIsTooLarge() const { return m_bTooLarge; }

private:
    bool fnFill() {
        if (m_bStopped)
            return false;
        m_buffer = m_in.read(kCsvChunkBytes);
        m_pos = 0;
        if (m_buffer.isEmpty()) {
            if (const auto* pFile = qobject_cast<QFileDevice*>(&m_in);
                pFile && pFile->error() != QFileDevice::NoError)
                m_strError = pFile->errorString();
            return false;
        }
        m_nDone += m_buffer.size();
        if (m_nDone > kMaxCsvFileBytes)
            m_bTooLarge = true;
        else if (m_fnPiece && !m_fnPiece(m_nDone))
            m_bCancelled = true;
        if (m_bTooLarge || m_bCancelled) {
            m_bStopped = true;
            m_buffer.clear();
            return false;
        }
        return true;
    }
    QIODevice& m_in;
    std::function<bool(qint64)> m_fnPiece;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_nDone = 0;
    bool m_bStopped = false;
    bool m_bCancelled = false;
    bool m_bTooLarge = false;
    QString m_strError;
};

// One physical line of the file, decoded.
struct stCsvLine {
    int nLine = 0;
    QString strText;
    QString strBreak;
    bool bTooLong = false;
};

stVarCsvRows fnReadCsvRowsFrom(QIODevice& in, qint64 total,
                               const std::function<bool(qint64, qint64)>& fnProgress) {
    stVarCsvRows out;
    CCsvLineSource source(in, [&](qint64 done) { return !fnProgress || fnProgress(done, total); });
    int nLine = 0;
    QString strStop; // bytes that are no text: nothing is kept
    // Lines read ahead for a quoted field and given back when the record is read as of old.
    std::deque<stCsvLine> pending;
    const auto next = [&](stCsvLine& l) {
        if (!pending.empty()) {
            l = std::move(pending.front());
            pending.pop_front();
            return true;
        }
        QByteArray raw, brk;
        if (!source.fnNext(raw, brk, l.bTooLong))
            return false;
        l.nLine = ++nLine;
        if (raw.contains('\0')) {
            strStop = fnUiString(62748, "The file holds a NUL character: it is not a variable file.");
            return false;
        }
        if (nLine == 1 && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        QStringDecoder fromUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        l.strText = fromUtf8.decode(raw);
        l.strBreak = QString::fromLatin1(brk);
        if (fromUtf8.hasError()) {
            strStop = fnUiString(62749, "The file is not UTF-8 text.");
            return false;
        }
        return true;
    };
    auto fail = [&out](int line, const QString& why) {
        // A malformed row keeps the rows before it.
        out.nStopLine = line;
        out.strError = why;
    };
    stCsvLine first;
    while (next(first)) {
        // The first line is the header, whatever it holds.
        if (first.nLine == 1 || (!first.bTooLong && first.strText.trimmed().isEmpty()))
            continue;
        if (first.bTooLong) {
            fail(first.nLine,
                 fnUiString(62750, "a field is longer than %1 characters").arg(CCsvReader::kMaxFieldLength));
            break;
        }
        // A quoted field may hold line breaks and run over the next lines; a record not in the
        // quoted form is read as the files of old are, from its first line alone.
        QString rec = first.strText;
        std::vector<stCsvLine> taken;
        QStringList fields;
        ERecord form = fnSplitQuoted(rec, u',', 7, fields);
        stCsvLine more;
        while (form == ERecord::More && rec.size() <= kMaxCsvLineBytes && next(more)) {
            if (more.bTooLong) {
                taken.push_back(std::move(more));
                break;
            }
            rec += (taken.empty() ? first.strBreak : taken.back().strBreak) + more.strText;
            taken.push_back(std::move(more));
            form = fnSplitQuoted(rec, u',', 7, fields);
        }
        if (!strStop.isEmpty())
            break;
        stVarCsvRow row;
        row.nLine = first.nLine;
        QString error;
        if (form == ERecord::Done) {
            error = fnCsvFieldsToVar(fields, row.var);
        } else {
            for (auto it = taken.rbegin(); it != taken.rend(); ++it)
                pending.push_front(std::move(*it));
            error = fnParseCsvLine(first.strText, row.var);
        }
        if (!error.isEmpty()) {
            fail(first.nLine, error);
            break;
        }
        if (static_cast<qsizetype>(out.rows.size()) >= kMaxReadVariables) {
            strStop = fnTooManyText();
            break;
        }
        out.rows.push_back(std::move(row));
    }
    if (!strStop.isEmpty()) {
        // Bytes that are no text add nothing at all.
        out = stVarCsvRows{};
        out.strError = strStop;
        return out;
    }
    if (source.fnIsCancelled()) {
        out = stVarCsvRows{};
        out.bCancelled = true;
        return out;
    }
    if (source.fnIsTooLarge()) {
        out = stVarCsvRows{};
        out.strError = fnUiString(63410, "The file is larger than %1 MB: it is not a variable file.")
                           .arg(kMaxCsvFileBytes / (1024 * 1024));
        return out;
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
    QFile f;
    if (!fnOpenRegularFile(f, path, &out.strError))
        return out;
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
