#pragma once

#include "link/ModbusMaster.h"

#include <memory>

// The link that fits a drive model and the connector chosen in the link settings: models 0
// (K-T) and 2 (K-T-W) get the synchronous CN3 link when the connector is 3 and the CN4 link
// otherwise; model 1 (Q7) always gets the Q7 link.
std::unique_ptr<IModbusMaster> fnCreateCommLink(int nModelIndex, int nConnector);
