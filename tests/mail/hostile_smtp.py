#!/usr/bin/python3
"""An SMTP server that misbehaves on purpose, for the mail tests, on 127.0.0.1 and a free port.

  hostile_smtp.py --out DIR --mode MODE

prints "READY <port>" once it listens, then serves until it is terminated. Every command line
the client sends is appended to DIR/commands.log, so a test can see what reached the server.
It never speaks TLS. Modes:

  refuse-starttls    offers STARTTLS and answers it with 454
  break-starttls     offers STARTTLS, answers 220 and then sends bytes that are no TLS
  close-in-data      takes DATA, reads a little of the message and closes the connection
  silent-quit        refuses every recipient and never answers QUIT
"""

import argparse
import asyncio
import os
import socket
import sys

STARTTLS_REFUSAL = b"454 4.7.0 TLS not available due to local problem"
RCPT_REFUSAL = b"550 5.1.1 No such user here"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Session:
    def __init__(self, args, reader, writer):
        self.args = args
        self.reader = reader
        self.writer = writer

    def log(self, line):
        with open(os.path.join(self.args.out, "commands.log"), "ab") as f:
            f.write(line + b"\n")

    async def reply(self, text):
        self.writer.write(text + b"\r\n")
        await self.writer.drain()

    async def run(self):
        await self.reply(b"220 hostile.example ESMTP")
        while True:
            line = await self.reader.readline()
            if not line:
                return
            line = line.rstrip(b"\r\n")
            self.log(line)
            verb = line.split(b" ", 1)[0].upper()
            if verb in (b"EHLO", b"HELO"):
                offers = [b"250-hostile.example", b"250-8BITMIME"]
                if self.args.mode in ("refuse-starttls", "break-starttls"):
                    offers.append(b"250-STARTTLS")
                offers.append(b"250 SIZE 10000000")
                await self.reply(b"\r\n".join(offers))
            elif verb == b"STARTTLS":
                if self.args.mode == "refuse-starttls":
                    await self.reply(STARTTLS_REFUSAL)
                elif self.args.mode == "break-starttls":
                    await self.reply(b"220 2.0.0 Ready to start TLS")
                    self.writer.write(b"this is not a TLS handshake\r\n" * 4)
                    await self.writer.drain()
                    await asyncio.sleep(0.5)
                    self.writer.close()
                    return
                else:
                    await self.reply(b"502 5.5.1 Not offered")
            elif verb == b"MAIL":
                await self.reply(b"250 2.1.0 OK")
            elif verb == b"RCPT":
                if self.args.mode == "silent-quit":
                    await self.reply(RCPT_REFUSAL)
                else:
                    await self.reply(b"250 2.1.5 OK")
            elif verb == b"DATA":
                await self.reply(b"354 End data with <CR><LF>.<CR><LF>")
                if self.args.mode == "close-in-data":
                    await self.reader.read(64)
                    self.writer.transport.abort()
                    return
                while True:
                    data = await self.reader.readline()
                    if not data or data == b".\r\n":
                        break
                await self.reply(b"250 2.0.0 Accepted")
            elif verb == b"QUIT":
                if self.args.mode == "silent-quit":
                    await asyncio.sleep(3600)
                await self.reply(b"221 2.0.0 Bye")
                self.writer.close()
                return
            elif verb in (b"RSET", b"NOOP"):
                await self.reply(b"250 2.0.0 OK")
            else:
                await self.reply(b"502 5.5.2 Command not recognized")


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--mode", required=True,
                        choices=["refuse-starttls", "break-starttls", "close-in-data",
                                 "silent-quit"])
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    async def serve(reader, writer):
        try:
            await Session(args, reader, writer).run()
        except (ConnectionError, asyncio.IncompleteReadError):
            pass
        finally:
            writer.close()

    port = free_port()
    server = await asyncio.start_server(serve, "127.0.0.1", port)
    print("READY %d" % port, flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
