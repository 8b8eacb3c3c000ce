#pragma once

#include <QString>

#include <stdexcept>

// A mail that cannot be sent as it stands (a bad server setting, a line break in a recipient,
// an unreadable attachment). It carries a text meant for the user.
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
