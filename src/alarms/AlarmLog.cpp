/*
 * Defines the alarms' log category and turns the error in flight into text.
 */
#include "alarms/AlarmLog.h"

#include "storage/DataFileError.h"

#include <exception>

Q_LOGGING_CATEGORY(lcAlarms, "dorvane.alarms")

QString CurrentErrorText() {
    try {
        // Rethrows the exception being handled, so the catches below can sort it by type.
        throw;
    } catch (const DataFileError& error) {
        return error.text();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("an error of unknown kind");
    }
}
