#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the storage layer: a file that cannot be read or written, or a value
// that cannot be converted. It carries a text meant for the user.
class DataFileError : public std::runtime_error {
public:
    explicit DataFileError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// A value in a data file or a record that cannot be turned into a number, date or time.
class ConversionError : public DataFileError {
public:
    using DataFileError::DataFileError;
};

// A data file larger than the program loads: it was not read, and must not be written over.
class FileTooLargeError : public DataFileError {
public:
    using DataFileError::DataFileError;
};
