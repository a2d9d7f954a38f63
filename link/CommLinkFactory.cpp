/*
 * The model is tested before the connector, so model 1 with connector 3 still gets the Q7 link.
 */
#include "link/CommLinkFactory.h"

#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"
#include "link/HCT_COMM_Q7.h"

std::unique_ptr<IModbusMaster> fnCreateCommLink(int nModelIndex, int nConnector) {
    if (nModelIndex == 1)
        return std::make_unique<CHCT_COMM_Q7>();
    if (nConnector == 3)
        return std::make_unique<CHCT_COMM_NORMAL>();
    return std::make_unique<CHCT_COMM>();
}
