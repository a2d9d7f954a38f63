#pragma once

#include <QString>

#include <stdexcept>

// The one exception type for a failure that carries a message text for the user.
class CMsgException : public std::runtime_error {
public:
    explicit CMsgException(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& fnText() const { return m_text; }

private:
    QString m_text;
};
