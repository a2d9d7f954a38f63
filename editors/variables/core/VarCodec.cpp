#include "editors/variables/core/VarCodec.h"

#include "editors/variables/core/VarChecks.h"
#include "foundation/CsvReader.h"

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

// One variable as read from a line, before it is added.
struct stReadVar {
    bool bSystem = false;
    int nClass = CVarType::VT_NONE;
    bool bRetain = false;
    QString strName;
    bool bAuto = false;
    QString strAddress;
    QString strType;
    QString strInit;
    QString strComment;
};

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
        return QStringLiteral("a column is missing");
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
            return QStringLiteral("the initial value has no closing quote");
        v.strInit = line.mid(pos + 1, close - pos - 1);
        v.strComment = line.mid(close + 2);
    } else {
        if (!fnCut(line, pos, u',', v.strInit))
            return QStringLiteral("a column is missing");
        v.strComment = line.mid(pos);
    }
    for (const QString* f : {&cls, &v.strName, &v.strType, &v.strInit, &v.strComment})
        if (f->size() > CCsvReader::kMaxFieldLength)
            return QStringLiteral("a field is longer than %1 characters").arg(CCsvReader::kMaxFieldLength);
    return QString();
}

// The lines of a text; CR LF, LF and a lone CR all end a line.
QStringList fnSplitLines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QString stVarReadResult::fnMessage() const {
    if (fnIsComplete())
        return QString();
    return nStopLine > 0 ? QStringLiteral("Line %1: %2").arg(nStopLine).arg(strError) : strError;
}

// --- clipboard ---------------------------------------------------------------------------------

QString fnMakeClipLine(const Var& r) {
    const QString attr = r.bRetain ? QStringLiteral("RETAIN") : QStringLiteral("N/A");
    QString type = r.strType;
    if (fnIsParamClass(r.nClass) && r.bApiBool)
        type.replace(QLatin1String("INT"), QLatin1String("BOOL"));
    const QString address = r.bAutoAddr ? kAuto : r.strAddress;
    return QStringList{r.bNotSaved ? QStringLiteral("SYSTEM") : QStringLiteral("USER"), fnGetVarTypeName(r.nClass),
                       attr, r.fnGetName(), address, type, r.strInitValue, r.strComment}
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
            result.strError = QStringLiteral("not a variable line");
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

stVarReadResult fnImportCsv(const QByteArray& bytes, CVariableTableBase& table, const CVarChecker* pChecker) {
    stVarReadResult result;
    if (bytes.contains('\0')) {
        result.strError = QStringLiteral("The file holds a NUL character: it is not a variable file.");
        return result;
    }
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const QString text = fromUtf8.decode(bytes);
    if (fromUtf8.hasError()) {
        result.strError = QStringLiteral("The file is not UTF-8 text.");
        return result;
    }
    const QStringList lines = fnSplitLines(text);
    // The first line is the header, whatever it holds.
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        stReadVar v;
        const QString error = fnParseCsvLine(line, v);
        if (!error.isEmpty()) {
            result.nStopLine = i + 1;
            result.strError = error;
            break;
        }
        if (const Var* existing = table.fnFindVar(v.strName)) {
            if (v.bSystem) {
                ++result.nSkipped;
                continue;
            }
            // The same variable: an automatic one matches whatever address its last build gave it;
            // a changed comment makes it another one.
            const bool bSameAddress = existing->bAutoAddr ? v.bAuto : (!v.bAuto && existing->strAddress == v.strAddress);
            if (existing->strType == v.strType && bSameAddress && existing->bRetain == v.bRetain &&
                existing->strComment == v.strComment) {
                ++result.nSkipped;
                continue;
            }
            v.strName = table.fnMakeCopyName(QStringLiteral("Copy_") + v.strName, nullptr);
        }
        if (!fnAddChecked(v, false, table, pChecker, result, i + 1))
            break;
    }
    return result;
}

stVarReadResult fnImportCsvFile(const QString& path, CVariableTableBase& table, const CVarChecker* pChecker) {
    stVarReadResult result;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        result.strError = QStringLiteral("Cannot open %1: %2").arg(path, f.errorString());
        return result;
    }
    if (f.size() > kMaxCsvFileBytes) {
        result.strError = QStringLiteral("%1 is larger than %2 MB: it is not a variable file.")
                              .arg(path)
                              .arg(kMaxCsvFileBytes / (1024 * 1024));
        return result;
    }
    const QByteArray bytes = f.read(kMaxCsvFileBytes + 1);
    if (f.error() != QFileDevice::NoError || bytes.size() > kMaxCsvFileBytes) {
        result.strError = QStringLiteral("Cannot read %1: %2").arg(path, f.errorString());
        return result;
    }
    return fnImportCsv(bytes, table, pChecker);
}

} // namespace varedit
