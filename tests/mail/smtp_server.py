#!/usr/bin/python3
"""A small SMTP server for the mail tests, on 127.0.0.1 and a free port.

  smtp_server.py serve --out DIR [options]   prints "READY <port>" once it listens, then serves
                                             until it is terminated
  smtp_server.py decode FILE                 prints the message in FILE as JSON, read with
                                             Python's email module

Every message taken is written to DIR as msg-<n>.eml with its envelope in msg-<n>.json; every
login attempt is recorded in DIR/auth.log (never the password itself).
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import signal
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def is_tls(server, session):
    # STARTTLS sets session.ssl; TLS from the first byte shows on the transport.
    return session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None


class Recorder:
    def __init__(self, out, reject, barrier):
        self.out = out
        self.reject = reject
        self.barrier = barrier
        self.count = 0
        self.lock = threading.Lock()
        self.waiting = 0
        self.all_here = None

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.reject and self.reject in address:
            return "550 5.1.1 <%s>: Recipient address rejected: no such user here" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.barrier > 1:
            # Hold every message until as many sessions are sending at the same time.
            if self.all_here is None:
                self.all_here = asyncio.Event()
            self.waiting += 1
            if self.waiting >= self.barrier:
                self.all_here.set()
            try:
                await asyncio.wait_for(self.all_here.wait(), 20)
            except asyncio.TimeoutError:
                return "451 4.3.0 The other mails never came at the same time"
        with self.lock:
            self.count += 1
            n = self.count
        with open(os.path.join(self.out, "msg-%d.eml" % n), "wb") as f:
            f.write(envelope.original_content)
        with open(os.path.join(self.out, "msg-%d.json" % n), "w") as f:
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                       "tls": is_tls(server, session),
                       "authenticated": bool(session.authenticated)}, f)
        return "250 2.0.0 Message accepted for delivery"


def make_authenticator(out, login):
    user, password = login.split(":", 1)

    def authenticate(server, session, envelope, mechanism, auth_data):
        given_user = auth_data.login.decode() if isinstance(auth_data.login, bytes) else auth_data.login
        given_password = auth_data.password.decode() if isinstance(auth_data.password, bytes) else auth_data.password
        ok = given_user == user and given_password == password
        with open(os.path.join(out, "auth.log"), "a") as f:
            f.write("%s %s tls=%s ok=%s\n" % (mechanism, given_user, is_tls(server, session), ok))
        return AuthResult(success=ok, handled=False)

    return authenticate


def serve(args):
    os.makedirs(args.out, exist_ok=True)
    kwargs = {}
    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    if context and args.implicit_tls:
        kwargs["ssl_context"] = context
    elif context:
        kwargs["tls_context"] = context
        kwargs["require_starttls"] = False
    if args.auth:
        kwargs["authenticator"] = make_authenticator(args.out, args.auth)
        kwargs["auth_require_tls"] = False  # the client has to insist on TLS itself
    port = free_port()
    controller = Controller(Recorder(args.out, args.reject, args.barrier),
                            hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print("READY %d" % port, flush=True)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    while not stop.wait(0.5):
        pass
    controller.stop()


def decode(args):
    with open(args.file, "rb") as f:
        raw = f.read()
    message = email.message_from_bytes(raw, policy=email.policy.default)
    defects = [type(d).__name__ for d in message.defects]
    attachments = []
    for part in message.walk():
        defects += [type(d).__name__ for d in part.defects]
        if part.is_attachment():
            attachments.append({"filename": part.get_filename(),
                                "content_type": part.get_content_type(),
                                "data": base64.b64encode(part.get_payload(decode=True)).decode()})
    body = message.get_body(("plain",))
    sender = message["from"].addresses[0]
    date = message["date"]
    header_text = raw.split(b"\r\n\r\n", 1)[0]
    result = {
        "subject": str(message["subject"]),
        "from_name": sender.display_name,
        "from_address": sender.addr_spec,
        "to": [a.addr_spec for a in message["to"].addresses],
        "to_names": [a.display_name for a in message["to"].addresses],
        "date": date.datetime.isoformat() if date is not None and date.datetime else "",
        "message_id": str(message["message-id"] or ""),
        "mime_version": str(message["mime-version"] or ""),
        "mailer": str(message["x-mailer"] or ""),
        "header_names": [k.lower() for k in message.keys()],
        "body": body.get_content() if body is not None else None,
        "attachments": attachments,
        "defects": defects,
        "header_is_ascii": all(b < 128 for b in header_text),
        "longest_header_line": max(len(line) for line in header_text.split(b"\r\n")),
    }
    json.dump(result, sys.stdout)


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    s = commands.add_parser("serve")
    s.add_argument("--out", required=True)
    s.add_argument("--cert")
    s.add_argument("--key")
    s.add_argument("--implicit-tls", action="store_true")
    s.add_argument("--auth", help="user:password")
    s.add_argument("--reject", help="refuse recipients holding this text")
    s.add_argument("--barrier", type=int, default=0)
    d = commands.add_parser("decode")
    d.add_argument("file")
    args = parser.parse_args()
    serve(args) if args.command == "serve" else decode(args)


if __name__ == "__main__":
    main()
