#pragma once

#include "foundation/CmdImpl.h"
#include "foundation/GenericList.h"
#include "foundation/UtilFunc.h"
#include "model/DataType.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CPOU_BASE;

// The drive's built-in object classes, read from the six UTF-16 class files of a model's
// database folder: attributes in the object's data area and functions that a program calls.
// Names compare exactly (case-sensitive) except the named values of the call expansion.

struct CClassAttr {
    QString NAME;
    QString CMT;
    int OFFSET = 0;
    QString DATA_TYPE;
    int ATTR = 0; // bit 0x2: the attribute takes an initial value
};

// A named value of a parameter, with its RIST values in file order (the call dialog's).
struct CClassFunAttrExt {
    int KEY = 0;
    QString NAME;
    int VALUE = 0;
    std::vector<int> RIST;
};

// A parameter of an object function; TYPE is "VAR_IN", "VAR_OUT" or "VAR_IN_OUT".
struct CClassFunAttr {
    int KEY = 0;
    QString NAME;
    QString DATA_TYPE;
    QString TYPE;
    CGenericList<CClassFunAttrExt> exts{true};
    CClassFunAttrExt* fnFindExt(const QString& name) const;
};

struct CClassFun {
    QString NAME;
    QString CMT;
    int ID = 0;
    CGenericList<CClassFunAttr> params{true};
};

class CClass {
public:
    virtual ~CClass() = default;
    CClassAttr* fnFindAttr(const QString& name) const;
    CClassFun* fnFindFun(const QString& name) const;

    CGenericList<CClassAttr> attrs{true};
    CGenericList<CClassFun> funs{true};
    int ID = 0;
    int SIZE = 0;
    int VERSION = 0;
    QString NAME;
};

struct tagUsedObj {
    int nId = 0;
    int nVersion = 0;
};

// The process-wide object class manager. It answers the variable model's class questions
// (IObjectClassInfo, registered in the core context while it exists), expands object-function
// calls and checks the versions of the classes a build used against the drive, which it reaches
// through its command provider (the device that bound its command set).
class CClassMgr : public ICmdImpl, public IObjectClassInfo {
public:
    CClassMgr() = default;
    ~CClassMgr() override;
    CClassMgr(const CClassMgr&) = delete;
    CClassMgr& operator=(const CClassMgr&) = delete;

    static CClassMgr* stFnGetInstance();

    // Reads "Class.csv", "Class_ATTR.csv", "Class_FUN.csv", "Class_FUN_ATTR.csv",
    // "Class_FUN_ATTR_EXT.csv" and "Class_FUN_ATTR_RIST.csv" (a missing file has no rows). True
    // when all six read completely; a row that belongs to a class but lacks a column or an
    // integer ends the load, keeping the classes before it. fnGetLoadError says where.
    bool fnLoadClassDb(const QString& folder);
    const QString& fnGetLoadError() const { return m_strLoadError; }

    CClass* fnFindClass(const QString& typeText) const;
    CClass* fnFindClassById(int id) const;
    CClassFun* fnFindClassFun(const QString& className, const QString& funName) const;
    const CGenericList<CClass>& fnGetClasses() const { return *m_pClasses; }

    // --- IObjectClassInfo ----------------------------------------------------------------------
    bool fnGetClassInfo(const QString& typeText, stClassInfo& info) const override;
    int fnGetAttrCount(const QString& typeText) const override;
    int fnGetClassSize(const QString& typeText) const override;
    QString fnGetInitValue(const QString& typeText) const override;
    void fnAddUsedObj(int nId, int nVersion) override;

    const CGenericList<tagUsedObj>& fnGetUsedObjs() const { return m_used; }
    // Empties the list of used classes (the start of a build).
    void fnClearUsedObjs() { m_used.fnDeleteAll(); }
    // True when the drive has every used class in the version the program was built for; else
    // false with the message ("<NAME>' version is not matched!" for a class whose version differs,
    // "Object version is not matched!" when the drive could not be asked).
    bool fnCheckObjVersions(QString& message);

private:
    std::shared_ptr<CGenericList<CClass>> m_pClasses = std::make_shared<CGenericList<CClass>>(true);
    CGenericList<tagUsedObj> m_used{true};
    QString m_strLoadError;
    // The classes of the last few folders that loaded whole, with their files' stamps: a
    // project's devices load their models' classes in turn, and the same files unchanged are
    // not read again.
    struct stLoadedFolder {
        QString strFolder;
        std::vector<stFileStamp> stamps;
        std::shared_ptr<CGenericList<CClass>> pClasses;
    };
    std::vector<stLoadedFolder> m_loaded;
};

// Expands an MSM line "CALL_OBJ_FUN object:function(arguments)" into the instruction lines that
// pass the arguments and call the object function. False, with the line itself as the only
// output, when the line is no such call or names no object, function or address.
bool fnExpandCallObjFun(const QString& line, QStringList& out, CPOU_BASE* pPou);
