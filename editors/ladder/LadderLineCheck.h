#pragma once

#include <QString>

class CLadder;

// The check of a typed instruction line before the view places it: the line is split into a
// mnemonic and up to four operands, operands 1 and 2 are tested against the variable tables of
// the ladder's POU and device and against the areas the mnemonic allows, variable names and
// constants are replaced by the texts the ladder stores, the symbol index of each of the two
// operands is recorded, and the line is rebuilt with single blanks. Messages go through the UI
// services.
//
// A declared variable counts as a constant only when it is declared in the K area: that is read
// from its declaration before the operand is tested. The flag word's 0x80 bit also marks every
// word variable of the data areas (a word operand where the mnemonic allows K values), so a word
// variable keeps its address and is never replaced by its initial value.
class CInstLineCheck {
public:
    explicit CInstLineCheck(CLadder* pLadder) : m_pLad(pLadder) {}

    void fnSetLine(const QString& line) { m_strLine = line; }
    const QString& fnGetLine() const { return m_strLine; }
    // Mnemonic (0) and operands 1 to 4.
    const QString& fnGetField(int n) const { return m_fields[n]; }

    // Splits the line at blanks (runs count as one); tokens after the fourth operand are dropped.
    void fnSplit();
    // Tests one operand against the allowed-area mask and may rewrite its text; the symbol index
    // (0 for none) goes to index.
    bool fnCheckOperand(QString& field, int& index, int mask);
    // The whole check: splits, tests operands 1 and 2, rebuilds the line. Both operands are
    // tested (and may show their messages) before the line is refused.
    bool fnCheck(int& symIdx1, int& symIdx2);
    // The set value of timers, counters and the clock lies in 0 to 32767.
    bool fnCheckConstRange() const;

private:
    // The symbol-table index of a name, the name added when absent; 0 (with the message shown)
    // when the table is full or missing.
    bool symbolIndex(const QString& name, int& index);

    CLadder* m_pLad;
    QString m_strLine;
    QString m_fields[5];
};

// The typed-line check as the view runs it: the check and the range check on the line; on
// success the line becomes the rebuilt one and the symbol indexes are set.
bool fnCheckTypedLine(CLadder* pLadder, QString& line, int& symIdx1, int& symIdx2);
