#pragma once

// The text of an error code of the drive's PLC (the ERR register of a task's register record, a
// task's error code): "(0x%04hX)" and the text of the code's string, or of string 237 for a code
// the table does not list. Code 0 stands for "the ERR register now": its value as "0x%04hX".

#include <QString>

#include <cstdint>

QString fnGetPlcErrorText(std::uint16_t code);
// The string id of a code, 237 for a code that is not in the table.
int fnGetPlcErrorStringId(std::uint16_t code);
// The ERR word of the online state's register record.
std::uint16_t fnGetErrRegister();
