#pragma once

#include <QMdiSubWindow>
#include <QObject>
#include <QSplitter>

// The document of an editor window. It is never loaded or saved on its own (the project file
// holds everything) and frees nothing of the project: it only points at what it shows.
class CBaseDoc : public QObject {
    Q_OBJECT
public:
    explicit CBaseDoc(void* pObject = nullptr, QObject* parent = nullptr)
        : QObject(parent), m_pObject(pObject) {}
    void* fnGetObject() const { return m_pObject; }
    void fnSetObject(void* pObject) { m_pObject = pObject; }
    // Only stored; whether anything needs saving is the project's modified flag.
    void fnSetModifiedFlag(bool bModified) { m_bModified = bModified; }
    bool fnIsModified() const { return m_bModified; }

protected:
    void* m_pObject = nullptr;
    bool m_bModified = false;
};

// The child frame of an editor window: closing it never asks to save, whatever its document
// says, since the data belongs to the project.
class CBaseFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CBaseFrame(QWidget* parent = nullptr);
    // The word selected in the window's MSM editor, which the main search takes; empty in
    // every other window.
    virtual QString fnGetActiveWord() const { return QString(); }
    // Raises (step > 0) or lowers the ladder editor's detail rows; false in a window without
    // them.
    virtual bool fnStepDetailHeight(int /*step*/) { return false; }
    // The slot a ladder window's view holds in the monitor's registry; 0 in every other window.
    virtual int fnGetLadderMonitorSlot() const { return 0; }

protected:
    void closeEvent(QCloseEvent* event) override;
};

// A splitter that tells its owner when the user has let go of the split bar, so that the
// owner can remember the chosen sizes.
class CSplitCtrl : public QSplitter {
    Q_OBJECT
public:
    explicit CSplitCtrl(Qt::Orientation orientation, QWidget* parent = nullptr)
        : QSplitter(orientation, parent) {}

signals:
    // A left-button release on a split bar (the frame's message 32818).
    void splitBarReleased();

protected:
    QSplitterHandle* createHandle() override;
};
