/*
 * Stores a new name and marks the open project as changed.
 */
#include "foundation/AutoName.h"

#include "foundation/OpenProject.h"

bool CAutoName::_fnStoreName(const QString& name) {
    m_strName = name;
    fnMarkOpenProjectChanged();
    return true;
}
