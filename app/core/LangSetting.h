#pragma once

#include "foundation/GenericList.h"

#include <QString>
#include <QStringList>

class CParaMgr;

// One monitor item of the language settings file: its code, the line as read and the text after
// the code.
class CMonItem {
public:
    int m_nCode = 0;
    QString m_strLine;
    QString m_strText;
};

// Reader of a device's language settings file "Setting.ini": parameter descriptions in the
// section "<model>_PARA" and the monitor items in "<model>_Mon_Item". The list holds the
// monitor items.
class CLangSetting : public CGenericList<CMonItem> {
public:
    // A section holds at most this many characters, each line counted with its terminator.
    static constexpr int SECTION_BUFFER = 0x7FFF;
    // A settings file larger than this is not read.
    static constexpr qint64 MAX_FILE_SIZE = 4 * 1024 * 1024;
    // The highest monitor item code.
    static constexpr int MAX_MON_CODE = 123;

    CLangSetting() : CGenericList<CMonItem>(true) {}

    // Reads the non-empty lines of a section, in order, into the line list; a missing file or
    // section gives an empty list.
    const QStringList& fnReadSection(const QString& section);
    // Sets the descriptions of the parameter manager's items from "<model>_PARA"; always true.
    bool fnApplyParaNames(CParaMgr& paraMgr);
    // Keeps the model and the file, and fills the item list from "<model>_Mon_Item".
    void fnLoadMonItems(const QString& model, const QString& iniPath);

    const QStringList& fnGetLines() const { return m_lines; }
    const QString& fnGetModel() const { return m_strModel; }
    const QString& fnGetPath() const { return m_strPath; }
    int fnGetReadCount() const { return m_nReadCount; }

private:
    QStringList m_lines;
    QString m_strModel;
    QString m_strPath;
    int m_nReadCount = 0;
};
