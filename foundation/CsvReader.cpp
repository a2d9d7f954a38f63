#include "foundation/CsvReader.h"

// The readers follow later; until then a reader reports that it read nothing.
CCsvReader::CCsvReader(const QString& path, std::uint32_t dwReadFlags) : m_dwReadFlags(dwReadFlags) {
    fnReadFile(path);
}
void CCsvReader::fnReadFile(const QString&) {
    m_strError = QStringLiteral("ERROR 0000: UNKNOWN ERROR");
}
int CCsvReader::GetRowCount(int) {
    return -1;
}
int CCsvReader::GetString(int, int, QString&) {
    return -1;
}
int CCsvReader::GetInt(int, int, int&) {
    return -1;
}
int CCsvReader::GetBool(int, int, bool&) {
    return -1;
}
int CCsvReader::GetDouble(int, int, double&) {
    return -1;
}
int CCsvReader::GetColumnIndex(const QString&) const {
    return -1;
}
void CCsvReader::Clear() {}
int CCsvReader::fnCheckCell(int, int, const char*) {
    return -1;
}
CWideCsvTable::CWideCsvTable(const QString& path) : m_strPath(path) {}
CWideCsvTable::~CWideCsvTable() {
    m_rows.fnDeleteAll();
}
int CWideCsvTable::fnGetText(int, const QString&, QString&) const {
    return -1;
}
int CWideCsvTable::fnGetInt(int, const QString&, int&) const {
    return -1;
}
void CWideCsvTable::fnSplitLine(const QString&, QStringList&) {}
CTextAliasTable::CTextAliasTable() = default;
CTextAliasTable::~CTextAliasTable() {
    fnDeleteAll();
}
bool CTextAliasTable::fnSetFolder(const QString&) {
    return false;
}
bool CTextAliasTable::fnLoad() {
    return false;
}
void CTextAliasTable::fnDeleteAll() {
    m_list.fnDeleteAll();
}
CTextAliasTable& fnGetTextAliasTable() {
    static CTextAliasTable t;
    return t;
}
void fnResetTextAliasTable() {
    fnGetTextAliasTable().fnDeleteAll();
}
