/*
 * Checks the object class manager against the class tables shipped for each model and against
 * small class files written into a temporary folder. The fixture loads one model's tables into the
 * process-wide manager. It then builds a program POU whose device supplies a global variable
 * table, and declares three object variables: Obj in the POU at DV200, the array Ax2 in the
 * globals at DV300, and NoAddr with no address. Call expansion finds objects by these names. The
 * load tests also build private CClassMgr objects, so the shared one keeps the shipped classes.
 */
#include "link/DriveCmdSet.h"
#include "link/tests/DriveCmdSetFake.h"
#include "pou/ClassMgr.h"
#include "pou/tests/LibTestSupport.h"
#include "foundation/tests/RecordingUi.h"
#include "model/DataType.h"

#include <QDir>

#include <vector>

namespace {

// The device end of a command chain: its command set over the fake link.
class CCmdEnd : public ICmdImpl {
public:
    // The command set sends through the fake link, so it must be pointed at the member link before
    // any request reaches it.
    CCmdEnd() { cmd.fnSetLink(&link); }
    CDriveCmdSet* fnGetCmdSet() override { return &cmd; }
    CNiceLink link;
    CDriveCmdSet cmd;
};

// A POU whose device has a global table; the object variables get their addresses.
class CGlobalsDevice : public IPouDevice {
public:
    // Hands out the member table, so the variables SetUp adds to globals are the ones a lookup of
    // global objects such as Ax2 finds.
    CVariableTableBase* fnGetGlobalVarTable() override { return &globals; }
    CVariableTableBase globals;
};

// Adds a plain VAR whose fourth argument is true exactly when no address is given: NoAddr gets an
// empty address and true, while Obj gets DV200 and false.
void fnAddObject(CVariableTableBase& t, const QString& name, const QString& type, const QString& address) {
    t.fnAddVar(false, name, CVarType::VT_VAR, address.isEmpty(), address, QString(), false, type, QString(),
               QStringLiteral("0"), nullptr, 0, false, 0.0);
}

class ClassMgrTest : public LibFixture {
protected:
    void SetUp() override {
        LibFixture::SetUp();
        mgr = CClassMgr::stFnGetInstance();
        // The fixture stops here if the shipped K-T tables fail to load, and the test output shows
        // the manager's error text.
        ASSERT_TRUE(mgr->fnLoadClassDb(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")))
            << mgr->fnGetLoadError().toStdString();
        // The POU is given the device, which is how object names not found in its own table reach
        // the global table.
        pou = std::make_unique<CPOU_BASE>(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("P"), &device,
                                          CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr);
        fnAddObject(*pou->fnGetVarTable(), QStringLiteral("Obj"), QStringLiteral("Axis_Cls"),
                    QStringLiteral("DV200"));
        fnAddObject(device.globals, QStringLiteral("Ax2"), QStringLiteral("ARRAY [2] OF Axis_Cls"),
                    QStringLiteral("DV300"));
        fnAddObject(device.globals, QStringLiteral("NoAddr"), QStringLiteral("Axis_Cls"), QString());
    }
    // Checks the expander's return value against bExpect for each line, then returns whatever
    // lines it produced, so refused lines can be compared too.
    QStringList fnExpand(const QString& line, bool bExpect = true) {
        QStringList lines;
        EXPECT_EQ(fnExpandCallObjFun(line, lines, pou.get()), bExpect) << line.toStdString();
        return lines;
    }
    // Writes the bytes FF FE followed by the string's UTF-16 units in the host's byte order, two
    // bytes each, so a 10-unit text gives a 22-byte file.
    static void fnWriteWide(const QString& path, const QString& text) {
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        ASSERT_TRUE(fnWriteFile(path, bytes));
    }

    CClassMgr* mgr = nullptr;
    CGlobalsDevice device;
    std::unique_ptr<CPOU_BASE> pou;
};

TEST_F(ClassMgrTest, ShippedClassesAnswerTheVariableModel) {
    EXPECT_EQ(fnGetObjectClassInfo(), mgr) << "installed through the core context";
    const CClass* pr = mgr->fnFindClass(QStringLiteral("PrObj"));
    ASSERT_NE(pr, nullptr);
    EXPECT_NE(pr->fnFindAttr(QStringLiteral("PrIdx")), nullptr);
    for (const char* fun : {"setPrIdx", "decodeCall", "configMemory"})
        EXPECT_NE(pr->fnFindFun(QString::fromLatin1(fun)), nullptr) << fun;
    // An array of objects resolves to its element class, the one with id 3.
    EXPECT_EQ(mgr->fnFindClass(QStringLiteral("ARRAY [2] OF Axis_Cls")), mgr->fnFindClassById(3));
    EXPECT_EQ(mgr->fnFindClass(QStringLiteral("axis_cls")), nullptr) << "exact names";
    // Axis_Cls takes 12 words, so the array of two below takes 2 × 12 = 24.
    EXPECT_EQ(fnGetVarSizeInWords(QStringLiteral("Axis_Cls")), 12);
    EXPECT_EQ(fnGetVarSizeInWords(QStringLiteral("ARRAY [2] OF Axis_Cls")), 24);
    EXPECT_EQ(mgr->fnGetAttrCount(QStringLiteral("Axis_Cls")), 4);
    EXPECT_EQ(mgr->fnGetInitValue(QStringLiteral("Axis_Cls")), "0");
    // The last parameter of MoveAbs carries the named value REL, and REL lists the values 1 and 2.
    const CClassFunAttr* mode =
        mgr->fnFindClassFun(QStringLiteral("Axis_Cls"), QStringLiteral("MoveAbs"))->params.fnGetTail();
    ASSERT_NE(mode->fnFindExt(QStringLiteral("REL")), nullptr);
    EXPECT_EQ(mode->fnFindExt(QStringLiteral("REL"))->RIST, std::vector<int>({1, 2}));

    // Converting an object's initial value enters its class once.
    std::vector<std::uint16_t> words(24, 0);
    // Starts with an empty used-object list, so that the count below reflects only the two
    // identical conversions, which must still leave one entry.
    mgr->fnClearUsedObjs();
    ASSERT_TRUE(fnInitValueToWords(QStringLiteral("Axis_Cls"), QStringLiteral("0"), words));
    ASSERT_TRUE(fnInitValueToWords(QStringLiteral("Axis_Cls"), QStringLiteral("0"), words));
    ASSERT_EQ(mgr->fnGetUsedObjs().fnGetCount(), 1);
    EXPECT_EQ(mgr->fnGetUsedObjs().fnGetHead()->nId, 3);
    // The converted words hold the class id 3 at index 0 and the class size 12 at index 2.
    EXPECT_EQ(words[0], 3);
    EXPECT_EQ(words[2], 12);
    mgr->fnClearUsedObjs();
    EXPECT_TRUE(mgr->fnGetUsedObjs().fnIsEmpty());

    // Every shipped model has the same classes.
    for (const char* model : {"VRKA_Q7", "VRKA_K-T-W"}) {
        CClassMgr other;
        EXPECT_TRUE(
            other.fnLoadClassDb(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/") + QString::fromLatin1(model)));
        EXPECT_EQ(other.fnGetClasses().fnGetCount(), mgr->fnGetClasses().fnGetCount()) << model;
    }
}

// Class 1's attribute row loads, the row for class 9 is skipped, and class 2's second row lacks
// OFFSET. The load therefore fails with an error naming the column, and only class A with its one
// attribute remains.
TEST_F(ClassMgrTest, DamagedRowEndsTheLoadKeepingTheClassesBefore) {
    const QString folder = dir.path();
    fnWriteWide(folder + QStringLiteral("/Class.csv"),
                QStringLiteral("ID,NAME,SIZE,VERSION\r\n1,A,6,1\r\n2,B,6,1\r\n"));
    // A row of no class is ignored; the second row of class 2 has no OFFSET.
    fnWriteWide(folder + QStringLiteral("/Class_ATTR.csv"),
                QStringLiteral("REF_ID,NAME,OFFSET,DATA_TYPE,ATTR,CMT\r\n9,X,4,INT,0,c\r\n1,P,4,INT,2,c\r\n"
                               "2,Q,4,INT,0,c\r\n2,R,,INT,0,c\r\n"));
    CClassMgr m;
    EXPECT_FALSE(m.fnLoadClassDb(folder));
    EXPECT_TRUE(m.fnGetLoadError().contains(QStringLiteral("OFFSET"))) << m.fnGetLoadError().toStdString();
    ASSERT_EQ(m.fnGetClasses().fnGetCount(), 1);
    EXPECT_EQ(m.fnGetClasses().fnGetHead()->NAME, "A");
    EXPECT_EQ(m.fnGetClasses().fnGetHead()->attrs.fnGetCount(), 1);

    // Missing files read as tables without rows.
    CClassMgr none;
    // A folder that does not exist still loads successfully, with no classes.
    EXPECT_TRUE(none.fnLoadClassDb(folder + QStringLiteral("/nothing")));
    EXPECT_TRUE(none.fnGetClasses().fnIsEmpty());
}

// The same files loaded again give the classes that stand; a file that changed is read again, and
// a load that failed is no reason to skip the next one.
TEST_F(ClassMgrTest, ClassFilesAreReadAgainOnlyWhenTheyChanged) {
    const QString folder = dir.path();
    const QString attrs = QStringLiteral("REF_ID,NAME,OFFSET,DATA_TYPE,ATTR,CMT\r\n1,P,4,INT,2,c\r\n");
    // Header-only function tables are written once and never changed, so only Class.csv and
    // Class_ATTR.csv vary below.
    for (const char* file :
         {"Class_FUN.csv", "Class_FUN_ATTR.csv", "Class_FUN_ATTR_EXT.csv", "Class_FUN_ATTR_RIST.csv"})
        fnWriteWide(folder + u'/' + QLatin1String(file), QStringLiteral("REF_ID,NAME\r\n"));
    fnWriteWide(folder + QStringLiteral("/Class.csv"), QStringLiteral("ID,NAME,SIZE,VERSION\r\n1,A,6,1\r\n"));
    fnWriteWide(folder + QStringLiteral("/Class_ATTR.csv"), attrs);
    CClassMgr m;
    ASSERT_TRUE(m.fnLoadClassDb(folder));
    const CClass* first = m.fnGetClasses().fnGetHead();
    ASSERT_TRUE(m.fnLoadClassDb(folder));
    // Pointer identity shows that the second load of unchanged files did not rebuild the class
    // list.
    EXPECT_EQ(m.fnGetClasses().fnGetHead(), first) << "unchanged files: the classes stand";
    // Another model's folder in between (the devices of a project load in turn).
    ASSERT_TRUE(m.fnLoadClassDb(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    ASSERT_NE(m.fnFindClass(QStringLiteral("PrObj")), nullptr);
    // Loading the K-T folder replaced the classes, so class A is gone.
    EXPECT_EQ(m.fnFindClass(QStringLiteral("A")), nullptr);
    // Returning to the first folder gives back the same head object, so the classes parsed from
    // that folder survive the switch.
    ASSERT_TRUE(m.fnLoadClassDb(folder));
    EXPECT_EQ(m.fnGetClasses().fnGetHead(), first)
        << "unchanged files after another folder: the classes stand";

    // Rewriting Class.csv with a second class makes the next load parse again, giving two classes.
    fnWriteWide(folder + QStringLiteral("/Class.csv"),
                QStringLiteral("ID,NAME,SIZE,VERSION\r\n1,A,6,1\r\n2,Bee,6,1\r\n"));
    ASSERT_TRUE(m.fnLoadClassDb(folder));
    EXPECT_EQ(m.fnGetClasses().fnGetCount(), 2);

    // Class 2 now gets an attribute row with no OFFSET, which fails as in the damaged-row test.
    // The identical second call fails too, so a failed result is not kept.
    fnWriteWide(folder + QStringLiteral("/Class_ATTR.csv"), attrs + QStringLiteral("2,R,,INT,0,c\r\n"));
    EXPECT_FALSE(m.fnLoadClassDb(folder));
    EXPECT_FALSE(m.fnLoadClassDb(folder)) << "a failed load is read again, and fails again";
    fnWriteWide(folder + QStringLiteral("/Class_ATTR.csv"), attrs);
    // Restoring the attribute file makes the load succeed with both classes.
    ASSERT_TRUE(m.fnLoadClassDb(folder));
    EXPECT_EQ(m.fnGetClasses().fnGetCount(), 2);
}

TEST_F(ClassMgrTest, ObjectCallExpandsAsTheExampleShows) {
    // Obj is the POU-local object at DV200. Calc's four arguments become ARG_IN lines inside a
    // 7-word frame, with Buf passed with a # prefix, and the output Res is read back by ARG_OUF
    // after OBJ_CALL.
    EXPECT_EQ(fnExpand(QStringLiteral(" CALL_OBJ_FUN Obj:Calc(100, 2000, Res, Buf)")),
              QStringList({QStringLiteral(" STK_GET 7"), QStringLiteral(" PARA_B 0"),
                           QStringLiteral(" ARG_INW 100"), QStringLiteral(" ARG_INL 2000"),
                           QStringLiteral(" ARG_INW #Buf"), QStringLiteral(" OBJ_CALL  DV200,196610"),
                           QStringLiteral(" ARG_OUF Res"), QStringLiteral(" STK_FREE 7")}));
}

TEST_F(ClassMgrTest, CallExpansionCases) {
    struct Case {
        const char* line;
        QStringList lines;
    } cases[] = {
        // Fewer arguments: no lines for the missing ones, the full frame still.
        {" CALL_OBJ_FUN Obj:Calc(100)",
         {" STK_GET 7", " PARA_B 0", " ARG_INW 100", " OBJ_CALL  DV200,196610", " STK_FREE 7"}},
        // "@" before the object name; an empty argument keeps its number for the named values, but
        // the arguments left fill the inputs in order.
        {" CALL_OBJ_FUN @Obj:MoveAbs(1000, , rel)",
         {" STK_GET 5", " PARA_B 0", " ARG_INL 1000", " ARG_INL 1", " OBJ_CALL  DV200,196609",
          " STK_FREE 5"}},
        // A named value in another case stands for its value; a global array object.
        {" CALL_OBJ_FUN Ax2:MoveAbs(1000,50,rel)",
         {" STK_GET 5", " PARA_B 0", " ARG_INL 1000", " ARG_INL 50", " ARG_INW 1", " OBJ_CALL  DV300,196609",
          " STK_FREE 5"}},
        // No parameters: no frame.
        {" CALL_OBJ_FUN Obj:Stop()", {" PARA_B 0", " OBJ_CALL  DV200,196611"}},
        {" CALL_OBJ_FUN Obj:GetPos(P1)",
         {" STK_GET 2", " PARA_B 0", " OBJ_CALL  DV200,196612", " ARG_OUL P1", " STK_FREE 2"}},
    };
    // Each case must expand successfully and produce exactly its listed lines.
    for (const Case& c : cases)
        EXPECT_EQ(fnExpand(QString::fromLatin1(c.line)), c.lines) << c.line;

    // Lines that do not expand leave themselves as the only output.
    const char* refused[] = {" LD X0.0",
                             "CALL_OBJ_FUN Obj:Stop()", // a label field, no instruction
                             " CALL_OBJ_FUN ObjCalc(1)",
                             " CALL_OBJ_FUN Obj:Calc 1",
                             " CALL_OBJ_FUN Obj:Calc(1",
                             " CALL_OBJ_FUN Nobody:Calc(1)",
                             " CALL_OBJ_FUN Obj:NoSuch(1)",
                             " CALL_OBJ_FUN NoAddr:Stop()"};
    // Every refused line, including a known object with no address, must return false and give
    // back only the line itself.
    for (const char* line : refused)
        EXPECT_EQ(fnExpand(QString::fromLatin1(line), false), QStringList({QString::fromLatin1(line)}))
            << line;
}

TEST_F(ClassMgrTest, VersionCheckComparesTheClassVersion) {
    CCmdEnd end;
    // The manager reads object versions through this fake drive. The provider is cleared at the
    // end so that no later code reaches the local object.
    mgr->fnSetCmdProvider(&end);
    // This fake drive area is indexed by class id: the messages below tie index 3 to Axis_Cls and
    // index 1 to PrObj.
    auto& versions = end.link.drive.area(CDriveCmdSet::OBJ_VERSION);
    QString message;

    mgr->fnAddUsedObj(3, 1);
    mgr->fnAddUsedObj(1, 1);
    // Adding id 3 a second time leaves the list at two used classes.
    mgr->fnAddUsedObj(3, 1);
    ASSERT_EQ(mgr->fnGetUsedObjs().fnGetCount(), 2);

    struct Case {
        std::uint16_t axis, pr;
        bool ok;
        const char* message;
    } cases[] = {{1, 1, true, "Object version is not matched!"},
                 {0, 1, false, "Axis_Cls' version is not matched!"},
                 {2, 1, false, "Axis_Cls' version is not matched!"},
                 {1, 7, false, "PrObj' version is not matched!"}};
    // Only version 1 for both classes passes, and a success still leaves the generic text in
    // message. Each mismatch names the class whose version differs.
    for (const Case& c : cases) {
        versions[3] = c.axis;
        versions[1] = c.pr;
        EXPECT_EQ(mgr->fnCheckObjVersions(message), c.ok) << c.axis << "/" << c.pr;
        EXPECT_EQ(message, QString::fromLatin1(c.message));
    }

    // A failing request: the first message.
    versions[3] = 1;
    // A failure set on this request makes the check fail with the generic message instead of a
    // class name.
    end.link.drive.failures[QStringLiteral("F6 6A")] = -1;
    EXPECT_FALSE(mgr->fnCheckObjVersions(message));
    EXPECT_EQ(message, "Object version is not matched!");
    // Both refusals are the language tables' texts.
    {
        // With numbered strings, both texts come from the string table: one id for the failed
        // request and another for the mismatch of PrObj.
        CNumberedUi ui;
        IUiServices* prev = fnSetUiServices(&ui);
        end.link.drive.failures[QStringLiteral("F6 6A")] = -1;
        EXPECT_FALSE(mgr->fnCheckObjVersions(message));
        EXPECT_EQ(message, "<62699>");
        end.link.drive.failures.erase(QStringLiteral("F6 6A"));
        versions[1] = 7;
        EXPECT_FALSE(mgr->fnCheckObjVersions(message));
        EXPECT_EQ(message, "<62625>");
        // Puts back the user interface the fixture installed, so its teardown and later checks see
        // the same services as before.
        fnSetUiServices(prev);
    }
    mgr->fnSetCmdProvider(nullptr);
}

} // namespace
