#pragma once

#include "editors/text/ColorEditModel.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QVector>

#include <memory>
#include <vector>

class QMenu;

// The text editor control: paints the model of its text (margin with line numbers and marks,
// coloured characters, selection, caret) and turns keys, mouse, wheel and scroll bars into the
// model's operations. Every rule of the text lives in the model.
class ColorEditWnd : public QAbstractScrollArea, public IColorEditObserver {
    Q_OBJECT
public:
    static constexpr int kMargin = 60;
    static inline const QColor kSelectionBack{49, 106, 197};
    static inline const QColor kSelectionText{255, 255, 255};
    static inline const QColor kMarginColour{237, 236, 235};
    static inline const QColor kLockedBack{230, 230, 230};
    static inline const QColor kLineNumber{100, 100, 100};
    static inline const QColor kReadOnlyA{255, 174, 201};
    static inline const QColor kReadOnlyB{228, 255, 120};
    static inline const QColor kReadOnlyMargin{255, 221, 120};

    // fontFace: the face of the 12-point font (the MSM view passes "Courier New"); fixed-pitch
    // faces with CJK coverage stand in when it is missing. pModel: the editor's model (the
    // Structured Text variant), a plain one when null.
    ColorEditWnd(QWidget* pParent, IColorEditOwner* pOwner, const QString& fontFace, bool bHScroll,
                 std::unique_ptr<CColorEditModel> pModel = nullptr);
    ~ColorEditWnd() override;

    CColorEditModel& fnModel() { return *m_pModel; }
    const CColorEditModel& fnModel() const { return *m_pModel; }
    int fnCharWidth() const { return m_nCharWidth; }
    int fnLineHeight() const { return m_nLineHeight; }
    // The caret's top-left corner in the text area's coordinates (popups are placed from it).
    QPoint fnCaretPoint() const;

    void fnSetReadOnlyBkColor(bool bAlternative);
    void fnShowReadOnlyLook(bool bOn);
    // A text the program fills (the compiled-code listing) shows no caret, focused or not; the
    // caret still moves and is still reported.
    void fnSetCaretHidden(bool bHidden);
    bool fnIsCaretHidden() const { return m_bCaretHidden; }
    // The background of the text (an error-catch POU has its own).
    void fnSetTextBackground(const QColor& colour);
    QColor fnGetBackground() const { return m_normalBack; }
    QColor fnGetMarginColour() const { return m_margin; }
    // The context menu 318 with the items enabled by the model's rules (the caller shows it).
    std::unique_ptr<QMenu> fnBuildContextMenu();
    // Command 33946: the window that shows the find and replace dialog (set by the host).
    std::function<void()> m_fnShowFind;
    // Ctrl+G: the window that asks for a line to go to (set by the host).
    std::function<void()> m_fnGotoLine;

    void fnOnEditEvent(CColorEditModel* pEditor, const stColorEditEvent& ev) override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void fnTakeFontMetrics();
    void fnSyncScrollBars();
    void fnTypeText(QKeyEvent* e);
    void fnPressAt(const QPoint& p, bool bShift);
    int fnClientRows() const;
    bool fnHasParentAnswer(int key, int flags);

    class CClipboard;
    std::unique_ptr<CColorEditModel> m_pModel;
    std::unique_ptr<CClipboard> m_pClipboard;
    QFont m_font;
    int m_nCharWidth = 10;
    int m_nLineHeight = 10;
    int m_nAscent = 8;
    bool m_bFixedPitch = true;
    // The font's glyphs of the printable ASCII characters, found once: a fixed-pitch run of them
    // is drawn at its cells without being shaped on every paint. Empty when the font lacks one.
    QRawFont m_rawFont;
    QVector<quint32> m_asciiGlyphs;
    // The glyphs of one paint by their colour, drawn together at its end (cells never overlap).
    struct stInkGlyphs {
        QColor ink;
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
    };
    std::vector<stInkGlyphs> m_inkGlyphs;
    // Draws n characters from x on the baseline, a cell each, in the colour: printable ASCII (with
    // the glyph table) joins its colour's glyphs, anything else is drawn at once.
    void fnDrawCells(QPainter& p, int x, int baseline, const QChar* s, int n, const QColor& ink);
    void fnFlushGlyphs(QPainter& p);
    QColor m_normalBack{255, 255, 255};
    QColor m_margin = kMarginColour;
    QColor m_readOnlyBack = kReadOnlyB;
    bool m_bMouseDown = false;
    QPoint m_dragOrigin;
    QPoint m_autoScrollPos;
    QBasicTimer m_autoScroll;
    bool m_bSyncing = false;
    bool m_bCaretHidden = false;
};
