/*
 * Test helpers that install themselves as the providers of user data types and object classes
 * through fnSetUserDataTypes and fnSetObjectClassInfo, and clear the provider to null when
 * destroyed. Each one must therefore outlive every query made while it is in place. The destructor
 * does not restore an earlier provider, so two live instances of one kind would leave none
 * installed once either is destroyed. CFakeUserTypes knows the sizes of two types, while
 * CFakeClasses holds a single class, Axis_Cls, and records each object use reported to it.
 */
#pragma once

#include "model/DataType.h"

#include <QMap>

// Stand-ins for the user data types and object classes of the program-unit layer, installed
// for the lifetime of the object.
class CFakeUserTypes : public IUserDataTypes {
public:
    CFakeUserTypes() { fnSetUserDataTypes(this); }
    ~CFakeUserTypes() override { fnSetUserDataTypes(nullptr); }
    bool fnIsUserType(const QString& name) const override { return m_sizes.contains(name); }
    int fnGetTypeSize(const QString& name) const override { return m_sizes.value(name, 0); }
    // Names absent from the map are not user types and report size 0.
    QMap<QString, int> m_sizes{{QStringLiteral("MY_CD"), 2}, {QStringLiteral("MY_AB"), 7}};
};

class CFakeClasses : public IObjectClassInfo {
public:
    CFakeClasses() {
        fnSetObjectClassInfo(this);
        stClassInfo axis;
        axis.nId = 3;
        axis.nSize = 12;
        axis.nVersion = 5;
        axis.nFunCount = 4;
        axis.strName = QStringLiteral("Axis_Cls");
        axis.attrs = {{QStringLiteral("Pos"), 4, QStringLiteral("DINT"), 2},
                      {QStringLiteral("Mode"), 6, QStringLiteral("INT"), 0},
                      {QStringLiteral("Gain"), 7, QStringLiteral("REAL48"), 3}};
        m_classes.insert(axis.strName, axis);
    }
    ~CFakeClasses() override { fnSetObjectClassInfo(nullptr); }
    // Drops everything up to and including " OF " and trims the rest, so "ARRAY [2] OF Axis_Cls"
    // is looked up as "Axis_Cls"; the offset 4 skips the four characters of " OF ".
    static QString reduce(const QString& t) {
        const qsizetype at = t.indexOf(QLatin1String(" OF "));
        return (at >= 0 ? t.mid(at + 4) : t).trimmed();
    }
    // On an unknown class the output is left untouched and false is returned.
    bool fnGetClassInfo(const QString& typeText, stClassInfo& info) const override {
        auto it = m_classes.find(reduce(typeText));
        if (it == m_classes.end())
            return false;
        info = *it;
        return true;
    }
    int fnGetAttrCount(const QString& t) const override {
        // An unknown class gives a default-constructed entry and so an attribute count of 0.
        return static_cast<int>(m_classes.value(reduce(t)).attrs.size());
    }
    int fnGetClassSize(const QString& t) const override { return m_classes.value(reduce(t)).nSize; }
    QString fnGetInitValue(const QString&) const override { return QStringLiteral("0"); }
    // Each call is appended, duplicates included, so the list keeps the order and number of
    // reported uses.
    void fnAddUsedObj(int nId, int nVersion) override { m_used.append({nId, nVersion}); }

    QMap<QString, stClassInfo> m_classes;
    QList<QPair<int, int>> m_used;
};
