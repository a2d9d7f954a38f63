/*
 * Tests the models behind the variable dialogs without any window: the add and edit dialog model,
 * the variable view model, the address picker and the data type selector. Each test runs on
 * VarFixture, whose m_ui records every shown message in m_shown and answers questions from
 * m_answers; with m_bNumbered set, a text read from the language tables is shown as its id in
 * angle brackets. A model is built, fnInit fills its defaults, fields are set, and fnOk returns
 * OK_REFUSED, OK_ADDED or OK_END. The tests then check the messages, the focused field and the
 * variable table.
 */
#include "VarTestSupport.h"

#include "editors/variables/core/AddrPickerModel.h"
#include "editors/variables/core/DataTypeSelModel.h"
#include "editors/variables/core/VarChecks.h"
#include "editors/variables/core/VarEditModel.h"
#include "editors/variables/core/VarViewModel.h"
#include "pou/PouBase.h"

using namespace varedit;
using vartest::VarFixture;

namespace {

// Adds a helper that builds a filled add dialog on the global table, so each case states only the
// fields it varies.
class VarEditModelTest : public VarFixture {
protected:
    // The dialog of the global view in add mode with the fields filled.
    std::unique_ptr<CVarEditModel> fnAddDialog(const QString& name, const QString& address,
                                               const QString& type,
                                               const QString& init = QStringLiteral("0")) {
        auto m = std::make_unique<CVarEditModel>(m_pDev, m_pGlobals, nullptr, true);
        // fnInit runs first because it sets the defaults (type INT, OK caption, class list), and
        // those would overwrite anything set earlier.
        m->fnInit();
        m->strName = name;
        // The address goes through fnOnAddressChanged rather than a plain assignment, because that
        // call may rewrite type, retain and init (DV4.3 gives BOOL). The type is therefore
        // assigned after it, so the case's own type wins.
        m->fnOnAddressChanged(address);
        m->strType = type;
        m->strInit = init;
        return m;
    }
};

// OK shows the first failing test's message, in this order, and stays open on its field.
TEST_F(VarEditModelTest, OkChecksInTheOrderOfItsMessages) {
    // "Used" at DV50 already exists, so the lower-case "used" case below hits the duplicate-name
    // check.
    fnAdd(QStringLiteral("Used"), QStringLiteral("INT"), QStringLiteral("DV50"));
    // far is one index past the DV area, which gives the range error. last is the area's final
    // word, where a DINT does not fit, which gives the overflow error.
    const int lastDv = m_pDev->fnGetAreaLastIndex(DEV_AREA_DV);
    const QString far = QStringLiteral("DV%1").arg(lastDv + 1);
    const QString last = QStringLiteral("DV%1").arg(lastDv);
    const struct {
        QString name, address, type, init;
        msg::stText message; // id 0: a text of the identifier rule
        CVarEditModel::E_FIELD focus;
    } cases[] = {
        // Each case also breaks every later test, so only the order lets the first one speak.
        {"Used", "", "BOOL", "x", msg::kAddressEmpty, CVarEditModel::FIELD_ADDRESS},
        {"Used", "DV1.2.3", "INT", "x", msg::kAddressError, CVarEditModel::FIELD_ADDRESS},
        {"Used", far, "INT", "x", msg::kAddressRange, CVarEditModel::FIELD_ADDRESS},
        {"Used", last, "DINT", "x", msg::kAddressOverflow, CVarEditModel::FIELD_ADDRESS},
        {"Used_", "", "INT", "x", {0, "Last character is not allow"}, CVarEditModel::FIELD_NAME},
        {"p_Ld", "", "INT", "x", msg::kNameIsInstruction, CVarEditModel::FIELD_NAME},
        {"DV7", "", "INT", "x", msg::kNameNotAllowed, CVarEditModel::FIELD_NAME},
        {"used", "", "INT", "x", msg::kNameDuplicated, CVarEditModel::FIELD_NAME},
        {"Fresh", "", "INT", "x", msg::kInitValueError, CVarEditModel::FIELD_INIT},
    };
    for (const auto& c : cases) {
        // The texts as built in, then as the language tables give them by their ids.
        for (const bool bNumbered : {false, true}) {
            // A case with id 0 has no entry in the language tables, so it runs only in the
            // plain-text pass.
            if (bNumbered && !c.message.nId)
                continue;
            SCOPED_TRACE(std::string(c.message.text) + (bNumbered ? " (numbered)" : ""));
            // The messages are cleared and a fresh dialog is built for each pass, so m_shown holds
            // only what this fnOk shows. Numbering is turned off straight after the call.
            m_ui.m_bNumbered = bNumbered;
            m_ui.m_shown.clear();
            auto m = fnAddDialog(c.name, c.address, c.type, c.init);
            m->strType = c.type;
            // Every case must be refused, and the single shown text must be that case's own
            // message. This works only because each case also breaks every later check, so the
            // first failing check is the one reported.
            EXPECT_EQ(m->fnOk(), CVarEditModel::OK_REFUSED);
            m_ui.m_bNumbered = false;
            EXPECT_EQ(m_ui.m_shown, QStringList{bNumbered ? QStringLiteral("<%1>").arg(c.message.nId)
                                                          : QString::fromLatin1(c.message.text)});
            EXPECT_EQ(m->fnFocus(), c.focus);
        }
    }
    // No case added anything: the table still holds only "Used".
    EXPECT_EQ(m_pGlobals->fnGetCount(), 1);
}

// "Other" at DV50 overlaps "Used". Each fnOk asks one question and takes its answer from
// m_answers, so the answers are set again before every call.
TEST_F(VarEditModelTest, AnOverlapAsksAndNoKeepsTheDialogOpen) {
    fnAdd(QStringLiteral("Used"), QStringLiteral("INT"), QStringLiteral("DV50"));
    auto m = fnAddDialog(QStringLiteral("Other"), QStringLiteral("DV50"), QStringLiteral("INT"));
    m_ui.m_answers = {false};
    // Answering no refuses the add and leaves the dialog open, and the question is the only text
    // shown.
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_REFUSED);
    EXPECT_EQ(m_ui.m_shown, QStringList{QString::fromLatin1(msg::kAddressOverlap.text)});
    // The question in the language tables' words.
    m_ui.m_shown.clear();
    m_ui.m_answers = {false};
    m_ui.m_bNumbered = true;
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_REFUSED);
    m_ui.m_bNumbered = false;
    EXPECT_EQ(m_ui.m_shown, QStringList{QStringLiteral("<62603>")});
    // Answering yes to the same question adds the overlapping variable.
    m_ui.m_answers = {true};
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_ADDED);
    EXPECT_NE(m_pGlobals->fnFindVar(QStringLiteral("Other")), nullptr);
}

// A rejected initial value is reported; it used to be stored as "0" without a word.
TEST_F(VarEditModelTest, ARejectedInitialValueIsReportedNotReplaced) {
    // 40000 is refused as an INT initial value. The typed text stays in the field and nothing is
    // added.
    auto m = fnAddDialog(QStringLiteral("Speed"), QString(), QStringLiteral("INT"), QStringLiteral("40000"));
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_REFUSED);
    EXPECT_EQ(m->strInit, QStringLiteral("40000"));
    EXPECT_EQ(m_pGlobals->fnFindVar(QStringLiteral("Speed")), nullptr);
    // A blank initial value is accepted and stored as "0".
    m->strInit = QStringLiteral("  ");
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_ADDED);
    EXPECT_EQ(m_pGlobals->fnFindVar(QStringLiteral("Speed"))->strInitValue, QStringLiteral("0"));
}

// A comment with line breaks is kept as typed; one that no variable file could hold is refused on
// OK with the reason, on the comment field, and nothing is added.
TEST_F(VarEditModelTest, OkRefusesACommentTheFilesCannotHold) {
    auto m = fnAddDialog(QStringLiteral("Speed"), QString(), QStringLiteral("INT"));
    // A control character makes the comment unstorable. The refusal text comes from the language
    // tables and the focus moves to the comment field.
    m->strComment = QStringLiteral("bad") + QChar(0x01);
    m_ui.m_bNumbered = true;
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_REFUSED);
    m_ui.m_bNumbered = false;
    EXPECT_EQ(m_ui.m_shown, QStringList{QStringLiteral("<63413>")});
    EXPECT_EQ(m->fnFocus(), CVarEditModel::FIELD_COMMENT);
    EXPECT_EQ(m_pGlobals->fnFindVar(QStringLiteral("Speed")), nullptr);
    // A 1024-character comment is refused with exactly the text fnCheckComment gives, so the
    // dialog reports that function's verdict word for word.
    m->strComment = QString(1024, u'x');
    m_ui.m_shown.clear();
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_REFUSED);
    EXPECT_EQ(m_ui.m_shown, QStringList{fnCheckComment(m->strComment)});
    // A CR LF pair is not a refused character: the comment is stored unchanged.
    m->strComment = QStringLiteral("pasted\r\nover two lines");
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_ADDED);
    ASSERT_NE(m_pGlobals->fnFindVar(QStringLiteral("Speed")), nullptr);
    EXPECT_EQ(m_pGlobals->fnFindVar(QStringLiteral("Speed"))->strComment,
              QStringLiteral("pasted\r\nover two lines"));
}

TEST_F(VarEditModelTest, AddModeStaysOpenWithEmptyFieldsUntilAutoClose) {
    auto m = fnAddDialog(QStringLiteral("Lamp"), QStringLiteral("MV3.1"), QStringLiteral("BOOL"),
                         QStringLiteral("1"));
    m->strComment = QStringLiteral("c");
    // Definition rows are trimmed, so " On " is stored as "On". Row 2 has a blank name and is
    // dropped even though it has a value, which leaves a single definition.
    m->defTable.fnName(1) = QStringLiteral(" On ");
    m->defTable.fnValue(1) = QStringLiteral("1");
    m->defTable.fnName(2) = QStringLiteral("  ");
    m->defTable.fnValue(2) = QStringLiteral("dropped");
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_ADDED);
    const Var* lamp = m_pGlobals->fnFindVar(QStringLiteral("Lamp"));
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->strAddress, QStringLiteral("MV3.1"));
    EXPECT_FALSE(lamp->bAutoAddr);
    ASSERT_EQ(lamp->defs.fnGetCount(), 1);
    EXPECT_EQ(lamp->defs.fnGetHead()->strFirst, QStringLiteral("On"));
    // After OK_ADDED in add mode the dialog empties name and address, resets init to "0", clears
    // the definition table and puts the focus back on the name, ready for the next variable.
    EXPECT_TRUE(m->strName.isEmpty());
    EXPECT_TRUE(m->strAddress.isEmpty());
    EXPECT_EQ(m->strInit, QStringLiteral("0"));
    EXPECT_EQ(m->fnFocus(), CVarEditModel::FIELD_NAME);
    EXPECT_TRUE(m->defTable.fnRow(1).strFirst.isEmpty());

    m->strName = QStringLiteral("Count");
    m->strType = QStringLiteral("INT");
    // With bAutoClose set, a successful add returns OK_END instead of staying open, and the
    // project is marked as needing a compile.
    m->bAutoClose = true;
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_END);
    EXPECT_TRUE(m_pProject->fnNeedsCompile());
}

TEST_F(VarEditModelTest, AddressFieldDrivesRetainTypeAndInitialValue) {
    auto m = std::make_unique<CVarEditModel>(m_pDev, m_pGlobals, nullptr, true);
    m->fnInit();
    EXPECT_EQ(m->strType, QStringLiteral("INT"));
    EXPECT_EQ(m->strOkCaption, QStringLiteral("新增"));
    EXPECT_EQ(m->classList, QStringList{QStringLiteral("VAR")});
    // A DH address forces retain on, locks the retain box and disables the initial value.
    m->fnOnAddressChanged(QStringLiteral("DH4"));
    EXPECT_TRUE(m->bRetain);
    EXPECT_FALSE(m->bRetainEnabled);
    EXPECT_FALSE(m->bInitEnabled);
    // A bit address switches the type to BOOL. A word address switches it back to INT and clears
    // the forced retain.
    m->fnOnAddressChanged(QStringLiteral("DV4.3"));
    EXPECT_EQ(m->strType, QStringLiteral("BOOL"));
    m->fnOnAddressChanged(QStringLiteral("DV4"));
    EXPECT_EQ(m->strType, QStringLiteral("INT"));
    EXPECT_FALSE(m->bRetain);
    m->fnOnAddressChanged(QStringLiteral("T2"));
    EXPECT_EQ(m->strType, QStringLiteral("INT"));
    // Clearing the address unlocks the retain box again.
    m->fnOnAddressChanged(QString());
    EXPECT_TRUE(m->bRetainEnabled);
    m->fnOnAddressChanged(QStringLiteral("DV%1").arg(m_pDev->fnGetAreaLastIndex(DEV_AREA_DV) + 1));
    // Leaving the field with an out-of-range address returns false, shows the range error once and
    // empties the address.
    EXPECT_FALSE(m->fnOnAddressLeave());
    EXPECT_EQ(m_ui.m_shown, QStringList{QStringLiteral("Address  range is error!")});
    EXPECT_TRUE(m->strAddress.isEmpty());
    // Its own text in the language tables.
    m_ui.m_shown.clear();
    m_ui.m_bNumbered = true;
    m->fnOnAddressChanged(QStringLiteral("DV%1").arg(m_pDev->fnGetAreaLastIndex(DEV_AREA_DV) + 1));
    EXPECT_FALSE(m->fnOnAddressLeave());
    m_ui.m_bNumbered = false;
    EXPECT_EQ(m_ui.m_shown, QStringList{QStringLiteral("<62604>")});
    // A timer holds an INT: a DINT typed over it does not fit.
    m_ui.m_shown.clear();
    m->strName = QStringLiteral("Tm");
    // T5 sets the type to INT. Typing DINT over it afterwards is refused with the overflow text,
    // and INT is then accepted at T5.
    m->fnOnAddressChanged(QStringLiteral("T5"));
    m->strType = QStringLiteral("DINT");
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_REFUSED);
    EXPECT_EQ(m_ui.m_shown, QStringList{QString::fromLatin1(msg::kAddressOverflow.text)});
    m->strType = QStringLiteral("INT");
    EXPECT_EQ(m->fnOk(), CVarEditModel::OK_ADDED);
    EXPECT_EQ(m_pGlobals->fnFindVar(QStringLiteral("Tm"))->strAddress, QStringLiteral("T5"));
}

TEST_F(VarEditModelTest, PouAndApiItemDialogs) {
    auto* tm = static_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
    CPOU_BASE* st = tm->fnNewPou(1, QStringLiteral("Main"), CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_ST, false,
                                 nullptr, nullptr);
    // A POU dialog (add-mode flag false) disables the address field, yet OK without an address is
    // still refused with the empty-address text.
    CVarEditModel pouDialog(m_pDev, st->fnGetVarTable(), st, false);
    pouDialog.fnInit();
    EXPECT_FALSE(pouDialog.bAddressEnabled);
    pouDialog.strName = QStringLiteral("Flag");
    pouDialog.strType = QStringLiteral("BOOL");
    EXPECT_EQ(pouDialog.fnOk(), CVarEditModel::OK_REFUSED);
    EXPECT_EQ(m_ui.m_shown.last(), QString::fromLatin1(msg::kAddressEmpty.text));

    // Turning the POU into an API kind widens the class list to the four classes below. Each class
    // switch re-derives which fields are shown and enabled.
    st->fnSetKind(CPOU_BASE::KIND_API);
    CVarEditModel api(m_pDev, st->fnGetVarTable(), st, false);
    api.fnInit();
    EXPECT_EQ(api.classList, (QStringList{"VAR", "VAR_INPUT", "VAR_OUTPUT", "VAR_IN_OUT"}));
    api.fnOnClassChanged(QStringLiteral("VAR_INPUT"));
    EXPECT_TRUE(api.bDefTableVisible);
    EXPECT_FALSE(api.bInitEnabled);
    // VAR_IN_OUT shows the pointer type and locks the data type.
    api.fnOnClassChanged(QStringLiteral("VAR_IN_OUT"));
    EXPECT_TRUE(api.bPtrTypeVisible);
    EXPECT_FALSE(api.bTypeEnabled);
    api.fnOnClassChanged(QStringLiteral("VAR_INPUT"));
    api.strName = QStringLiteral("Enable");
    api.strType = QStringLiteral("BOOL");
    api.strInit = QStringLiteral("5");
    // A BOOL input of an API is stored as INT with bApiBool set, and its initial value "5" is
    // stored as "1".
    EXPECT_EQ(api.fnOk(), CVarEditModel::OK_ADDED);
    const Var* p = st->fnGetVarTable()->fnFindVar(QStringLiteral("Enable"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->strType, QStringLiteral("INT"));
    EXPECT_TRUE(p->bApiBool);
    EXPECT_EQ(p->strInitValue, QStringLiteral("1"));
    EXPECT_EQ(p->nClass, CVarType::VT_VAR_INPUT);
}

// Editing keeps the name (the duplicate test skips the record); Cancel changes and marks nothing.
TEST_F(VarEditModelTest, EditAppliesOnOkOnlyAndCancelMarksNothing) {
    auto* tm = static_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
    CPOU_BASE* st = tm->fnNewPou(1, QStringLiteral("Main"), CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_ST, false,
                                 nullptr, nullptr);
    // Adds "Speed" directly to the POU table with init "3" and no comment, bypassing any dialog.
    Var* v = st->fnGetVarTable()->fnAddVar(false, QStringLiteral("Speed"), CVarType::VT_VAR, true, QString(),
                                           QString(), false, QStringLiteral("INT"), QStringLiteral("INT"),
                                           QStringLiteral("3"), nullptr, 0, false, 0.0);
    // Clears the POU and project flags, so the checks below see only what the dialog and the view
    // set.
    st->fnSetModifiedFlag(false);
    m_pProject->fnSetModified(false);
    m_pProject->fnSetNeedCompile(false);
    CVarViewModel view;
    view.fnBind(st->fnGetVarTable(), st, m_pDev, false);

    CVarEditModel cancelled(m_pDev, st->fnGetVarTable(), st, false);
    cancelled.fnSetEdited(v);
    cancelled.fnInit();
    cancelled.strComment = QStringLiteral("typed, then cancelled");
    // With its last argument false, fnApplyEdit leaves the record and every flag untouched, even
    // though a comment was typed.
    view.fnApplyEdit(*v, cancelled, false);
    EXPECT_TRUE(v->strComment.isEmpty());
    EXPECT_FALSE(st->fnIsModified());
    EXPECT_FALSE(m_pProject->fnNeedsCompile());
    EXPECT_FALSE(m_pProject->fnIsModified());

    CVarEditModel edit(m_pDev, st->fnGetVarTable(), st, false);
    edit.fnSetEdited(v);
    edit.fnInit();
    EXPECT_EQ(edit.strOkCaption, QStringLiteral("修改"));
    edit.strComment = QStringLiteral("rpm");
    edit.strInit = QStringLiteral("7");
    // In edit mode a valid OK returns OK_END. On failure, the shown messages are added to the
    // assertion output.
    ASSERT_EQ(edit.fnOk(), CVarEditModel::OK_END) << m_ui.m_shown.join(QLatin1Char('|')).toStdString();
    // Applying with true writes comment and init into the record and marks both the POU and the
    // project.
    view.fnApplyEdit(*v, edit, true);
    EXPECT_EQ(v->fnGetName(), QStringLiteral("Speed"));
    EXPECT_EQ(v->strComment, QStringLiteral("rpm"));
    EXPECT_EQ(v->strInitValue, QStringLiteral("7"));
    EXPECT_TRUE(st->fnIsModified());
    EXPECT_TRUE(m_pProject->fnNeedsCompile());
}

TEST_F(VarEditModelTest, ViewCommandsMoveSortConvertAndGuard) {
    // "B" is added first and so is the head; "A" follows it.
    Var* a = fnAdd(QStringLiteral("B"), QStringLiteral("INT"), QString());
    Var* b = fnAdd(QStringLiteral("A"), QStringLiteral("INT"), QStringLiteral("DV8"));
    CVarViewModel view;
    view.fnBind(m_pGlobals, nullptr, m_pDev, true);
    // The head cannot move up and the tail cannot move down: both return false and change nothing.
    EXPECT_FALSE(view.fnMove(a, true));
    EXPECT_FALSE(view.fnMove(b, false));
    EXPECT_TRUE(view.fnMove(b, true));
    EXPECT_EQ(m_pGlobals->fnGetList().fnGetHead(), b);
    // Column 2 is sorted twice: the second sort reverses the order, so the head changes. The
    // direction memory is static and shared, so it is reset first to make the first direction
    // known.
    EXPECT_FALSE(view.fnSort(1, false)); // the class column does not sort
    CVariableTableBase::stFnResetSortDirections();
    ASSERT_TRUE(view.fnSort(2, false));
    const QString first = m_pGlobals->fnGetList().fnGetHead()->fnGetName();
    ASSERT_TRUE(view.fnSort(2, false));
    EXPECT_NE(m_pGlobals->fnGetList().fnGetHead()->fnGetName(), first);
    // Sorting by column 2 records sort key 1.
    EXPECT_EQ(view.nSortKey, 1);

    // With true, fnConvertAddresses turns a's assigned address into a fixed one. With false, both
    // become automatic and b's fixed DV8 is cleared.
    a->strAddress = QStringLiteral("DV9000"); // given by the last build
    view.fnConvertAddresses({a, b}, true);
    EXPECT_FALSE(a->bAutoAddr);
    view.fnConvertAddresses({a, b}, false);
    EXPECT_TRUE(a->bAutoAddr && b->bAutoAddr);
    EXPECT_TRUE(b->strAddress.isEmpty());

    Var* sys = fnAdd(QStringLiteral("S"), QStringLiteral("BOOL"), QStringLiteral("MV1.1"));
    // A record marked bNotSaved cannot be edited, and hiding built-ins leaves the two other
    // records visible.
    sys->bNotSaved = true;
    EXPECT_FALSE(CVarViewModel::fnCanEdit(sys));
    view.bShowBuiltIns = false;
    EXPECT_EQ(view.fnVisibleRecords().size(), 2);

    EXPECT_TRUE(view.fnAllows(CVarViewModel::GUARD_A));
    // The toolbar status is a process-wide instance. Monitor mode blocks guards A and C but allows
    // D, and it is switched off again so later tests start outside monitor mode.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    EXPECT_FALSE(view.fnAllows(CVarViewModel::GUARD_A));
    EXPECT_FALSE(view.fnAllows(CVarViewModel::GUARD_C));
    EXPECT_TRUE(view.fnAllows(CVarViewModel::GUARD_D));
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
}

// --- address picker --------------------------------------------------------------------------------

TEST_F(VarEditModelTest, AddressPickerListsChecksAndNormalisesWords) {
    // The listed areas depend on the constructor arguments. The list starts with an empty entry,
    // and no area is chosen yet, so the word list is empty.
    CAddrPickerModel picker(m_pDev, false, 0x1F7D);
    picker.fnInit();
    EXPECT_EQ(picker.areaList, (QStringList{"", "DH", "DV", "MV", "MH", "X", "Y", "SM", "T", "CU", "CD"}));
    EXPECT_TRUE(picker.wordList.isEmpty());

    picker.fnOnAreaChange(QStringLiteral("DV"));
    const int last = m_pDev->fnGetAreaLastIndex(DEV_AREA_DV);
    // Choosing DV lists every word index from 0 to the area's last, one entry each.
    EXPECT_EQ(picker.wordList.size(), last + 1);
    EXPECT_EQ(picker.bitList.size(), 17);
    QString word = QStringLiteral("007");
    // A valid word is normalised in place, so "007" becomes "7".
    EXPECT_TRUE(picker.fnCheckWord(word));
    EXPECT_EQ(word, QStringLiteral("7"));
    word = QString::number(last + 1);
    m_ui.m_bNumbered = true;
    // An out-of-range word is refused and the field falls back to the last accepted word, "7". A
    // non-numeric word is refused with a different text, and both texts appear in call order.
    EXPECT_FALSE(picker.fnCheckWord(word));
    EXPECT_EQ(word, QStringLiteral("7"));
    word = QStringLiteral("1a");
    EXPECT_FALSE(picker.fnCheckWord(word));
    m_ui.m_bNumbered = false;
    EXPECT_EQ(m_ui.m_shown, (QStringList{"<62734>", "<62733>"}));
    QString bit = QStringLiteral("16");
    // Bit 16 is not accepted for DV, so the field is emptied.
    picker.fnCheckBit(bit);
    EXPECT_TRUE(bit.isEmpty());

    // Timers have no bits: the bit field is hidden and any typed bit is cleared.
    picker.fnOnAreaChange(QStringLiteral("T"));
    EXPECT_FALSE(picker.bBitVisible);
    bit = QStringLiteral("3");
    picker.fnCheckBit(bit);
    EXPECT_TRUE(bit.isEmpty());

    // With no area chosen, fnOk accepts and leaves strWord empty.
    picker.fnOnAreaChange(QString());
    word = QStringLiteral("12");
    EXPECT_TRUE(picker.fnOk(word, QString()));
    EXPECT_TRUE(picker.strWord.isEmpty());

    // With the second argument true and this third value, only MV and X are offered, with 16 bit
    // entries.
    CAddrPickerModel relay(m_pDev, true, 0x18);
    relay.fnInit();
    EXPECT_EQ(relay.areaList, (QStringList{"MV", "X"}));
    EXPECT_EQ(relay.bitList.size(), 16);
}

// --- data type dialog ------------------------------------------------------------------------------

TEST_F(VarEditModelTest, DataTypeDialogComposesArraysAndRefusesBoolAndObjectArrays) {
    // The refusals are read from the language tables: each shows the id it was read by.
    m_ui.m_bNumbered = true;
    // A size above 1 wraps the base type as "ARRAY [n] OF type". A size of 1 gives the plain type.
    CDataTypeSelModel intArray(QStringLiteral("INT"), QStringLiteral("4"), true);
    intArray.fnInit();
    ASSERT_TRUE(intArray.fnOk());
    EXPECT_EQ(intArray.fnGetType(), QStringLiteral("ARRAY [4] OF INT"));

    CDataTypeSelModel one(QStringLiteral("INT"), QStringLiteral("1"), true);
    ASSERT_TRUE(one.fnOk());
    EXPECT_EQ(one.fnGetType(), QStringLiteral("INT"));

    // The constructor derives the base choice from the type text.
    CDataTypeSelModel dint(QStringLiteral("DINT"), QStringLiteral("6"), true);
    EXPECT_EQ(dint.nBase, CDataTypeSelModel::BASE_DINT);

    // A BOOL array is reduced to plain BOOL with size 1, and fnOk still succeeds after showing its
    // refusal.
    CDataTypeSelModel boolArray(QStringLiteral("BOOL"), QStringLiteral("3"), true);
    ASSERT_TRUE(boolArray.fnOk());
    EXPECT_EQ(boolArray.fnGetType(), QStringLiteral("BOOL"));
    EXPECT_EQ(boolArray.strSize, QStringLiteral("1"));

    // A class type is not made into an array either: the type stays "Axis" and a refusal is shown.
    CDataTypeSelModel obj(QStringLiteral("Axis"), QStringLiteral("2"), true);
    EXPECT_EQ(obj.nBase, CDataTypeSelModel::BASE_CLASS);
    obj.strClass = QStringLiteral("Axis");
    ASSERT_TRUE(obj.fnOk());
    EXPECT_EQ(obj.fnGetType(), QStringLiteral("Axis"));

    // Size 0 makes fnOk fail.
    CDataTypeSelModel zero(QStringLiteral("INT"), QStringLiteral("0"), true);
    EXPECT_FALSE(zero.fnOk());
    CDataTypeSelModel radio(QStringLiteral("INT"), QStringLiteral("5"), true);
    // Choosing BOOL while size 5 is entered resets the size to 1 and shows the same text as the
    // first BOOL refusal, as the fourth entry below shows.
    radio.fnOnBaseChosen(CDataTypeSelModel::BASE_BOOL);
    EXPECT_EQ(radio.strSize, QStringLiteral("1"));
    EXPECT_EQ(m_ui.m_shown, (QStringList{"<62731>", "<62730>", "<62732>", "<62731>"}));
}

} // namespace
