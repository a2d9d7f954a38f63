#pragma once

#include <QMdiSubWindow>
#include <QObject>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

// The restore form: two file paths with browse buttons and an "open file" button. It holds
// nothing of the project, stores nothing, and its button does nothing; no command opens it, the
// template only exists so that the kind is registered.
class CRestoreDoc : public QObject {
    Q_OBJECT
public:
    // The callback runs when the document goes (the main frame forgets its form).
    explicit CRestoreDoc(std::function<void()> onDestroyed, QObject* parent = nullptr)
        : QObject(parent), m_onDestroyed(std::move(onDestroyed)) {}
    ~CRestoreDoc() override {
        if (m_onDestroyed)
            m_onDestroyed();
    }

private:
    std::function<void()> m_onDestroyed;
};

// A path field with its file-browse button (any file, no default extension).
class CBrowseEdit : public QWidget {
    Q_OBJECT
public:
    explicit CBrowseEdit(QWidget* parent = nullptr);
    QLineEdit* fnGetEdit() const { return m_pEdit; }

private:
    QLineEdit* m_pEdit;
};

class CRestoreView : public QWidget {
    Q_OBJECT
public:
    explicit CRestoreView(QWidget* parent = nullptr);
    CBrowseEdit* fnGetPathField(int n) const { return n == 0 ? m_pPath1 : m_pPath2; }
    QPushButton* fnGetOpenButton() const { return m_pOpen; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* m_pOpen;
    CBrowseEdit* m_pPath1; // control 1440
    CBrowseEdit* m_pPath2; // control 1439
};

class CRestoreFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CRestoreFrame(std::function<void()> onDocumentGone, QWidget* parent = nullptr);
    CRestoreView* fnGetView() const { return m_pView; }

private:
    CRestoreView* m_pView;
};
