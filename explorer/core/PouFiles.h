#pragma once

#include "foundation/HResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CDeviceBase;
class CPouList;
class CPOU_BASE;
class CStorage;
class CTaskMgrBase;

// POU files (".pou", one POU) and POU list files (".mlb", any number of programs with a password
// and a comment). Both are compound files behind the container of kind 1 (scrambled, 16-byte
// header in front); the two are told apart by their content: a POU file's root is the POU's own
// storage, a list file's root holds the list's "PouProp" stream and one "M_Pou_%03d" storage per
// POU. Everything is read and written in memory (no copy of a file ever lands on the disk) and
// every write goes through the checked write, so a failed export leaves the old file as it was.
namespace poufile {

// The list's stream and storage names.
QString fnListPropStream();
QString fnListStoragePrefix();

// --- writers -------------------------------------------------------------------------------------
// The result of a write: CR_OK (1), or 0 when the tree could not be made and 4 when the file could
// not be written; *pHr (when given) says why (STG_E_MEDIUMFULL for a full disk ...).
int fnExportPou(const QString& path, CPOU_BASE& pou, HRESULT* pHr = nullptr);
// The password is stored through the project's salted hash (empty: no password).
int fnExportPouList(const QString& path, const std::vector<CPOU_BASE*>& pous, const QString& password,
                    const QString& comment, HRESULT* pHr = nullptr);

// --- readers -------------------------------------------------------------------------------------
// The header of a list file: POU count, stored password field and comment.
struct stListHeader {
    int count = 0;
    QString password;
    QString comment;
};
// The result of a read: CR_OK, a container result code (2 to 9) whose text the caller shows, or
// CR_FAIL (0) for a sound container whose content is no file of the expected kind.
int fnReadListHeader(const QString& path, stListHeader& header, QString* pReason = nullptr);
// The names of the textual POUs (MSM) of a list file.
int fnListTextPous(const QString& path, QStringList& names, QString* pReason = nullptr);

// --- the same on a file's bytes ------------------------------------------------------------------
// The whole file (container block and scrambled compound file) of one POU or of a list; the
// file writers above write exactly these bytes. CR_OK or a result code.
int fnEncodePou(CPOU_BASE& pou, QByteArray& file, HRESULT* pHr = nullptr);
int fnEncodePouList(const std::vector<CPOU_BASE*>& pous, const QString& password, const QString& comment,
                    QByteArray& file, HRESULT* pHr = nullptr);
// Reads one POU, or a whole list into an owning list (for the device, or without one), from a
// file's bytes. A refused file leaves the POU or the list as it was.
int fnDecodePou(const QByteArray& file, CPOU_BASE& pou);
int fnDecodePouList(const QByteArray& file, CPouList& list, stListHeader& header, CDeviceBase* pDevice,
                    QString* pReason = nullptr);

// The user's answer to a protected list: true when the typed password opens the stored field.
using FnAskPassword = std::function<bool(const QString& storedPassword, const QString& path)>;

// Where an imported single POU goes, by the kind of the tree node it was dropped on; false for
// nodes that take none.
bool fnImportTarget(int nodeKind, int& pouKind);

// Imports a POU file under a tree node of the device: the POU's kind follows the node, a used name
// becomes "%s_CopyOf_%d". Messages (the container's result text, "Init Task just only supports
// MSM type!") go through the UI services. The imported POU, or null when nothing was filed.
CPOU_BASE* fnImportPouFile(const QString& path, CTaskMgrBase& taskMgr, int nodeKind);

// Imports every POU of a list file as a program of the device (kind 9, a used name made free).
// A protected file asks first; anything but the right password files nothing. The file is read
// whole before anything is filed: a damaged file files nothing. True when the POUs were filed.
bool fnImportPouListFile(const QString& path, CTaskMgrBase& taskMgr, const FnAskPassword& fnAsk);

// --- the export dialog's rules -------------------------------------------------------------------
// The password rule of POUs and list files: empty, or 4 to 8 characters.
bool fnIsPasswordLengthValid(const QString& password);
// The proposed file name in a folder: ExpFileName0.mlb, ExpFileName1.mlb, ... the first that
// does not exist there.
QString fnProposeExportName(const QString& folder);

// The fields of the export dialog, as its OK reads them.
struct stExportInput {
    QString name;
    QString folder;
    QString password;
    QString confirm;
    QString comment;
    std::vector<CPOU_BASE*> pous; // the selected programs, in list order
};
// The field the dialog focuses after a refusal.
enum E_EXPORT_FIELD { FIELD_NONE, FIELD_NAME, FIELD_FOLDER, FIELD_PASSWORD, FIELD_CONFIRM, FIELD_LIST };
// OK of the export dialog: the checks in their order (with the overwrite question), then the
// write, then "完成" (string 193). The messages go through the UI services; the field to focus
// after a refusal goes to focus. True when the file was written.
bool fnRunListExport(const stExportInput& input, E_EXPORT_FIELD& focus);

// --- the POU library pane's folders ---------------------------------------------------------------
// One row of the pane: a list file of the folder with its POU count and comment.
struct stLibRow {
    QString fileName;
    int count = 0;
    QString comment;
};
// The rows of a folder, by file name: every file that reads as a POU list file (others, single
// POU files among them, are left out). False when the folder cannot be listed.
bool fnListLibraryFolder(const QString& folder, std::vector<stLibRow>& rows);
// The pane's folder of a selector index (0 system, 1 user) from the profile entry of section
// "LIB" ("SystemPou", "UserPou"); an empty entry, or one naming a folder that cannot be made,
// becomes "Lib/SystemPou" or "Lib/UserPou" beside the program, created and written back. Empty
// for other indices.
QString fnLibraryFolder(int index);
void fnSetLibraryFolder(int index, const QString& folder);

} // namespace poufile
