/*
 * Copies a span of ladder grid cells to a byte block and back, together with the symbol, macro,
 * API and trigger entries the cells refer to. fnComputeClipInfo splits a selection into a first
 * partial row, whole middle rows and a last partial row. fnMakeClipBlock copies those bytes and
 * gathers the referenced entries, keyed by their indexes in the source ladder. fnEncodeClipBlock
 * writes a 40-byte little-endian header, the cells and a tagged side-table section, and
 * fnDecodeClipBlock reads it back, checking each length and layout field. Before a paste,
 * fnRebindClipCells adds each gathered entry to the target ladder and rewrites the cells' indexes
 * to the new ones.
 */
#include "editors/ladder/LadderClip.h"
#include "editors/ladder/LadderViewCommands.h"

#include "assembler/InstSetTable.h"
#include "editors/ladder/LadderCell.h"
#include "ladder/Ladder.h"
#include "pou/PouBase.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace ldcell;

namespace {

// Header bytes: eight int fields and two unsigned ones (instance and view), 4 bytes each, so the
// cells begin at byte 40.
constexpr int kHeader = 40;
constexpr int kAreaName = 19;
// Tag and version that open the side-table section; a reader rejects the section unless both
// match.
constexpr char kTablesMagic[4] = {'M', 'V', 'K', 'L'};
constexpr std::uint32_t kTablesVersion = 1;
// Bounds of what a reader accepts: entries per table, characters per text, texts per list.
constexpr std::uint32_t kMaxEntries = 4096;
constexpr std::uint32_t kMaxText = 4096;
constexpr std::uint32_t kMaxList = 256;
// Upper bound on the middle rows a decoded layout may claim.
constexpr int kMaxRows = 100000;

// The cells of a block with the grid offset each one lands on; comment rows are passed over.
void forEachCell(QByteArray& cells, int startOff, int rowBytes,
                 const std::function<void(uint8_t*, int)>& fn) {
    auto* p = reinterpret_cast<uint8_t*>(cells.data());
    const int n = static_cast<int>(cells.size());
    // Only whole cells are visited; trailing bytes shorter than LD_CELL are ignored.
    for (int pos = 0; pos + LD_CELL <= n;) {
        // The offset is taken modulo the row width, so a block that starts mid-row still maps each
        // cell to its column. A comment row is detected only at column 0 and is skipped whole,
        // rowBytes at a time.
        const int off = (startOff + pos) % rowBytes;
        if (off == 0 && isCommentRow(p + pos)) {
            pos += rowBytes;
            continue;
        }
        fn(p + pos, off);
        pos += LD_CELL;
    }
}

// Instruction index of a box cell, found from its word; every other kind gives -1, which matches
// none of the MACRO, API or TRIGGER tests.
int boxInst(const uint8_t* c) {
    return kind(c) == CK_BOX ? fnGetInstIndexByCode(static_cast<uint16_t>(word(c))) : -1;
}

// A cell whose 12-bit symbol field names an entry of the owner's symbol map.
bool namesSymbol(const uint8_t* c) {
    // Name cells (area kAreaName) are left out because their symbol field holds their box's index,
    // which fnRebindClipCells rewrites separately.
    return !isHead(kind(c)) && kind(c) != CK_EMPTY && area(c) != kAreaName && symbol(c) > 0;
}

// Serialises into a growing byte array, with every integer in little-endian order.
class CWriter {
public:
    void u32(std::uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        m_out.append(b, 4);
    }
    void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
    // A text is its UTF-16 unit count followed by two bytes per unit, and it is cut to kMaxText
    // units so that written data always passes the reader's limit. "AB" becomes 02 00 00 00 41 00
    // 42 00.
    void text(const QString& s) {
        const QString t = s.left(static_cast<int>(kMaxText));
        u32(static_cast<std::uint32_t>(t.size()));
        for (const QChar ch : t) {
            char b[2];
            qToLittleEndian(ch.unicode(), b);
            m_out.append(b, 2);
        }
    }
    // A list keeps at most kMaxList items, and the items beyond that are dropped.
    void list(const QStringList& l) {
        const int n = std::min<int>(static_cast<int>(l.size()), static_cast<int>(kMaxList));
        u32(static_cast<std::uint32_t>(n));
        for (int i = 0; i < n; ++i)
            text(l[i]);
    }
    QByteArray& out() { return m_out; }

private:
    QByteArray m_out;
};

// Reads from a position in a byte array held by reference, so the array must outlive the reader.
// Each read returns false when too few bytes remain.
class CReader {
public:
    CReader(const QByteArray& in, qsizetype pos) : m_in(in), m_pos(pos) {}
    bool u32(std::uint32_t& v) {
        if (m_in.size() - m_pos < 4)
            return false;
        v = qFromLittleEndian<std::uint32_t>(m_in.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool i32(int& v) {
        std::uint32_t u = 0;
        if (!u32(u))
            return false;
        v = static_cast<int>(u);
        return true;
    }
    // A count above max fails the read, which bounds what a bad length can make the reader
    // allocate.
    bool count(std::uint32_t& n, std::uint32_t max) { return u32(n) && n <= max; }
    bool text(QString& s) {
        std::uint32_t n = 0;
        // The remaining-bytes check comes before resize, so a length longer than the data fails
        // without allocating.
        if (!count(n, kMaxText) || static_cast<std::uint64_t>(m_in.size() - m_pos) < 2ull * n)
            return false;
        s.resize(static_cast<qsizetype>(n));
        for (std::uint32_t i = 0; i < n; ++i)
            s[i] = QChar(qFromLittleEndian<std::uint16_t>(m_in.constData() + m_pos + 2 * i));
        m_pos += 2 * static_cast<qsizetype>(n);
        return true;
    }
    bool list(QStringList& l) {
        std::uint32_t n = 0;
        if (!count(n, kMaxList))
            return false;
        l.clear();
        for (std::uint32_t i = 0; i < n; ++i) {
            QString s;
            if (!text(s))
                return false;
            l << s;
        }
        return true;
    }
    // Table keys run from 1 to 0xFFFF; a key that is zero, negative or larger fails.
    bool index(int& i) { return i32(i) && i >= 1 && i <= 0xFFFF; }
    // Reading the tables succeeds only when the data ends exactly after the last table.
    bool atEnd() const { return m_pos == m_in.size(); }
    bool magic() {
        if (m_in.size() - m_pos < 4 || std::memcmp(m_in.constData() + m_pos, kTablesMagic, 4) != 0)
            return false;
        m_pos += 4;
        return true;
    }

private:
    const QByteArray& m_in;
    qsizetype m_pos;
};

// Order: tag, version, symbols, macros, APIs, triggers. Each table is a count followed by its
// entries, and readTables reads them in the same order.
void writeTables(CWriter& w, const STLadderSideTables& t) {
    w.out().append(kTablesMagic, 4);
    w.u32(kTablesVersion);
    // Symbols and macros share one entry shape (index, info, text), so one loop writes both.
    for (const auto* pool : {&t.symbols, &t.macros}) {
        w.u32(static_cast<std::uint32_t>(pool->size()));
        for (const auto& [i, e] : *pool) {
            w.i32(i);
            w.i32(e.nInfo);
            w.text(e.strText);
        }
    }
    w.u32(static_cast<std::uint32_t>(t.apis.size()));
    for (const auto& [i, e] : t.apis) {
        w.i32(i);
        w.i32(e.nTask);
        w.i32(e.nCondition);
        w.text(e.strLib);
        w.text(e.strApi);
        w.list(e.inArgs);
        w.list(e.outArgs);
        w.list(e.inOutArgs);
    }
    w.u32(static_cast<std::uint32_t>(t.triggers.size()));
    for (const auto& [i, e] : t.triggers) {
        w.i32(i);
        w.i32(e.nTask);
        w.i32(e.nMode);
        w.text(e.strPou);
    }
}

// On a failure this returns false with whatever entries were already stored, and fnDecodeClipBlock
// then clears them. A duplicate key overwrites the earlier entry.
bool readTables(CReader& r, STLadderSideTables& t) {
    std::uint32_t version = 0, n = 0;
    if (!r.magic() || !r.u32(version) || version != kTablesVersion)
        return false;
    for (auto* pool : {&t.symbols, &t.macros}) {
        if (!r.count(n, kMaxEntries))
            return false;
        for (std::uint32_t k = 0; k < n; ++k) {
            int i = 0;
            STLadderStrEntry e;
            if (!r.index(i) || !r.i32(e.nInfo) || !r.text(e.strText))
                return false;
            (*pool)[i] = e;
        }
    }
    if (!r.count(n, kMaxEntries))
        return false;
    for (std::uint32_t k = 0; k < n; ++k) {
        int i = 0;
        STLadderApiEntry e;
        if (!r.index(i) || !r.i32(e.nTask) || !r.i32(e.nCondition) || !r.text(e.strLib) ||
            !r.text(e.strApi) || !r.list(e.inArgs) || !r.list(e.outArgs) || !r.list(e.inOutArgs))
            return false;
        t.apis[i] = e;
    }
    if (!r.count(n, kMaxEntries))
        return false;
    for (std::uint32_t k = 0; k < n; ++k) {
        int i = 0;
        STLadderTrigEntry e;
        if (!r.index(i) || !r.i32(e.nTask) || !r.i32(e.nMode) || !r.text(e.strPou))
            return false;
        t.triggers[i] = e;
    }
    return r.atEnd();
}

// Checks the decoded header against the row width R so that later cell walks stay inside the
// copied bytes. nFirstOff must be 0 because part offsets count from the start of the block.
bool validLayout(const STLadderClipInfo& c, int R) {
    if (c.nTotal < LD_CELL || c.nTotal % LD_CELL || c.nFirstOff != 0 || c.nFirstLen < 0 || c.nFirstLen > R ||
        c.nLastLen < 0 || c.nLastLen > R || c.nMidRows < 0 || c.nMidRows > kMaxRows ||
        c.nMidLen != c.nMidRows * R || c.nTotal != c.nFirstLen + c.nMidLen + c.nLastLen)
        return false;
    // With no last part the block is a single partial row, so middle rows and a last length are
    // not allowed.
    if (c.nLastOff == 0)
        return c.nMidRows == 0 && c.nLastLen == 0 && c.nMidOff == 0;
    // Otherwise the parts must follow in order: the middle rows right after the first part (offset
    // 0 when there are none), then the last part right after them.
    return c.nLastOff == c.nFirstLen + c.nMidLen && c.nMidOff == (c.nMidRows ? c.nFirstLen : 0);
}

} // namespace

// s and so are the start row and column byte, e and eo the end row and column byte, and R the row
// width. For R=100, s=2, so=30, e=5, eo=20 this gives a first part of 70, two middle rows (200
// bytes at 70), a last part of 20 at 270, and a total of 290. When e is below s no branch runs and
// the info stays as constructed.
STLadderClipInfo fnComputeClipInfo(int s, int so, int e, int eo, int R) {
    STLadderClipInfo c;
    if (e == s) {
        // On one row the span is the bytes between the two columns, or zero when eo is not past
        // so.
        c.nFirstLen = std::max(0, eo - so);
        c.nTotal = c.nFirstLen;
    } else if (e - s == 1) {
        c.nFirstLen = R - so;
        c.nLastOff = c.nFirstLen;
        c.nLastLen = eo;
        c.nTotal = c.nFirstLen + c.nLastLen;
    } else if (e - s >= 2) {
        // An end column at the row width takes the end row whole, so that row counts as a middle
        // row and there is no last part.
        if (eo < R) {
            c.nLastLen = eo;
            c.nMidRows = e - s - 1;
        } else {
            c.nLastLen = 0;
            c.nMidRows = e - s;
        }
        c.nFirstLen = R - so;
        c.nMidOff = c.nFirstLen;
        c.nMidLen = c.nMidRows * R;
        c.nLastOff = c.nFirstLen + c.nMidLen;
        c.nTotal = c.nMidRows * R + c.nLastLen + c.nFirstLen;
    }
    return c;
}

std::uint32_t fnLadderClipInstance() {
    // The number is drawn once per process (function-local static), so every block made by this
    // run carries the same value.
    static const std::uint32_t n = QRandomGenerator::global()->generate();
    return n;
}

STLadderClipBlock fnMakeClipBlock(const CLadder& lad, const STLadderClipInfo& info, int startRow,
                                  int startOff, std::uint32_t viewId) {
    STLadderClipBlock b;
    b.info = info;
    b.nInstance = fnLadderClipInstance();
    b.nViewId = viewId;
    b.bHasTables = true;
    const int R = lad.fnGetRowWidth();
    const qsizetype from = static_cast<qsizetype>(startRow) * R + startOff;
    // The length is clamped so a selection that reaches past the grid copies only what exists; the
    // encoder pads the rest with zeros.
    const qsizetype n = std::clamp<qsizetype>(info.nTotal, 0, lad.fnGetGridBytes() - from);
    b.cells = QByteArray(reinterpret_cast<const char*>(lad.fnGetCells() + from), n);
    // Each referenced entry is stored under its index in the source ladder. A lookup that fails
    // leaves the entry out, and fnRebindClipCells later reports the gap.
    forEachCell(b.cells, startOff, R, [&](uint8_t* c, int) {
        STLadderStrEntry s;
        if (namesSymbol(c) && fnGetLadderSymbol(lad, symbol(c), s))
            b.tables.symbols[symbol(c)] = s;
        const int inst = boxInst(c);
        if (inst == CLadder::INST_MACRO && fnGetLadderMacro(lad, param(c), s))
            b.tables.macros[param(c)] = s;
        STLadderApiEntry a;
        if (inst == CLadder::INST_API && fnGetLadderApi(lad, param(c), a))
            b.tables.apis[param(c)] = a;
        STLadderTrigEntry t;
        if (inst == CLadder::INST_TRIGGER && fnGetLadderTrigger(lad, param(c), t))
            b.tables.triggers[param(c)] = t;
    });
    return b;
}

QByteArray fnEncodeClipBlock(const STLadderClipBlock& b) {
    CWriter w;
    const STLadderClipInfo& c = b.info;
    // The first field is the header plus the cell bytes, which is the offset where the side tables
    // start; the decoder derives nTotal from it.
    for (int v : {c.nTotal + kHeader, c.nMidRows, c.nFirstOff, c.nFirstLen, c.nMidOff, c.nMidLen, c.nLastOff,
                  c.nLastLen})
        w.i32(v);
    w.u32(b.nInstance);
    w.u32(b.nViewId);
    w.out().append(b.cells.left(c.nTotal));
    // Zero padding keeps the written cells exactly nTotal bytes long when fewer were copied.
    w.out().append(QByteArray(std::max<qsizetype>(0, c.nTotal - b.cells.size()), '\0'));
    if (b.bHasTables)
        writeTables(w, b.tables);
    return w.out();
}

bool fnDecodeClipBlock(const QByteArray& data, int rowBytes, STLadderClipBlock& b) {
    // b is reset first, so a false return leaves it empty instead of holding a previous block.
    b = STLadderClipBlock();
    CReader r(data, 0);
    int size = 0;
    STLadderClipInfo& c = b.info;
    // size is accepted only between the header length and the data length, so the cell slice lies
    // inside data.
    if (!r.i32(size) || size < kHeader || size > data.size() || !r.i32(c.nMidRows) || !r.i32(c.nFirstOff) ||
        !r.i32(c.nFirstLen) || !r.i32(c.nMidOff) || !r.i32(c.nMidLen) || !r.i32(c.nLastOff) ||
        !r.i32(c.nLastLen) || !r.u32(b.nInstance) || !r.u32(b.nViewId))
        return false;
    c.nTotal = size - kHeader;
    if (rowBytes <= 0 || !validLayout(c, rowBytes))
        return false;
    b.cells = data.mid(kHeader, c.nTotal);
    // Bytes past size hold the side tables. Bad tables do not fail the decode; they only mark the
    // block as having none, which fnRebindClipCells refuses.
    if (size < data.size()) {
        CReader t(data, size);
        b.bHasTables = readTables(t, b.tables);
        if (!b.bHasTables)
            b.tables = STLadderSideTables();
    }
    return true;
}

// Cells are rewritten in place, from indexes into the source ladder to new indexes in target. The
// function returns false with message set when the tables are missing or an add fails.
bool fnRebindClipCells(CLadder& target, STLadderClipBlock& b, int startOff, QString& message) {
    const int R = target.fnGetRowWidth();
    const QString missing = fnLadderText(61267, "剪貼簿的階梯圖缺少它所引用的資料，無法貼上!!");
    if (!b.bHasTables) {
        message = missing;
        return false;
    }
    // Every box must find its entry before anything is added.
    bool complete = true;
    forEachCell(b.cells, startOff, R, [&](uint8_t* c, int) {
        const int inst = boxInst(c);
        const int p = param(c);
        if ((inst == CLadder::INST_MACRO && !b.tables.macros.count(p)) ||
            (inst == CLadder::INST_API && !b.tables.apis.count(p)) ||
            (inst == CLadder::INST_TRIGGER && !b.tables.triggers.count(p)))
            complete = false;
    });
    if (!complete) {
        message = missing;
        return false;
    }
    // One flag per kind (symbol, macro, API, trigger), true only for the first add of that kind in
    // this paste.
    bool first[4] = {true, true, true, true};
    bool ok = true;
    // The name cells of a MACRO, API, TRIGGER or JUMP box carry the box's index too.
    int boxIndex = -1;
    forEachCell(b.cells, startOff, R, [&](uint8_t* c, int) {
        if (!ok)
            return;
        // Name cells follow their box in walk order, so they take the index the box has just
        // received. After a JUMP box or any other cell, boxIndex is -1 and the name cells are left
        // unchanged.
        if (isOperand(c) && area(c) == kAreaName) {
            if (boxIndex >= 0 && boxIndex <= CLadder::MAX_SYMBOL_INDEX)
                setSymbol(c, boxIndex);
            return;
        }
        // Any other cell ends the run of name cells that belongs to the previous box.
        boxIndex = -1;
        if (namesSymbol(c)) {
            const auto it = b.tables.symbols.find(symbol(c));
            const int i =
                it == b.tables.symbols.end() ? -1 : fnAddLadderSymbol(target, it->second.strText, first[0]);
            first[0] = false;
            // A name that cannot be bound is dropped: the cell keeps its address.
            setSymbol(c, i > 0 ? i : 0);
            return;
        }
        const int inst = boxInst(c);
        int i = 0;
        if (inst == CLadder::INST_MACRO) {
            // operator[] finds an existing key here, because the first pass checked every box.
            i = fnAddLadderMacro(target, b.tables.macros[param(c)], first[1]);
            first[1] = false;
            if (i < 0)
                message = CPOU_BASE::stFnTriggerFullText();
        } else if (inst == CLadder::INST_API) {
            i = fnAddLadderApi(target, b.tables.apis[param(c)], first[2]);
            first[2] = false;
            if (i < 0)
                message = fnLadderText(61268, "API 呼叫的設定已滿，無法貼上!!");
        } else if (inst == CLadder::INST_TRIGGER) {
            i = fnAddLadderTrigger(target, b.tables.triggers[param(c)], first[3]);
            first[3] = false;
            if (i < 0)
                message = CPOU_BASE::stFnTriggerFullText();
        } else {
            // JUMP boxes and the other boxes keep their words.
            return;
        }
        // A failed add stops the walk, and the cells already visited keep their rewritten indexes.
        if (i < 0) {
            ok = false;
            return;
        }
        // For example, an API box whose param was 7 in the source, and whose entry becomes index 3
        // in target, gets param 3, and its name cells get symbol 3.
        setParam(c, i);
        boxIndex = i;
    });
    return ok;
}
