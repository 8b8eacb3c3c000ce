/*
 * Reads the login name for the real user id from the password database, falling back to the USER
 * variable and then to "Unknown".
 */
#include "printing/LoginUserName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString LoginUserName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it sets no limit, and a 16384-byte buffer is used then.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    const QString fromEnvironment = qEnvironmentVariable("USER");
    return fromEnvironment.isEmpty() ? QStringLiteral("Unknown") : fromEnvironment;
}
