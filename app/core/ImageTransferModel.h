#pragma once

#include <QString>
#include <QStringList>

class CCfgExchange;
class CParaMgr;

// The texts of the image transfer dialog without a window: the progress lines of a read or a
// write, and the end report with the image's content.
namespace ImageTransfer {

enum E_STATE { ST_NONE = 0, ST_READING = 1, ST_LOADING = 2, ST_WRITING = 3, ST_SAVING = 4 };

inline constexpr int IDS_NO_DATA = 192; // "沒有正確的資料可供寫入"
inline constexpr int IDS_DONE = 193;    // "完成"
inline constexpr int IDS_FAILED = 177;  // "失敗"

// The line a progress step adds in a state; empty for steps without one.
QString fnProgressLine(int state, int percent);
// The end report of an operation in a state: "Fail!", or the image's content and "完成".
// pParas gives the parameter groups' sizes (may be null).
QStringList fnReportLines(int state, bool bSuccess, const CCfgExchange& image, const CParaMgr* pParas);

} // namespace ImageTransfer
