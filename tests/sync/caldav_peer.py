#!/usr/bin/python3
"""The other side of the sync tests: a second CalDAV client (the python caldav module).

    caldav_peer.py URL [--user U --password P --ca FILE] COMMAND ...

COMMAND is one of
    mkcal                       make the calendar at URL
    list                        print the calendar's items as JSON: [{uid, kind, summary}]
    put UID KIND SUMMARY [LASTMOD [REMINDER]]
                                add or replace the item with that UID (KIND event or todo);
                                LASTMOD (yyyymmddThhmmssZ) goes into LAST-MODIFIED, an event
                                gets a display alarm REMINDER minutes before
    delete UID                  delete the item with that UID
"""
import argparse
import json
import sys

import caldav
import icalendar


def client(args):
    verify = args.ca if args.ca else True
    return caldav.DAVClient(args.url, username=args.user, password=args.password,
                            ssl_verify_cert=verify)


def calendar(args):
    return caldav.Calendar(client=client(args), url=args.url)


def objects(cal):
    """The calendar's objects; a sync report also names the deleted ones, which are left out."""
    for obj in cal.objects(load_objects=False):
        try:
            obj.load()
        except caldav.lib.error.NotFoundError:
            continue
        if obj.icalendar_instance is not None:
            yield obj


def items(cal):
    found = []
    for obj in objects(cal):
        for component in obj.icalendar_instance.walk():
            if component.name in ("VEVENT", "VTODO"):
                found.append({"uid": str(component.get("UID")),
                              "kind": "event" if component.name == "VEVENT" else "todo",
                              "summary": str(component.get("SUMMARY", "")),
                              "href": str(obj.url)})
                break
    return found


def find(cal, uid):
    for obj in objects(cal):
        for component in obj.icalendar_instance.walk():
            if component.name in ("VEVENT", "VTODO") and str(component.get("UID")) == uid:
                return obj
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("url")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--ca")
    parser.add_argument("command")
    parser.add_argument("rest", nargs="*")
    args = parser.parse_args()
    if args.command == "mkcal":
        c = client(args)
        response = c.request(args.url, "MKCALENDAR", "")
        if response.status not in (200, 201):
            sys.exit("MKCALENDAR answered %s" % response.status)
        return
    cal = calendar(args)
    if args.command == "list":
        print(json.dumps(items(cal)))
    elif args.command == "put":
        uid, kind, summary = args.rest[:3]
        lastmod = args.rest[3] if len(args.rest) > 3 else "20000101T000000Z"
        name = "VEVENT" if kind == "event" else "VTODO"
        lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//peer//test//EN", "BEGIN:" + name,
                 "UID:" + uid, "DTSTAMP:" + lastmod, "LAST-MODIFIED:" + lastmod,
                 "SUMMARY:" + summary]
        if name == "VEVENT":
            lines += ["DTSTART:20300115T090000Z", "DTEND:20300115T100000Z"]
            if len(args.rest) > 4:
                lines += ["BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:" + summary,
                          "TRIGGER:-PT%sM" % args.rest[4], "END:VALARM"]
        lines += ["END:" + name, "END:VCALENDAR", ""]
        text = "\r\n".join(lines)
        existing = find(cal, uid)
        if existing is not None:
            existing.data = text
            existing.save()
        elif name == "VEVENT":
            cal.save_event(text)
        else:
            cal.save_todo(text)
    elif args.command == "delete":
        hrefs = [item["href"] for item in items(cal) if item["uid"] == args.rest[0]]
        if not hrefs:
            sys.exit("no item " + args.rest[0])
        response = cal.client.request(hrefs[0], "DELETE")
        if response.status not in (200, 204):
            sys.exit("DELETE answered %s" % response.status)
    else:
        sys.exit("unknown command " + args.command)


if __name__ == "__main__":
    main()
