#pragma once

#include "editors/ladder/LadderTip.h"

#include <QDialog>
#include <QPoint>

class IOutputPane;
class CPouViewLD;
class QComboBox;

// The tip of a MACRO, API or TRIGGER box: a borderless popup that draws the layout of
// fnLdTipForBox. The view owns one and shows it for the box head under the mouse.
class CDlgLD_Tip : public QWidget {
    Q_OBJECT
public:
    explicit CDlgLD_Tip(CPouViewLD* pView);
    // Lays out the box at (row, off) with instruction nKind and shows the tip near the screen
    // point; a box without a call, macro or textual POU leaves the tip as it was.
    bool fnShowForBox(int nKind, int row, int off, QPoint viewPoint, QPoint screenPoint);
    const stLdTipLayout& fnLayout() const { return m_layout; }
    // The library and API names of the last API box shown (empty before any).
    const QString& fnGetLib() const { return m_strLib; }
    const QString& fnGetApi() const { return m_strApi; }
    // A click hands the API's names to whoever shows the help for them.
    void fnSetHelpHandler(std::function<void(const QString& lib, const QString& api)> fn) {
        m_help = std::move(fn);
    }

protected:
    void paintEvent(QPaintEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    CPouViewLD* m_pView;
    stLdTipLayout m_layout;
    QString m_strLib, m_strApi;
    QPoint m_viewPoint;
    std::function<void(const QString&, const QString&)> m_help;
};

// What a click on a tip shows: the output pane's instruction-help tab, at the library entry's page
// when the tip last showed an API box (libFolder: the folder of the device's libraries).
void fnLdShowTipHelp(IOutputPane* pOutput, const QString& libFolder, const QString& lib, const QString& api);

// The font of the tip (Arial, 12 pixels, normal weight).
QFont fnLdTipFont();

// Dialog 470: another library for the API box at the cursor.
class CDlgReplaceLD_LibName : public QDialog {
    Q_OBJECT
public:
    CDlgReplaceLD_LibName(const QString& currentLib, QWidget* pParent = nullptr);
    QString fnGetLib() const { return m_strLib; }
    void accept() override;

private:
    QComboBox* m_pCombo;
    QString m_strLib;
};

// Runs the library choice; the chosen name, empty when cancelled or when there is none.
QString fnLdRunReplaceLibDialog(QWidget* pParent, const QString& currentLib);
