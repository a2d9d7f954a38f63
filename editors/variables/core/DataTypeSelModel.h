#pragma once

#include <QString>
#include <QStringList>

// The rules of the data type dialog: a base type or an object class and an array size make the
// type text ("ARRAY [4] OF INT"). Its notices ("Not support BOOL Array!", ...) go through the UI
// services and the dialog then goes on by itself; nothing presses keys on the user's behalf.

namespace varedit {

class CDataTypeSelModel {
public:
    enum E_BASE { BASE_BOOL = 0, BASE_INT = 1, BASE_DINT = 2, BASE_REAL48 = 3, BASE_CLASS = 4 };

    CDataTypeSelModel(const QString& elementType, const QString& sizeText, bool bBoolAllowed);

    // The object classes of the class manager, sorted; the element type's entry selected when
    // it names a class, else the first.
    void fnInit();
    // A radio button was chosen; BOOL and the object class correct a size other than 1.
    void fnOnBaseChosen(int nBase);
    // False: "Invalid size" was shown and the dialog stays open. True: fnGetType() is the result.
    bool fnOk();

    int nBase = BASE_INT;
    QString strSize;
    QString strClass;
    QStringList classList;
    bool bBoolAllowed = true;
    const QString& fnGetType() const { return m_strType; }

private:
    QString m_strElementType;
    QString m_strType;
};

} // namespace varedit
