// libFuzzer target: the variable CSV file and the variable lines of the clipboard. The first byte
// picks the form (even: the file, odd: the clipboard, read as UTF-8). What a read takes, written
// back by the writer of its form and read again into an empty table, gives the same variables:
// nothing a read accepts is lost or changed on its way out and back in.

#include "editors/variables/core/VarCodec.h"
#include "foundation/fuzz/FuzzSupport.h"

namespace {

using varedit::Var;

// The fields that both forms carry.
struct stCarried {
    QString name, address, type, init, comment;
    int nClass = 0;
    // bSystem is the record's bNotSaved, and only when the caller asks for it.
    bool bAuto = false, bRetain = false, bSystem = false;
    // The defaulted == compares member by member, so two lists match only with the same records in
    // the same order.
    bool operator==(const stCarried&) const = default;
};

// Both runs pass true, so the system flag is compared; with false, every bSystem is false and the
// flag drops out of the comparison.
QList<stCarried> fnCarried(const QList<Var*>& records, bool bSystemCarried) {
    QList<stCarried> out;
    for (const Var* r : records)
        out.append({r->fnGetName(), r->strAddress, r->strType, r->strInitValue, r->strComment, r->nClass,
                    r->bAutoAddr, r->bRetain, bSystemCarried && r->bNotSaved});
    return out;
}

void fnCheckSameVars(const QList<stCarried>& expected, const QList<stCarried>& actual, const char* what) {
    if (expected == actual)
        return;
    // The failure dump lists only the five text fields, one record per line, so a difference in
    // class or flags can show two equal dumps.
    QByteArray a, b;
    for (const stCarried& c : expected)
        a += (c.name + u'|' + c.address + u'|' + c.type + u'|' + c.init + u'|' + c.comment + u'\n').toUtf8();
    for (const stCarried& c : actual)
        b += (c.name + u'|' + c.address + u'|' + c.type + u'|' + c.init + u'|' + c.comment + u'\n').toUtf8();
    fuzz::fnFail(what, a, b);
}

// What the first import refuses is allowed; only what it added must survive an export and a second
// import.
void fnRunFile(const QByteArray& bytes) {
    CVariableTableBase table;
    const varedit::stVarReadResult first = varedit::fnImportCsv(bytes, table, nullptr);
    QList<const Var*> records;
    for (const Var* r : first.added)
        records.append(r);
    const QByteArray written = varedit::fnExportCsv(records);
    // A fresh table, so no name in the written file is present already and none is skipped or
    // renamed as a copy.
    CVariableTableBase back;
    const varedit::stVarReadResult again = varedit::fnImportCsv(written, back, nullptr);
    // The second read must take every line; an incomplete read fails with the written bytes and
    // the reader's message.
    if (!again.fnIsComplete())
        fuzz::fnFail("the export of what an import took does not read back", written,
                     again.fnMessage().toUtf8());
    fnCheckSameVars(fnCarried(first.added, true), fnCarried(again.added, true),
                    "the export of what an import took reads back to other variables");
}

void fnRunClipboard(const QByteArray& bytes) {
    CVariableTableBase table;
    const varedit::stVarReadResult first = varedit::fnPasteLines(QString::fromUtf8(bytes), table, nullptr);
    QString text;
    // Each record's clip line is appended, so the text holds one line per record in the order they
    // were added.
    for (const Var* r : first.added)
        text += varedit::fnMakeClipLine(*r);
    CVariableTableBase back;
    const varedit::stVarReadResult again = varedit::fnPasteLines(text, back, nullptr);
    if (!again.fnIsComplete())
        fuzz::fnFail("the copy of what a paste took does not paste back", text.toUtf8(),
                     again.fnMessage().toUtf8());
    fnCheckSameVars(fnCarried(first.added, true), fnCarried(again.added, true),
                    "the copy of what a paste took pastes back to other variables");
}

void fnRunOne(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return;
    // The first byte only picks the form and is cut off: the input 0x01 'A' pastes the
    // one-character text "A".
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    if (data[0] & 1)
        fnRunClipboard(bytes);
    else
        fnRunFile(bytes);
}

void fnWriteSeeds() {
    CVariableTableBase table;
    const auto add = [&](const char* name, const char* type, const char* address, const char* init,
                         const QString& comment, bool bRetain) {
        // The fourth argument is true exactly when the address string is empty, so an empty
        // address gives an automatic record.
        return table.fnAddVar(false, QString::fromLatin1(name), CVarType::VT_VAR, *address == 0,
                              QString::fromLatin1(address), comment, bRetain, QString::fromLatin1(type),
                              QStringLiteral("INT"), QString::fromLatin1(init), nullptr, 0, false, 0.0);
    };
    // The seeds cover an automatic retained record, a bit address, an array with commas in its
    // initial value, and comments holding a comma with CJK text, a line break, and quotes with CR
    // LF.
    QList<const Var*> records{
        add("Speed", "INT", "", "100", QStringLiteral("rpm"), true),
        add("Lamp", "BOOL", "MV1.0", "0", QStringLiteral("端子, 左"), false),
        add("Arr", "ARRAY [3] OF INT", "DV20", "1,2,3", QStringLiteral("two\nlines"), false),
        add("Quote", "INT", "", "5", QStringLiteral("say \"hi\"\r\nand go"), false),
    };
    const QByteArray file = varedit::fnExportCsv(records);
    // The leading zero byte is even, so this seed runs as a file.
    fuzz::fnWriteSeed(QStringLiteral("export.csv"), '\0' + file);
    // A file of old: the comment is the rest of the line, quotes and all.
    fuzz::fnWriteSeed(QStringLiteral("old.csv"),
                      QByteArray("\0", 1) + varedit::kCsvHeader +
                          "\r\nVAR,N/A,A,AUTO,INT,\"1\",\"open\r\nVAR_INPUT,RETAIN,B,dh4,INT,\"0\"\r\n");
    QString clip;
    for (const Var* r : records)
        clip += varedit::fnMakeClipLine(*r);
    // The leading 1 byte is odd, so this seed runs as clipboard text.
    fuzz::fnWriteSeed(QStringLiteral("clipboard"), '\1' + clip.toUtf8());
    // Old-form clipboard lines: a comment that opens a quote it never closes, and a comment that
    // holds a caret.
    fuzz::fnWriteSeed(QStringLiteral("clipboard-old"),
                      "\1USER^VAR^N/A^A^AUTO^INT^1^\"open\nUSER^VAR^RETAIN^B^"
                      "AUTO^INT^2^a^b\n");
}

} // namespace

MOVIK_FUZZ_TARGET(fnWriteSeeds, fnRunOne)
