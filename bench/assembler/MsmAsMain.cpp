// msm_as: the assembler as a command of its own, for timing it as a whole process beside GNU as.
//   msm_as [-d <database folder>] <input.msm> [-o <output>]
// Assembles the MSM lines of the input against the model's instruction databases (by default
// the K-T model's) and writes the code words ending in their FCS, little-endian. The messages of the
// assembly go to standard error; the exit code is 0 on success, 1 on an assembly error, 2 on a
// usage or file error.
#include "assembler/ZqMP.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

class CNoSymbols : public IZqMPSymbols {
public:
    int fnLookupSymbol(const QString&, IZqMPPou*) override { return -1; }
    int fnGetDVBase() override { return 0; }
    QList<stZqMPVar> fnZqmpGlobalVars() const override { return {}; }
};

class CFilePou : public IZqMPPou {
public:
    QString fnZqmpName() const override { return m_strName; }
    int fnZqmpKind() const override { return 1; }
    int fnZqmpLanguage() const override { return kLangTextual; }
    QStringList fnZqmpLines() const override { return m_lines; }
    QList<stZqMPVar> fnZqmpLocalVars() const override { return {}; }
    IZqMPSymbols* fnZqmpSymbols() const override { return m_pSymbols; }

    QString m_strName;
    QStringList m_lines;
    IZqMPSymbols* m_pSymbols = nullptr;
};

class CStderrOutput : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool bSuperUserOnly) override {
        if (!bSuperUserOnly)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
};

int fnUsage() {
    std::fprintf(stderr, "usage: msm_as [-d <database folder>] <input.msm> [-o <output>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QString db = QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T");
    QString input, output = QStringLiteral("a.out");
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-d") && i + 1 < argc)
            db = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            output = QString::fromLocal8Bit(argv[++i]);
        else if (argv[i][0] == '-' || !input.isEmpty())
            return fnUsage();
        else
            input = QString::fromLocal8Bit(argv[i]);
    }
    if (input.isEmpty())
        return fnUsage();

    QFile in(input);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "msm_as: %s: %s\n", argv[0], in.errorString().toLocal8Bit().constData());
        return 2;
    }
    CFilePou pou;
    CNoSymbols symbols;
    pou.m_strName = input;
    pou.m_pSymbols = &symbols;
    pou.m_lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    if (!pou.m_lines.isEmpty() && pou.m_lines.back().isEmpty())
        pou.m_lines.removeLast();

    CStderrOutput out;
    fnSetZqMPOutput(&out);
    CZqMP assembler;
    if (!assembler.fnLoadDB(db)) {
        std::fprintf(stderr, "msm_as: the instruction databases in %s do not load\n", db.toLocal8Bit().constData());
        return 2;
    }
    if (!assembler.fnCompile(&pou))
        return 1;

    // The code words, the two FCS words last among them.
    const int words = assembler.fnGetCodeLength();
    const std::uint16_t* code = assembler.fnGetCodeBuffer();
    QByteArray bytes;
    bytes.reserve(2 * words);
    for (int i = 0; i < words; ++i) {
        bytes.append(static_cast<char>(code[i] & 0xFF));
        bytes.append(static_cast<char>(code[i] >> 8));
    }
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "msm_as: %s: %s\n", output.toLocal8Bit().constData(),
                     file.errorString().toLocal8Bit().constData());
        return 2;
    }
    return 0;
}
