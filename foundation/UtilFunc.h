#pragma once

#include "foundation/Real48.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct CUtilFunc {
    // Results of the name checks; their texts come from one shared table.
    enum E_RETURN_CODE {
        E_OK = 0,
        E_FAIL_CODE = 1,
        E_LENGTH_LIMIT = 2,
        E_INVALID_CHAR = 3,
        E_EMPTY = 4,
        E_DOUBLE_UNDERSCORE = 5,
        E_LAST_CHAR = 6,
    };
};

// The identifier rule for user-given names (variables, library items, folders, libraries).
CUtilFunc::E_RETURN_CODE fnCheckIdentifier(const QString& name);
// A character the rule allows in a name: a letter, a digit or '_'.
bool fnIsIdentifierChar(QChar c);
QString fnGetReturnCodeText(int code);

REAL48 fnDoubleToReal48(double x);
double fnReal48ToDouble(const REAL48& r);

// Folders and files. Paths use '/' on this platform; a trailing separator is ignored.
QString fnGetAppFolder();
// What identifies a version of a file on the disk: a file read once need not be read again while
// its stamp stays the same. A file that cannot be read has the stamp of a missing one.
struct stFileStamp {
    bool bExists = false;
    qint64 nDevice = 0;
    qint64 nInode = 0;
    qint64 nSize = 0;
    qint64 nModifiedNs = 0;
    bool operator==(const stFileStamp&) const = default;
};
stFileStamp fnFileStamp(const QString& path);
QString fnGetAppFilePath(const QString& relativeName);
inline QString fnGetAppSubPath(const QString& relativeName) {
    return fnGetAppFilePath(relativeName);
}
// Where the user keeps projects (the desktop's documents folder; the program's folder may be
// read-only), and where autosaves of projects never saved go (the user's data folder).
QString fnGetUserProjectFolder();
QString fnGetUserAutoSaveFolder();
// Creates the folder and any missing parents. A file standing at the path is never
// removed: the call fails and pError (when given) says why.
bool fnCreateFolder(const QString& path, QString* pError = nullptr);
bool fnCheckFolder(const QString& path, bool bCreate, QString* pError = nullptr);
bool fnIsFileExist(const QString& path);
bool fnBrowseFolder(const QString& startFolder, QString& path);

// Starts a program with an argument list (no shell is involved, so blanks, quotes, '&' and
// ';' in the arguments reach the program unchanged). Waits up to 500 ms for it; the program
// may still be running afterwards. Reports a program that cannot start with a message box.
bool fnRunProgram(const QString& program, const QStringList& arguments, bool bNewConsole = false);

QByteArray fnUnicodeToUtf8(const QString& text);
QString fnUtf8ToUnicode(const QByteArray& text);
// The lines joined with "\n" (none after the last), as UTF-8.
QByteArray fnStringArrayToUtf8(const QStringList& lines);
// Splits at "\n", drops empty lines and turns every tab into four blanks.
void fnUtf8ToStringArray(const QByteArray& text, QStringList& lines);

QString fnGetBaseType(const QString& typeText);
int fnGetBracketNumber(const QString& text);
bool fnIsAllDigits(const char* text, int n);
bool fnIsNumeric(const QString& text, bool bAllowPoint);
// strtod with the C locale's decimal point, whatever locale the process runs under (a Qt
// application takes its locale from the environment, and under a decimal-comma locale strtod
// would read "1.5" as 1). Stored files, databases and MSM text always write a decimal point.
double fnCStrToDouble(const char* text, char** pEnd = nullptr);
QString fnIntToString(int value);
QString fnMakeNumberedName(const QString& prefix, int value);
QString fnIntTo2Digits(int value);
// The local time now as "yyyy/MM/dd HH:mm:ss". The time zone is read once a process, not on
// every call: stamping each of a project's POUs must not read the zone file each time.
QString fnLocalTimeStampText();
// Upper-cases the first 16 characters in place.
void fnUpperCase16(QByteArray& text);
int fnGetFirstHexDigit(unsigned int value);

// Removes every opening ... closing comment. False, with the text unchanged, for unbalanced
// or nested delimiters.
bool fnRemoveComments(const QString& opening, const QString& closing, QString& text);
// The texts inside every "(*" ... "*)" comment, in order; false as fnRemoveComments.
bool fnGetComments(const QString& text, QStringList& comments);
// Splits at "\n" and expands tabs by display width (wide characters count two columns);
// control characters other than tab and line feed are dropped.
void fnSplitLinesExpandTabs(const QString& text, QStringList& lines, int tabWidth);

// A string array with a stable, case-insensitive bubble sort.
class CSortStringArray : public QStringList {
public:
    using QStringList::QStringList;
    int fnSort();
};
