#pragma once

// The add-watch dialog's rules without a window: the type that follows a typed address, the word
// count of a type, the address and range checks against the current device, and the row count.

#include <QString>

class CDeviceBase;

namespace WatchAddRules {

// After the address changed: a bit address of MV, MH, X, Y, DH, DV or SM selects BOOL, a word
// address there while BOOL is selected selects INT; a timer or counter selects DINT unless the
// type is NONE, BOOL or DINT. Otherwise the type stays.
int fnTypeAfterAddress(const QString& address, int typeIndex);
// After the type changed: an address with "," keeps BOOL.
int fnTypeAfterTypeChange(const QString& address, int typeIndex);
// The length field for a type: 0 BOOL, 1 INT, 2 DINT, 3 REAL48, unchanged for NONE.
int fnLengthOfType(int typeIndex, int currentLength);
// 0 valid (the address takes the checked form), -2 not a watchable address of the device, -3
// empty. Without a device every non-empty text passes.
int fnCheckAddress(CDeviceBase* pDevice, QString& address);
// A word address of MH, DH or DV and its words must end inside the area.
bool fnCheckRange(CDeviceBase* pDevice, const QString& address, int typeIndex, int length);
// The count field: its decimal value when every character is a digit (empty gives 0), else 1.
int fnParseCount(const QString& text);
// The most rows one OK adds.
inline constexpr int kMaxAddCount = 1000;
// Every row that OK would add (count rows from the address on) checked against its area of the
// device: empty when all fit, else the message that says which row does not ("Address is
// overflow!" with the area's range) or that the count is out of its range.
QString fnCheckRows(CDeviceBase* pDevice, const QString& address, int typeIndex, int length, int count);
// What OK stores: a timer or counter keeps NONE, BOOL or DINT, anything else becomes DINT.
int fnTypeOnOk(const QString& address, int typeIndex);

} // namespace WatchAddRules
