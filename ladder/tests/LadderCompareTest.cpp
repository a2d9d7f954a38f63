/*
 * Checks the comparison instruction tables for each of the kCompareOperatorCount operator numbers.
 * It checks the operator's text, the names of its LD, AND and OR instruction forms, the way back
 * from each form to its operator and to its LD form, and which operators count as arithmetic. It
 * then checks that ids and forms outside the tables give -1 or an empty text.
 */
#include "assembler/InstSetTable.h"
#include "ladder/LadderCompare.h"

#include <gtest/gtest.h>

namespace {

// Gives an empty name for an id with no table entry, so a missing instruction fails the name
// comparison instead of being dereferenced.
const char* nameOf(int id) {
    const stInstEntry* e = fnGetInstEntry(id);
    return e ? e->name : "";
}

// Every operator number names the instruction of its operator in each form, and every form's
// instruction gives the operator number back.
TEST(LadderCompare, EveryOperatorMapsToItsInstructions) {
    const char* const texts[kCompareOperatorCount] = {
        "=",  ">",  "<",  "<>", "<=",  ">=",  "&",   "|",  "^",
        "D^", "D=", "D>", "D<", "D<>", "D<=", "D>=", "D&", "D|"};
    for (int op = 0; op < kCompareOperatorCount; ++op) {
        SCOPED_TRACE(op);
        const QString text = QLatin1String(texts[op]);
        EXPECT_EQ(fnGetCompareOperatorText(op), text);
        // For "D<>" this yields the prefix "D" and the bare "<>", so the expected names are
        // "DLD<>", "DAND<>" and "DOR<>"; for "=" they are "LD=", "AND=" and "OR=".
        const bool wide = text.startsWith(u'D');
        const QString bare = wide ? text.mid(1) : text;
        const QString d = wide ? QStringLiteral("D") : QString();
        const int ld = fnGetCompareInstId(op);
        const char* const forms[3] = {"LD", "AND", "OR"};
        for (int form = CMP_FORM_LD; form <= CMP_FORM_OR; ++form) {
            const int id = fnGetCompareFormInstId(ld, form);
            EXPECT_EQ(QLatin1String(nameOf(id)), d + QLatin1String(forms[form]) + bare);
            EXPECT_EQ(fnGetCompareOperator(id), op);
            // Any form of the comparison leads to the same forms.
            EXPECT_EQ(fnGetCompareFormInstId(id, CMP_FORM_LD), ld);
        }
        // Operators 0 to 5 and 10 to 15 are the arithmetic ones in this table; the others (&, |,
        // ^, D^, D&, D|) are not.
        EXPECT_EQ(fnIsArithmeticCompare(ld), op <= 5 || (op >= 10 && op <= 15));
    }
    for (int id : {-1, 0, 68, 123, 527}) {
        EXPECT_EQ(fnGetCompareOperator(id), -1);
        EXPECT_EQ(fnGetCompareFormInstId(id, CMP_FORM_LD), -1);
    }
    EXPECT_EQ(fnGetCompareInstId(18), -1);
    EXPECT_EQ(fnGetCompareOperatorText(-1), QString());
    EXPECT_EQ(fnGetCompareFormInstId(69, 3), -1);
}

} // namespace
