#pragma once

#include <QDialog>
#include <QPixmap>

// The splash shown at start-up: the logo picture at the screen's top-left corner, closing itself
// (accepted) after 750 ms.
class CDlgLogo : public QDialog {
    Q_OBJECT
public:
    static constexpr int SHOW_MS = 750;

    explicit CDlgLogo(QWidget* parent = nullptr);
    const QPixmap& fnGetBitmap() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_bitmap;
};
