#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

class CLadder;

// The tables that a ladder's cells point into besides the grid: the POU's symbol map (names of
// operand cells), the ladder's string map (MACRO boxes), its API map (API boxes) and the POU's
// trigger table (TRIGGER boxes). Undo keeps a copy with every record, so that an undone box
// names the entry it named before even after the entry was collected and handed to another box;
// the clipboard carries the entries a block refers to.

struct STLadderApiEntry {
    QString strLib;
    QString strApi;
    QStringList inArgs, outArgs, inOutArgs;
    int nTask = -1;
    int nCondition = 0;
    bool operator==(const STLadderApiEntry&) const = default;
};

struct STLadderTrigEntry {
    int nTask = -1;
    QString strPou;
    int nMode = 0;
    bool operator==(const STLadderTrigEntry&) const = default;
};

struct STLadderStrEntry {
    QString strText;
    std::int32_t nInfo = 0;
    bool operator==(const STLadderStrEntry&) const = default;
};

// Only used entries are held, by their index.
struct STLadderSideTables {
    std::map<int, STLadderStrEntry> symbols;
    std::map<int, STLadderStrEntry> macros;
    std::map<int, STLadderApiEntry> apis;
    std::map<int, STLadderTrigEntry> triggers;
    bool operator==(const STLadderSideTables&) const = default;
};

// Every used entry of the ladder's tables (a table the ladder or its owner does not have is empty).
STLadderSideTables fnReadLadderSideTables(const CLadder& lad);
// Writes every entry of the copy back at its index; entries used since then stay (nothing the
// restored grid names can be among them, and the collect operations free them later).
void fnRestoreLadderSideTables(CLadder& lad, const STLadderSideTables& t);

// Single entries of the live tables (false when the index holds nothing).
bool fnGetLadderSymbol(const CLadder& lad, int index, STLadderStrEntry& e);
bool fnGetLadderMacro(const CLadder& lad, int index, STLadderStrEntry& e);
bool fnGetLadderApi(const CLadder& lad, int index, STLadderApiEntry& e);
bool fnGetLadderTrigger(const CLadder& lad, int index, STLadderTrigEntry& e);

// Entries added for a pasted box or operand: the new index, or -1 when the table cannot take it
// (full, or the ladder has no such table). bCollect first frees the entries no cell of the grid
// names: only for the first entry of a paste, as the entries added before are not in the grid yet.
int fnAddLadderSymbol(CLadder& lad, const QString& name, bool bCollect);
int fnAddLadderMacro(CLadder& lad, const STLadderStrEntry& e, bool bCollect);
int fnAddLadderApi(CLadder& lad, const STLadderApiEntry& e, bool bCollect);
int fnAddLadderTrigger(CLadder& lad, const STLadderTrigEntry& e, bool bCollect);
