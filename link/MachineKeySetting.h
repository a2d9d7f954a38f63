#pragma once

#include "link/DriveCodes.h"

#include <QString>

// The default machine key: what an empty key stands for, and the key a new drive holds. A key
// equal to it sends the program code unscrambled. One setting ("Keys/DefaultMachineKey" in the
// program's profile) whose default is "5821", shared by the editor, the download tool and the
// drive simulator.
QString fnGetDefaultMachineKey();
