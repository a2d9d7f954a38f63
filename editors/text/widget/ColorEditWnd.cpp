/*
 * Shows and edits the text held by a CColorEditModel inside a scroll area. The widget owns the
 * model (a given one or one it makes), registers as its observer, and repaints and resyncs its
 * scroll bars on model events. Keys, mouse, wheel, focus and menu actions are turned into model
 * calls: command keys are claimed before window shortcuts, go-to-line and find go to the
 * m_fnGotoLine and m_fnShowFind callbacks, and other keys must first be allowed by the hosting
 * view through CEN_KEYDOWN before CEN_* notifications report typed characters and the caret.
 * Painting queues printable ASCII as glyph runs per colour and flushes them once per paint. Font
 * metrics and viewport size are pushed into the model at construction, on show and on resize.
 */
#include "editors/text/widget/ColorEditWnd.h"
#include "foundation/UiServices.h"

#include "editors/text/DisplayWidth.h"
#include "foundation/ToolbarStatus.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QGlyphRun>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
// One entry of the context menu; separatorAfter adds a separator below the entry.
struct stMenuItem {
    int id;
    // The built-in caption, with the key text after a tab; fnBuildContextMenu keeps that key text
    // even when a loaded string replaces the caption.
    const char* text; // UTF-8
    bool separatorAfter;
};
// Menu 318, in its order.
const stMenuItem kMenu318[] = {
    {CColorEditModel::CMD_ADD_MONITOR, "加入監控\t Ctrl+1", false},
    {CColorEditModel::CMD_GOTO_DEFINITION, "移至定義\t Ctrl+D", false},
    {CColorEditModel::CMD_STOP_BREAKPOINT, "停止斷點\t Ctrl+E", true},
    {CColorEditModel::CMD_SELECT_ALL, "全選\tCtrl+A", false},
    {CColorEditModel::CMD_FIND_REPLACE, "搜尋/取代\tCtrl+Shift+F", true},
    {CColorEditModel::CMD_UNDO, "復原\tCtrl+Z", false},
    {CColorEditModel::CMD_REDO, "取消復原\t Ctrl+Y", true},
    {CColorEditModel::CMD_CUT, "剪下\t Ctrl+X", false},
    {CColorEditModel::CMD_COPY, "拷貝\tCtrl+C", false},
    {CColorEditModel::CMD_PASTE, "貼上\tCtrl+V", true},
    {CColorEditModel::CMD_FORMAT_BY_INSTRUCTION, "依指令位置排版\tCtrl+I", false},
    {CColorEditModel::CMD_FORMAT_BY_PARAMETER, "依參數位置排版\tCtrl+P", false},
    {CColorEditModel::CMD_FORMAT_MIN_SPACE, "最小空間自動排版\tCtrl+R", false},
};

// The keys of the views' accelerator table that reach the editor's commands.
int fnCommandOfKey(int key, Qt::KeyboardModifiers mods) {
    // Returns 0 for any key that is not a command. Alt+F7 counts only without Ctrl; after that,
    // anything with Alt or without Ctrl is 0, and with Shift only F is mapped. So Ctrl+R gives
    // CMD_FORMAT_MIN_SPACE, while Ctrl+Shift+R gives 0.
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    if (alt && !ctrl && key == Qt::Key_F7)
        return CColorEditModel::CMD_COMPILE;
    if (!ctrl || alt)
        return 0;
    if (shift)
        return key == Qt::Key_F ? CColorEditModel::CMD_FIND_REPLACE : 0;
    switch (key) {
    case Qt::Key_F:
        // Inside a text the search is the text's own, not the output pane's.
        return CColorEditModel::CMD_FIND_REPLACE;
    case Qt::Key_R:
        return CColorEditModel::CMD_FORMAT_MIN_SPACE;
    case Qt::Key_1:
        return CColorEditModel::CMD_ADD_MONITOR;
    case Qt::Key_D:
        return CColorEditModel::CMD_GOTO_DEFINITION;
    case Qt::Key_E:
        return CColorEditModel::CMD_STOP_BREAKPOINT;
    case Qt::Key_A:
        return CColorEditModel::CMD_SELECT_ALL;
    case Qt::Key_Z:
        return CColorEditModel::CMD_UNDO;
    case Qt::Key_Y:
        return CColorEditModel::CMD_REDO;
    case Qt::Key_X:
        return CColorEditModel::CMD_CUT;
    case Qt::Key_C:
        return CColorEditModel::CMD_COPY;
    case Qt::Key_V:
        return CColorEditModel::CMD_PASTE;
    case Qt::Key_I:
        return CColorEditModel::CMD_FORMAT_BY_INSTRUCTION;
    case Qt::Key_K:
        return CColorEditModel::CMD_FORMAT_BY_PARAMETER;
    default:
        return 0;
    }
}

bool fnIsGotoLineKey(int key, Qt::KeyboardModifiers mods) {
    // Of Ctrl, Shift and Alt, only Ctrl may be held: Ctrl+G is true, Ctrl+Shift+G is false. Other
    // modifiers are masked out.
    return key == Qt::Key_G &&
           (mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

QColor fnColour(std::uint32_t ref) {
    // The low byte is red, the next green, the third blue, and the top byte is ignored: 0x0000FF00
    // is pure green, and 0 is black.
    return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                  static_cast<int>((ref >> 16) & 0xFF));
}
} // namespace

class ColorEditWnd::CClipboard : public IColorEditClipboard {
public:
    // Adapts the system clipboard to the model's clipboard interface; fnGetText returns false and
    // leaves text untouched when the clipboard holds no text.
    bool fnHasText() const override {
        const QMimeData* m = QApplication::clipboard()->mimeData();
        return m && m->hasText();
    }
    bool fnGetText(QString& text) const override {
        if (!fnHasText())
            return false;
        text = QApplication::clipboard()->text();
        return true;
    }
    bool fnSetText(const QString& text) override {
        QApplication::clipboard()->setText(text);
        return true;
    }
};

ColorEditWnd::ColorEditWnd(QWidget* pParent, IColorEditOwner* pOwner, const QString& fontFace, bool bHScroll,
                           std::unique_ptr<CColorEditModel> pModel)
    : QAbstractScrollArea(pParent),
      m_pModel(pModel ? std::move(pModel) : std::make_unique<CColorEditModel>(pOwner)),
      m_pClipboard(std::make_unique<CClipboard>()) {
    // The owner is set again so a supplied model also reports to this owner.
    if (pOwner)
        m_pModel->fnSetOwner(pOwner);
    // The model keeps plain pointers to the clipboard and to this widget as observer; the
    // destructor takes both back.
    m_pModel->fnSetClipboard(m_pClipboard.get());
    m_pModel->fnAddObserver(this);
    // The control id as a number becomes the object name, which is how the tests find editors.
    setObjectName(QString::number(m_pModel->fnGetCtrlId()));
    // The face asked for, then fixed-pitch faces that cover Latin and CJK text.
    m_font.setFamilies({fontFace, QStringLiteral("DejaVu Sans Mono"),
                        QStringLiteral("WenQuanYi Micro Hei Mono"),
                        QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    m_font.setStyleHint(QFont::Monospace);
    m_font.setPointSize(12);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(bHScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::ArrowCursor);
    // paintEvent fills the whole viewport itself, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // A click in a scroll bar's trough moves three quarters of a page, so that a quarter of what
    // was seen stays in view; the thumb keeps the size of the full page.
    const auto pageBy = [this](QScrollBar* bar, bool bVertical) {
        // actionTriggered arrives after the slider position has moved by the action but before the
        // value changes, so setting the position here replaces Qt's own page step.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, bVertical](int action) {
            if (action != QAbstractSlider::SliderPageStepAdd && action != QAbstractSlider::SliderPageStepSub)
                return;
            const CColorEditModel& m = *m_pModel;
            const int page = bVertical ? m.fnGetPageRows() : viewport()->width() / m_nCharWidth;
            const int from = bVertical ? m.fnGetTopLine() : m.fnGetLeftCol();
            const int step = page * 3 / 4;
            bar->setSliderPosition(
                std::max(action == QAbstractSlider::SliderPageStepAdd ? from + step : from - step, 0));
        });
    };
    pageBy(verticalScrollBar(), true);
    pageBy(horizontalScrollBar(), false);
    fnTakeFontMetrics();
}

ColorEditWnd::~ColorEditWnd() {
    m_pModel->fnRemoveObserver(this);
    m_pModel->fnSetClipboard(nullptr);
}

void ColorEditWnd::fnTakeFontMetrics() {
    const QFontMetrics fm(m_font);
    m_bFixedPitch = QFontInfo(m_font).fixedPitch();
    // The width of 'M' is used for a fixed-pitch font and the average width otherwise; the minimum
    // of 1 keeps every later division by the cell width valid.
    m_nCharWidth =
        std::max(1, m_bFixedPitch ? fm.horizontalAdvance(QLatin1Char('M')) : fm.averageCharWidth());
    m_nLineHeight = std::max(1, fm.height());
    m_nAscent = fm.ascent();
    m_asciiGlyphs.clear();
    m_rawFont = QRawFont::fromFont(m_font);
    if (m_bFixedPitch && m_rawFont.isValid()) {
        QString printable;
        // Builds the 95 printable ASCII characters, 0x20 to 0x7E, in order, so a glyph's index in
        // the table is its code minus 0x20.
        for (char16_t c = 0x20; c < 0x7F; ++c)
            printable += QChar(c);
        QVector<quint32> glyphs = m_rawFont.glyphIndexesForString(printable);
        // The table is kept only if the font maps every character; glyph 0 is the font's missing
        // glyph. The space at the front is not checked, because fnDrawCells never draws spaces.
        const bool complete = glyphs.size() == printable.size() &&
                              std::all_of(glyphs.begin() + 1, glyphs.end(), [](quint32 g) { return g != 0; });
        if (complete)
            m_asciiGlyphs = std::move(glyphs);
    }
    // Tells the model how many whole rows and cells fit, and how many cells the margin takes.
    m_pModel->fnSetViewport(fnClientRows(), viewport()->width() / m_nCharWidth, kMargin / m_nCharWidth);
    fnSyncScrollBars();
}

int ColorEditWnd::fnClientRows() const {
    // Counts whole rows only: a 500-pixel viewport with 19-pixel lines gives 26.
    return viewport()->height() / m_nLineHeight;
}

QPoint ColorEditWnd::fnCaretPoint() const {
    // With caret column 5, left column 2 and 10-pixel cells, x is 30 + kMargin - 1, one pixel
    // before the cell, so the 2-pixel caret sits on the cell's left edge.
    return QPoint((m_pModel->fnGetCaretCol() - m_pModel->fnGetLeftCol()) * m_nCharWidth + kMargin - 1,
                  (m_pModel->fnGetCaretLine() - m_pModel->fnGetTopLine()) * m_nLineHeight);
}

void ColorEditWnd::fnSetReadOnlyBkColor(bool bAlternative) {
    // Picks one of the two read-only backgrounds, uses it at once as the normal background, and
    // switches to the read-only margin.
    m_readOnlyBack = bAlternative ? kReadOnlyA : kReadOnlyB;
    m_normalBack = m_readOnlyBack;
    m_margin = kReadOnlyMargin;
    viewport()->update();
}

void ColorEditWnd::fnSetTextBackground(const QColor& colour) {
    m_normalBack = colour;
    viewport()->update();
}

void ColorEditWnd::fnShowReadOnlyLook(bool bOn) {
    // Switches between the stored read-only background and white, with the matching margin colour.
    m_normalBack = bOn ? m_readOnlyBack : QColor(255, 255, 255);
    m_margin = bOn ? kReadOnlyMargin : kMarginColour;
    viewport()->update();
}

void ColorEditWnd::fnSetCaretHidden(bool bHidden) {
    m_bCaretHidden = bHidden;
    viewport()->update();
}

void ColorEditWnd::fnOnEditEvent(CColorEditModel*, const stColorEditEvent& ev) {
    // Only events that change the line count, the width or the scroll position resync the bars;
    // every event repaints.
    if (ev.kind == stColorEditEvent::SCROLLED || ev.kind == stColorEditEvent::SCROLL_RANGE ||
        ev.kind == stColorEditEvent::ALL_CHANGED || ev.kind == stColorEditEvent::LINES_INSERTED ||
        ev.kind == stColorEditEvent::LINES_REMOVED)
        fnSyncScrollBars();
    viewport()->update();
}

void ColorEditWnd::fnSyncScrollBars() {
    // The flag stops the setValue calls below from reaching scrollContentsBy and writing the
    // values back into the model.
    m_bSyncing = true;
    const CColorEditModel& m = *m_pModel;
    const int pageRows = m.fnGetPageRows();
    // When there are more lines than fit, the range runs up to the last line, so any line can
    // become the top one: 100 lines with 26 rows give a range of 0 to 99. Otherwise the range is
    // 0.
    verticalScrollBar()->setRange(0, m.fnGetLineCount() > pageRows ? m.fnGetLineCount() - 1 : 0);
    // The page step is kept at 1 or more, even when the viewport has no whole row.
    verticalScrollBar()->setPageStep(std::max(pageRows, 1));
    verticalScrollBar()->setValue(m.fnGetTopLine());
    const int pageCols = m.fnGetPageColumns();
    horizontalScrollBar()->setRange(0, m.fnGetWidest() > pageCols ? m.fnGetWidest() - 1 : 0);
    horizontalScrollBar()->setPageStep(std::max(pageCols, 1));
    horizontalScrollBar()->setValue(m.fnGetLeftCol());
    m_bSyncing = false;
}

// Qt's pixel deltas are ignored; the bars' values are read as the model's top line and left
// column, and the model is written only where they differ.
void ColorEditWnd::scrollContentsBy(int, int) {
    // Guards against re-entry: setting the model's position can make it send an event that syncs
    // the bars back.
    if (m_bSyncing)
        return;
    m_bSyncing = true;
    if (verticalScrollBar()->value() != m_pModel->fnGetTopLine())
        m_pModel->fnSetTopLine(verticalScrollBar()->value());
    if (horizontalScrollBar()->value() != m_pModel->fnGetLeftCol())
        m_pModel->fnSetLeftCol(horizontalScrollBar()->value());
    m_bSyncing = false;
    viewport()->update();
}

// --- painting ----------------------------------------------------------------------------------

void ColorEditWnd::fnDrawCells(QPainter& p, int x, int baseline, const QChar* s, int n, const QColor& ink) {
    // The glyph path is taken only when the ASCII table loaded and all n characters are printable
    // ASCII; anything else is drawn at once with drawText.
    bool glyphs = !m_asciiGlyphs.isEmpty();
    for (int i = 0; i < n && glyphs; ++i)
        glyphs = s[i].unicode() >= 0x20 && s[i].unicode() < 0x7F;
    if (!glyphs) {
        p.setPen(ink);
        p.drawText(x, baseline, QString(s, n));
        return;
    }
    // Glyphs are queued per ink colour, with one bucket per colour that is reused on later paints.
    auto it = std::find_if(m_inkGlyphs.begin(), m_inkGlyphs.end(),
                           [&](const stInkGlyphs& g) { return g.ink == ink; });
    if (it == m_inkGlyphs.end()) {
        m_inkGlyphs.push_back({ink, {}, {}});
        it = m_inkGlyphs.end() - 1;
    }
    for (int i = 0; i < n; ++i) {
        // Spaces are skipped because the background under them is already painted.
        if (s[i] == QLatin1Char(' '))
            continue;
        // The index is the code minus 0x20, so 'A' (0x41) uses entry 33; with x at 40 and 10-pixel
        // cells, the third character is placed at 60.
        it->glyphs.append(m_asciiGlyphs[s[i].unicode() - 0x20]);
        it->positions.append(QPointF(x + i * m_nCharWidth, baseline));
    }
}

void ColorEditWnd::fnFlushGlyphs(QPainter& p) {
    // Draws one glyph run per colour and empties its bucket, so nothing queued carries over into
    // the next paint; the positions are absolute, hence the origin (0, 0).
    for (stInkGlyphs& g : m_inkGlyphs) {
        if (g.glyphs.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(m_rawFont);
        run.setGlyphIndexes(g.glyphs);
        run.setPositions(g.positions);
        p.setPen(g.ink);
        p.drawGlyphRun(QPointF(0, 0), run);
        g.glyphs.clear();
        g.positions.clear();
    }
}

void ColorEditWnd::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(m_font);
    const CColorEditModel& m = *m_pModel;
    // A locked model's background overrides the normal and read-only ones.
    const QColor back = m.fnIsLocked() ? kLockedBack : m_normalBack;
    const int vw = viewport()->width();
    const int vh = viewport()->height();
    p.fillRect(0, 0, vw, vh, back);
    const bool monitoring = m.fnIsMonitoring();
    const int cw = m_nCharWidth;
    const int h = m_nLineHeight;
    const int top = m.fnGetTopLine();
    // One extra row covers a partly visible bottom line: a 500-pixel view with 19-pixel lines
    // draws 27 rows, but never more than there are lines.
    const int end = std::min(top + vh / h + 1, m.fnGetLineCount());
    const int left = m.fnGetLeftCol();
    for (int i = top; i < end; ++i) {
        const int y = (i - top) * h;
        const QString& text = m.fnGetLines()[i];
        const CLineColours& colours = m.fnGetLineColours(i);
        int s = left;
        int x = kMargin;
        // When the left column falls inside a two-cell character, drawing starts one column
        // earlier and one cell into the margin so its right half shows; the margin painted after
        // the text covers the left half.
        if (fnIsInsideWideChar(text, left)) {
            s = left - 1;
            x = kMargin - cw;
        }
        const int n = static_cast<int>(text.size());
        // k is the index of the character at column s, and colours are indexed by character, not
        // by column; characters without a colour are drawn black.
        int k = std::max(fnGetCharCountForWidth(text, s), 0);
        int col = s;
        while (k < n && x < vw) {
            const bool selected = m.fnIsSelected(col, i);
            const QColor ink =
                selected
                    ? kSelectionText
                    : fnColour(k < static_cast<int>(colours.size()) ? colours[static_cast<size_t>(k)] : 0);
            const QColor fill = selected ? kSelectionBack : back;
            // A run of half-width characters of one colour is drawn in one piece (the font has
            // a fixed pitch); every other character in a cell of its own.
            int run = 1;
            int w = fnGetCharWidth(text[k]);
            if (w == 1 && m_bFixedPitch && text[k].unicode() < 0x80) {
                // Extends the run over following printable ASCII characters with the same colour
                // and selection state, stopping at the right edge of the viewport: an unselected "
                // LD X0" in one colour is one run of 6.
                while (k + run < n && text[k + run].unicode() < 0x80 && text[k + run].unicode() >= 0x20 &&
                       (k + run >= static_cast<int>(colours.size())
                            ? 0u
                            : colours[static_cast<size_t>(k + run)]) ==
                           (k >= static_cast<int>(colours.size()) ? 0u : colours[static_cast<size_t>(k)]) &&
                       m.fnIsSelected(col + run, i) == selected && x + run * cw < vw)
                    ++run;
                w = run;
            }
            // The whole view is filled with the background already.
            if (fill != back)
                p.fillRect(QRect(x, y, w * cw, h), fill);
            // w equals run for half-width runs, which fnDrawCells may queue as glyphs; a two-cell
            // character (w 2, run 1) is drawn directly.
            if (w == run) {
                fnDrawCells(p, x, y + m_nAscent, text.constData() + k, run, ink);
            } else {
                p.setPen(ink);
                p.drawText(x, y + m_nAscent, text.mid(k, run));
            }
            x += w * cw;
            col += w;
            k += run;
        }
        // Margin, marks, markers, line number.
        p.fillRect(0, y, kMargin, h, m_margin);
        // Markers are circles h - 6 pixels wide, centred in the margin.
        const int d = h - 6;
        const int dl = (kMargin - d) / 2;
        if (m.fnHasMarkOnLine(i)) {
            p.setPen(Qt::black);
            // A mark is red while monitoring and white otherwise; the mark index's blue circle and
            // the execution line's red bar and arrow appear only while monitoring.
            p.setBrush(monitoring ? QColor(255, 0, 0) : QColor(255, 255, 255));
            p.drawEllipse(dl, y + 3, d, d);
        }
        if (monitoring && i == m.fnGetMarkIndex()) {
            p.setPen(Qt::black);
            p.setBrush(QColor(0, 0, 255));
            p.drawEllipse(dl, y + 3, d, d);
        }
        if (monitoring && i == m.fnGetExecLine()) {
            p.setPen(QColor(255, 0, 0));
            p.setBrush(QColor(255, 0, 0));
            p.drawRect(dl, y + 7, d, h - 14);
            const QPoint tri[3] = {{dl + d, y + 2}, {dl + d + 10, y + 2 + (h - 4) / 2}, {dl + d, y + h - 2}};
            p.drawPolygon(tri, 3);
        }
        p.setBrush(Qt::NoBrush);
        const QString number = QString::number(i);
        // Line numbers start at 0 and go through the same glyph queue as the text.
        fnDrawCells(p, 0, y + m_nAscent, number.constData(), static_cast<int>(number.size()), kLineNumber);
    }
    // All queued glyphs are drawn after every line, and before the caret so the caret stays on
    // top.
    fnFlushGlyphs(p);
    // The caret is a 2-pixel black bar, drawn only while the widget has focus and the caret is not
    // hidden.
    if (hasFocus() && !m_bCaretHidden) {
        const QPoint c = fnCaretPoint();
        p.fillRect(c.x(), c.y(), 2, h, Qt::black);
    }
}

// --- keys --------------------------------------------------------------------------------------

bool ColorEditWnd::event(QEvent* e) {
    // The editor's own keys come before the main window's (its Ctrl+F searches the output).
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as a key press to this widget instead of
        // firing a window shortcut with the same key.
        auto* k = static_cast<QKeyEvent*>(e);
        if (fnCommandOfKey(k->key(), k->modifiers()) || fnIsGotoLineKey(k->key(), k->modifiers())) {
            e->accept();
            return true;
        }
    }
    // TAB is text here, not a focus move.
    if (e->type() == QEvent::KeyPress) {
        // QWidget's own event handling would move the focus on Tab and Backtab, so those keys go
        // straight to keyPressEvent.
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

bool ColorEditWnd::fnHasParentAnswer(int key, int flags) {
    // Without a hosting view there is nobody to refuse a key.
    return !m_pModel->fnHasParent() || m_pModel->fnNotifyParent(CEN_KEYDOWN, key, flags) != 0;
}

void ColorEditWnd::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    CColorEditModel& m = *m_pModel;
    // Go-to-line and the command keys are handled before the view is asked, so the view cannot
    // refuse them.
    if (fnIsGotoLineKey(key, mods)) {
        if (m_fnGotoLine)
            m_fnGotoLine();
        return;
    }
    if (const int id = fnCommandOfKey(key, mods)) {
        if (id == CColorEditModel::CMD_FIND_REPLACE) {
            if (m_fnShowFind)
                m_fnShowFind();
        } else {
            m.fnOnCommand(id);
        }
        return;
    }
    if (!fnHasParentAnswer(key, static_cast<int>(mods)))
        return;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Backspace:
        m.fnTypeBackspace();
        // The view hears of it as of a typed character (its completion follows the caret).
        m.fnNotifyParent(CEN_CHAR_AFTER, 8, static_cast<int>(mods));
        break;
    case Qt::Key_Delete:
        m.fnTypeDelete();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Return never types a line break; it only notifies the view, and only for editable
        // text.
        if (ctrl) {
            if (!m.fnIsReadOnly() && !m.fnIsLocked() && !m.fnIsMonitoring())
                m.fnNotifyParent(CEN_CTRL_ENTER, 13, static_cast<int>(mods));
            return;
        }
        fnTypeText(e);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The caret is moved, and extends the selection while Shift is held; the common ending
        // below then scrolls it into view and reports it.
        m.fnMoveCaretByKey(key, shift, ctrl);
        break;
    default:
        // Keys that type nothing change nothing (and mark nothing modified).
        if (!e->text().isEmpty())
            fnTypeText(e);
        return;
    }
    m.fnEnsureCaretVisible();
    if (hasFocus())
        m.fnNotifyParent(CEN_CARET_PLACED, m.fnGetCaretCol(), m.fnGetCaretLine());
}

void ColorEditWnd::fnTypeText(QKeyEvent* e) {
    CColorEditModel& m = *m_pModel;
    // Nothing is typed into text that is monitored, locked or read-only.
    if (m.fnIsMonitoring() || m.fnIsLocked() || m.fnIsReadOnly())
        return;
    const int flags = static_cast<int>(e->modifiers());
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    QString text = e->text();
    // Return and Tab are replaced by "\r" and "\t" so the loop below sends them to fnTypeEnter and
    // fnTypeTab.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        text = QStringLiteral("\r");
    else if (e->key() == Qt::Key_Tab)
        text = QStringLiteral("\t");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        int len = 1;
        const bool printable = fnIsPrintableAt(text, i, len);
        // Characters that are not printable are never inserted; without Ctrl they are still
        // reported after the fact, and with Ctrl (control codes) they are dropped silently.
        if (!printable && ch != u'\r' && ch != u'\t') {
            if (!ctrl)
                m.fnNotifyParent(CEN_CHAR_AFTER, ch.unicode(), flags);
            continue;
        }
        // The view hears of each character both before and after it is inserted.
        m.fnNotifyParent(CEN_CHAR_BEFORE, ch.unicode(), flags);
        if (ch == u'\t')
            m.fnTypeTab();
        else if (ch == u'\r')
            m.fnTypeEnter();
        else if (len == 2)
            m.fnInsertBlock(text.mid(i, 2));
        else
            m.fnTypeChar(ch);
        // A character that fnIsPrintableAt measures as two code units was inserted as one block,
        // so the loop steps past both.
        i += len - 1;
        m.fnNotifyParent(CEN_CHAR_AFTER, ch.unicode(), flags);
    }
    if (hasFocus())
        m.fnNotifyParent(CEN_CARET_PLACED, m.fnGetCaretCol(), m.fnGetCaretLine());
}

// --- mouse -------------------------------------------------------------------------------------

void ColorEditWnd::fnPressAt(const QPoint& pt, bool bShift) {
    m_bMouseDown = true;
    // x is measured from the text area's left edge; clicks in the margin, or on its last pixel,
    // count as column 0.
    const int x = pt.x() >= kMargin + 1 ? pt.x() - kMargin : 0;
    m_dragOrigin = QPoint(x, pt.y());
    setFocus(Qt::MouseFocusReason);
    const CColorEditModel& m = *m_pModel;
    // The column rounds to the nearest cell boundary: with 10-pixel cells, x 14 gives column 1 and
    // x 16 gives column 2, plus the left column.
    const int col = (x + m_nCharWidth / 2) / m_nCharWidth + m.fnGetLeftCol();
    const int line = pt.y() / m_nLineHeight + m.fnGetTopLine();
    m_pModel->fnClickAt(col, line, bShift);
}

void ColorEditWnd::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        fnPressAt(e->position().toPoint(), e->modifiers() & Qt::ShiftModifier);
    } else if (e->button() == Qt::MiddleButton) {
        fnPressAt(e->position().toPoint(), e->modifiers() & Qt::ShiftModifier);
        // A middle click places the caret like a left click and then asks the view to add a
        // monitor.
        m_pModel->fnNotifyParent(CEN_ADD_MONITOR, 0, 0);
    }
}

void ColorEditWnd::mouseMoveEvent(QMouseEvent* e) {
    if (!m_bMouseDown || !(e->buttons() & (Qt::LeftButton | Qt::MiddleButton)))
        return;
    const QPoint pt = e->position().toPoint();
    const int x = pt.x() - kMargin;
    const int y = pt.y();
    // Outside the viewport the drag is handed to a 30 ms timer that keeps scrolling toward the
    // last pointer position.
    if (y < 0 || y >= viewport()->height() || x < 0 || x >= viewport()->width()) {
        m_autoScrollPos = QPoint(x, y);
        m_autoScroll.start(30, this);
        return;
    }
    const CColorEditModel& m = *m_pModel;
    const double q = static_cast<double>(x) / m_nCharWidth;
    // Rounding follows the drag direction: with 10-pixel cells, x 25 gives 2 both to the right and
    // to the left of the origin, but x 20 to the left of it gives ceil(2) - 1 = 1, the cell on the
    // left.
    int col = x > m_dragOrigin.x() ? static_cast<int>(std::floor(q)) + m.fnGetLeftCol()
                                   : static_cast<int>(std::ceil(q)) - 1 + m.fnGetLeftCol();
    col = std::max(col, 0);
    const int line = y / m_nLineHeight + m.fnGetTopLine();
    m_pModel->fnDragTo(col, line);
    // Once the pointer is back inside and has moved, the auto-scroll stops.
    if (QPoint(x, y) != m_dragOrigin)
        m_autoScroll.stop();
}

void ColorEditWnd::mouseReleaseEvent(QMouseEvent*) {
    m_bMouseDown = false;
    m_autoScroll.stop();
}

void ColorEditWnd::timerEvent(QTimerEvent* e) {
    // Other timers go to the base class.
    if (e->timerId() != m_autoScroll.timerId()) {
        QAbstractScrollArea::timerEvent(e);
        return;
    }
    CColorEditModel& m = *m_pModel;
    const int line = m.fnGetCaretLine();
    // Each tick moves the caret one line down or up, its column clamped to that line's width, and
    // scrolls by one line; it stops at the last or first line.
    if (m_autoScrollPos.y() >= viewport()->height() && line < m.fnGetLineCount() - 1) {
        m.fnSetCaretPos(std::min(m.fnGetCaretCol(), m.fnGetLineWidth(line + 1)), line + 1);
        m.fnSetTopLine(m.fnGetTopLine() + 1);
    } else if (m_autoScrollPos.y() < 0 && line > 0) {
        m.fnSetCaretPos(std::min(m.fnGetCaretCol(), m.fnGetLineWidth(line - 1)), line - 1);
        if (m.fnGetTopLine() - 1 >= 0)
            m.fnSetTopLine(m.fnGetTopLine() - 1);
    }
}

void ColorEditWnd::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    CColorEditModel& m = *m_pModel;
    // A double click in the margin toggles a breakpoint on that line, but only with a project
    // open, online and with the program matched; otherwise it does nothing.
    if (pt.x() < kMargin) {
        const CToolbarStatus* st = CToolbarStatus::stFnGetInstance();
        if (m.fnIsProjectOpen() && st->fnIsOnline() && st->fnIsProgramMatched())
            m.fnToggleBreakpoint(pt.y() / m_nLineHeight + m.fnGetTopLine());
        return;
    }
    // Clearing the press state keeps a later move from dragging a selection.
    m_bMouseDown = false;
    setFocus(Qt::MouseFocusReason);
    const int x = pt.x() - kMargin;
    const int col = (x + m_nCharWidth / 2) / m_nCharWidth + m.fnGetLeftCol();
    const int line = pt.y() / m_nLineHeight + m.fnGetTopLine();
    m.fnSelectWordAt(col, line);
}

void ColorEditWnd::wheelEvent(QWheelEvent* e) {
    // Wheel turns with Shift or Ctrl are left unaccepted for other handlers.
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    const int w = e->angleDelta().y();
    if (w == 0)
        return;
    CColorEditModel& m = *m_pModel;
    // MulDiv(-w, 1, 120): rounded to the nearest.
    const int s = static_cast<int>(std::lround(-w / 120.0));
    int step;
    // One notch up (120) gives s = -1 and scrolls up 5 lines, one notch down gives s = 1 and 5
    // lines down, and a partial turn of 30 rounds to 0 and does not move. Downward steps are
    // capped at 5 lines.
    if (s == -1)
        step = w > 0 ? -5 : 5;
    else
        step = std::min(5 * s, 5);
    // The top line stays between 0 and the line count minus the page rows: with 100 lines and 26
    // rows, at most 74.
    int top = std::max(0, m.fnGetTopLine() + step);
    const int bottom = m.fnGetLineCount() - m.fnGetPageRows();
    if (top >= bottom)
        top = std::max(bottom, 0);
    if (top != m.fnGetTopLine())
        m.fnSetTopLine(top, false);
    e->accept();
}

void ColorEditWnd::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // Reporting the caret on focus lets the view update whatever follows the caret right away; the
    // repaint shows the caret.
    m_pModel->fnSendCommand(CEC_SETFOCUS);
    m_pModel->fnNotifyParent(CEN_CARET_PLACED, m_pModel->fnGetCaretCol(), m_pModel->fnGetCaretLine());
    viewport()->update();
}

void ColorEditWnd::focusOutEvent(QFocusEvent* e) {
    // Losing focus ends any drag and its auto-scroll.
    m_bMouseDown = false;
    m_autoScroll.stop();
    m_pModel->fnSendCommand(CEC_KILLFOCUS);
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

std::unique_ptr<QMenu> ColorEditWnd::fnBuildContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("318"));
    for (const stMenuItem& item : kMenu318) {
        // The text of the item's command in the active language, with the key after the tab.
        const QString builtin = QString::fromUtf8(item.text);
        // A loaded caption replaces the built-in one but keeps its tab and key text: a loaded
        // "Undo" gives "Undo\tCtrl+Z". An empty result keeps the built-in text whole.
        const QString text = fnGetUiServices()->fnLoadString(item.id);
        QAction* a = menu->addAction(text.isEmpty() ? builtin : text + builtin.mid(builtin.indexOf(u'\t')));
        // Each action is named by its command id number and enabled according to the model.
        a->setObjectName(QString::number(item.id));
        a->setEnabled(m_pModel->fnIsCommandEnabled(item.id));
        const int id = item.id;
        connect(a, &QAction::triggered, this, [this, id] {
            if (id == CColorEditModel::CMD_FIND_REPLACE) {
                if (m_fnShowFind)
                    m_fnShowFind();
            } else {
                m_pModel->fnOnCommand(id);
            }
        });
        if (item.separatorAfter)
            menu->addSeparator();
    }
    return menu;
}

void ColorEditWnd::contextMenuEvent(QContextMenuEvent* e) {
    setFocus(Qt::OtherFocusReason);
    // exec blocks until the menu closes, and the menu is destroyed on return; the focus is taken
    // first so its commands act on this editor.
    std::unique_ptr<QMenu> menu = fnBuildContextMenu();
    menu->exec(e->globalPos());
}

void ColorEditWnd::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // A resize changes how many rows and cells fit, so the model is told again and the bars are
    // resynced.
    m_pModel->fnSetViewport(fnClientRows(), viewport()->width() / m_nCharWidth, kMargin / m_nCharWidth);
    fnSyncScrollBars();
}

void ColorEditWnd::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    // Metrics are taken again once shown, when the viewport has its real size.
    fnTakeFontMetrics();
}
