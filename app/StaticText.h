#pragma once

#include <QColor>
#include <QWidget>

// A static text with its own colours. The owner sets the fields directly.
class CStaticText : public QWidget {
    Q_OBJECT
public:
    explicit CStaticText(QWidget* parent = nullptr);

    QColor m_clrText{0, 0, 0};
    int m_nFormat = Qt::TextWordWrap; // flags for drawing the text
    bool m_bTransparent = true;
    bool m_bFilled = false;
    QColor m_clrFill;

    QString text() const { return m_strText; }
    // Hides the control while the text changes, then shows it again.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strText;
};

// Painting helpers shared by the views.
int fnGetTextWidth(const QString& text, const QFont& font);
int fnGetTextHeight(const QString& text, const QFont& font);
// A font like the given one with the face name and pixel height, normal width, weight 500.
QFont fnSelectFontOfHeight(const QString& faceName, const QFont& current, int height);
