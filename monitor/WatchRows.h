#pragma once

// The rules of the monitor pane's watch list without a window: which rows a variable adds, what
// each column shows, how a value is read, shown and written, and the order of a sort. The rows
// themselves are the open project's watch list (model/WatchList.h), which the project saves.

#include "model/SetValue.h"
#include "model/WatchList.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CDriveCmdSet;
class CDeviceBase;

namespace WatchRows {

// Texts a row shows instead of a value, from the language tables.
QString fnReadErrorText();
QString fnTooManyWordsText();
// A raw-word row that holds no word count reads nothing and says so.
QString fnNoWordsText();
inline constexpr int kMaxRawWords = 50;

// The type list of the add-watch dialog: 0 raw words, 1 BOOL, 2 INT, 3 DINT, 4 REAL48.
enum E_TYPE_INDEX { TYPE_NONE, TYPE_BOOL, TYPE_INT, TYPE_DINT, TYPE_REAL48, TYPE_COUNT };
QString fnTypeOfIndex(int index);
int fnIndexOfType(const QString& type);

// Column 4: the type text, "NONE" for raw words.
QString fnTypeShown(const MonitorItem& item);
// Column 5 after a refill: "bit", "1", "2", "3", or the raw word count.
QString fnSizeText(const MonitorItem& item);
// Column 5 of a row just added: the operand's register in the drive, "0x%08X" of its word offset
// plus the model's register base (0x8000 on K-T and K-T-W, 0xC000 on Q7).
QString fnLocationText(int modelIndex, int wordOffset);
// INT and DINT rows carry the HEX check box.
bool fnHasHexBox(const MonitorItem& item);

// The rows of a variable: one per array element ("%s[%d]"), one per member of an object class
// ("%s.%s", or "[%d]%s.%s" for an array of objects). An object class that is not known adds
// nothing.
std::vector<MonitorItem> fnExpandVariable(const QString& name, const QString& address, const QString& type,
                                          int length, int reserved, bool bHex);
// The rows of the add-watch dialog: count rows at consecutive addresses, decimal.
std::vector<MonitorItem> fnItemsFromDialog(const QString& address, const QString& comment, int typeIndex,
                                           int length, int count);

// Whether every word a row reads or writes lies inside its area of the device (its size in the
// device's set-up); pWhy gets "Address is overflow!" with the area's range. A row without a
// word index of a known area passes (nothing to place), as does any row without a device.
bool fnRowInArea(const CDeviceBase* pDevice, const MonitorItem& item, QString* pWhy = nullptr);
// The text the value column shows for a row outside its area.
QString fnOverflowText();

// One read of a row through the command set, as the value column shows it. A row outside its
// area of the current device is not read. With pNoAnswer: whether the read failed because the
// drive gave no answer at all, or the port failed (the text is then the read error, which is no
// value of the row's: a caller keeps the row's last value instead).
QString fnReadValueText(CDriveCmdSet& cmd, const MonitorItem& item, bool* pNoAnswer = nullptr);
// The value column when the HEX box changes: decimal text to "0x%04X" of an INT's 16-bit pattern
// or "0x%08X" of a DINT's, or hexadecimal text back to "%d". The item's decimal flag follows the
// box.
QString fnApplyHexFlag(MonitorItem& item, const QString& valueText, bool bHex);
// A typed set value in upper case; a "0X" number is replaced by its decimal text: on an INT or DINT
// row when the check of the row's type takes it (the type's bit pattern, at most 4 or 8 digits),
// on a BOOL or REAL48 row with one to eight digits (a raw-word row keeps its hexadecimal text as
// typed). Any other text stays as typed, for the check of the value to refuse.
QString fnNormalSetValue(const MonitorItem& item, const QString& text);

// Writes a typed value into the drive; true when the drive acknowledged the write. A value the
// drive then holds is no part of that: the drive's program may change it at once. With pNote the
// value is read back after an acknowledged write, and pNote says what the drive holds when that is
// another value (or that it could not be read); it is left empty otherwise. Only a write whose
// reply was lost is judged by what the drive holds afterwards. False when the type or value is
// refused (nothing is written then), or when the write failed and the drive does not hold the
// value; pWhy says which (the value and the range it must be in, the row's area, the link's text,
// and the value the drive holds).
bool fnWriteValue(CDriveCmdSet& cmd, const MonitorItem& item, const QString& text, QString* pWhy = nullptr,
                  QString* pNote = nullptr);
// Exchange sort by comment (0), address (1) or type text (2), by UTF-16 code units.
void fnSortItems(std::vector<MonitorItem>& items, int key);

} // namespace WatchRows

// The watch list's entry for the editors: the rows of a variable go to the open project's watch
// list and the monitor pane hears of them. Returns the number of rows added.
int fnAddWatchVariable(const QString& name, const QString& address, const QString& type, int length = -1,
                       int reserved = 0, bool bHighlight = false, bool bHex = false);
// After the open project's watch list was changed directly: rows appended from index first (with
// the highlight), or, with first -1, any change; the pane shows it again.
void fnWatchListChanged(int first = -1, bool bHighlight = false);
// The monitor pane: told of rows appended (first new index, highlight) or of a changed list (-1).
void fnSetWatchListListener(std::function<void(int firstNew, bool bHighlight)> listener);
