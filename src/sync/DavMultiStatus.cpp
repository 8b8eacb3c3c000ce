/*
 * Parses the XML body of a WebDAV 207 answer into DavResource values. ParseMultiStatus checks that
 * the root is DAV: multistatus, then hands each response element to readResponse. readResponse
 * reads the href, an optional bare status and each propstat; readProp fills a scratch resource
 * from one prop, and only propstats with a 2xx status are merged in. Each helper starts on a start
 * element and ends after consuming its end tag, so the caller's loop resumes at the next sibling.
 */
#include "sync/DavMultiStatus.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace {

const QString kDav = QStringLiteral("DAV:");
const QString kCalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");

// Matching is by namespace URI, not prefix, so d:href and D:href both match when bound to DAV:.
bool is(const QXmlStreamReader& xml, const QString& ns, const char* name) {
    return xml.namespaceUri() == ns && xml.name() == QLatin1String(name);
}

// The first <href> inside the element the reader stands on.
QString hrefInside(QXmlStreamReader& xml) {
    QString href;
    // Every child is read to the end, so the caller's loop resumes after this element; only the
    // first href is kept.
    while (xml.readNextStartElement()) {
        if (href.isEmpty() && is(xml, kDav, "href"))
            href = NormalizedHref(xml.readElementText().trimmed());
        else
            xml.skipCurrentElement();
    }
    return href;
}

// One <prop>; it counts only when its propstat says 200.
void readProp(QXmlStreamReader& xml, DavResource& into) {
    while (xml.readNextStartElement()) {
        if (is(xml, kDav, "getetag")) {
            into.etag = xml.readElementText().trimmed();
        } else if (is(xml, kDav, "getcontenttype")) {
            into.contentType = xml.readElementText().trimmed();
        } else if (is(xml, kDav, "resourcetype")) {
            // resourcetype holds empty marker elements; each child is skipped to its end after
            // being checked, so collection plus C:calendar sets both flags.
            while (xml.readNextStartElement()) {
                if (is(xml, kDav, "collection"))
                    into.isCollection = true;
                else if (is(xml, kCalDav, "calendar"))
                    into.isCalendar = true;
                xml.skipCurrentElement();
            }
        } else if (is(xml, kDav, "current-user-principal")) {
            into.principal = hrefInside(xml);
        } else if (is(xml, kCalDav, "calendar-home-set")) {
            into.calendarHome = hrefInside(xml);
        } else if (is(xml, kCalDav, "supported-calendar-component-set")) {
            while (xml.readNextStartElement()) {
                if (is(xml, kCalDav, "comp"))
                    into.components
                        << xml.attributes().value(QStringLiteral("name")).toString().toUpper();
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
}

bool statusOk(const QString& statusLine) {
    // "HTTP/1.1 200 OK"
    const QStringList parts = statusLine.split(u' ', Qt::SkipEmptyParts);
    // The second word is the code: "HTTP/1.1 200 OK" gives true, "HTTP/1.1 404 Not Found" false,
    // and a line of fewer than two words false.
    return parts.size() >= 2 && parts[1].startsWith(u'2');
}

DavResource readResponse(QXmlStreamReader& xml, bool& gone) {
    DavResource resource;
    gone = false;
    while (xml.readNextStartElement()) {
        if (is(xml, kDav, "href")) {
            resource.href = NormalizedHref(xml.readElementText().trimmed());
        } else if (is(xml, kDav, "status")) {
            // A response without properties: a 404 means the resource is gone.
            gone = !statusOk(xml.readElementText().trimmed());
        } else if (is(xml, kDav, "propstat")) {
            // A propstat's status may follow its prop, so properties go into a scratch resource
            // first and are merged only when that status is 2xx.
            DavResource found;
            bool ok = true;
            while (xml.readNextStartElement()) {
                if (is(xml, kDav, "prop"))
                    readProp(xml, found);
                else if (is(xml, kDav, "status"))
                    ok = statusOk(xml.readElementText().trimmed());
                else
                    xml.skipCurrentElement();
            }
            if (!ok)
                continue;
            // Across several successful propstats a later non-empty text wins, flags are or-ed and
            // component names accumulate.
            if (!found.etag.isEmpty())
                resource.etag = found.etag;
            if (!found.contentType.isEmpty())
                resource.contentType = found.contentType;
            resource.isCollection |= found.isCollection;
            resource.isCalendar |= found.isCalendar;
            if (!found.principal.isEmpty())
                resource.principal = found.principal;
            if (!found.calendarHome.isEmpty())
                resource.calendarHome = found.calendarHome;
            resource.components += found.components;
        } else {
            xml.skipCurrentElement();
        }
    }
    return resource;
}

} // namespace

QString NormalizedHref(const QString& href) {
    QUrl url(href);
    QString path = url.isRelative() ? QUrl::fromPercentEncoding(href.toUtf8()) : url.path();
    return path;
}

std::optional<QList<DavResource>> ParseMultiStatus(const QByteArray& bytes, QString& error) {
    QXmlStreamReader xml(bytes);
    QList<DavResource> resources;
    if (!xml.readNextStartElement() || !is(xml, kDav, "multistatus")) {
        error = xml.hasError() ? xml.errorString()
                               : QStringLiteral("the answer is no WebDAV multi-status");
        return std::nullopt;
    }
    while (xml.readNextStartElement()) {
        if (is(xml, kDav, "response")) {
            bool gone = false;
            DavResource resource = readResponse(xml, gone);
            // Responses with a non-2xx bare status or without an href are dropped.
            if (!gone && !resource.href.isEmpty())
                resources << resource;
        } else {
            xml.skipCurrentElement();
        }
    }
    // A parse error after the root fails the whole answer, so a truncated body gives no partial
    // list.
    if (xml.hasError()) {
        error = xml.errorString();
        return std::nullopt;
    }
    return resources;
}
