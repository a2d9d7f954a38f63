#pragma once

#include "link/DriveCodes.h"

#include <QString>

// The default machine key: what an empty key stands for, and the key a new drive holds. A key
// equal to it sends the program code unscrambled. One setting of the program's profile, shared by
// the editor and the download tool, whose default is "5821" (the drive simulator starts with that
// built-in value).
inline constexpr char kDefaultMachineKeySetting[] = "Keys/DefaultMachineKey";

QString fnGetDefaultMachineKey();
