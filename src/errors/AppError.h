#pragma once

#include <QString>

#include <stdexcept>

namespace errors {

// Error numbers of our own. Database errors carry the driver's own code instead.
enum ErrorNumber : int {
    kOutOfMemory = 7,
    kDivisionByZero = 11, // a calculation divided by a factor of 0
    kNotANumber = 13, // a text read as a number is not one
    kInternalError = 51,
    kFileError = 75, // a file or folder could not be read or written
    kDatabaseError = 3000, // database error without a native code of its own
};

// A failure travelling to the boundary of the operation that hit it: a number and a
// description, as the error record shows them.
class AppError : public std::runtime_error {
public:
    AppError(int number, QString description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(std::move(description))
    {
    }

    int number() const { return m_number; }
    const QString& description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

} // namespace errors
