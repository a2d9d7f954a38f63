#pragma once

#include <QString>

// Base of every object with a user-visible name. Renaming marks the open project changed.
class CAutoName {
public:
    virtual ~CAutoName() = default;
    virtual bool fnSetName(const QString& name) = 0;
    virtual QString fnGetName() const { return m_strName; }

protected:
    // The common body of fnSetName: store the name and mark the open project.
    bool _fnStoreName(const QString& name);

    QString m_strName;
};
