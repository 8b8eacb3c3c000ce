#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One resource of a WebDAV multi-status answer (PROPFIND, REPORT), with the properties the sync
// asks for; a property the server did not give (or gave with an error status) stays empty.
struct DavResource {
    QString href; // the path, percent-decoded
    QString etag;
    QString contentType;
    bool isCollection = false;
    bool isCalendar = false;
    QString principal;      // current-user-principal
    QString calendarHome;   // calendar-home-set
    QStringList components; // supported-calendar-component-set: "VEVENT", "VTODO"...
};

// Reads a 207 answer. Anything that is not a multi-status document gives nothing and error.
std::optional<QList<DavResource>> ParseMultiStatus(const QByteArray& xml, QString& error);

// A path as the sync keeps it: percent-decoded, so that two spellings of one href compare equal.
QString NormalizedHref(const QString& href);
