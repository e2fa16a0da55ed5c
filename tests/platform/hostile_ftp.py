#!/usr/bin/python3
"""A hostile NE FTP server for the transfer tests: it serves the files under
ROOT like a plain server and misbehaves in one of these ways:

  plain              no fault
  trickle-reply      the reply to PASS comes one byte every 0.3 s and never ends
  endless-multiline  the reply to PASS is continuation lines without end
  trickle-data       a file (not a .md5 digest) comes one byte every 0.5 s
  flood-1xx          after a file, preliminary replies without end instead of 226
  intruder           before the server's own data connection, a third party
                     on 127.0.0.2 connects to the client's PORT address and
                     sends a file of its own (a valid backup of other content)
  slow-endless-data  a file (not a .md5 digest) never ends: 50 bytes every 0.1 s
  fast-endless-data  a file (not a .md5 digest) never ends, sent as fast as
                     the client takes it
  slow-replies       every reply after the greeting comes 1.5 s late
  greeting-120       the greeting is a multi-line "120" (service ready in a
                     moment), then after 0.2 s a multi-line "220", as a busy
                     server may greet
  greeting-120-flood "120" replies every 0.05 s and never the "220"

Every endless fault stops after --cap seconds, so a client without bounds
shows up as a slow test, not a hung one. Loopback only, stdlib only.
"""

import argparse
import hashlib
import os
import socket
import threading
import time

INTRUDER_CONFIG = b"intruder's configuration\r\n"


def send_slowly(sock, data, pause, cap):
    end = time.monotonic() + cap
    for i in range(len(data)):
        if time.monotonic() > end:
            return
        try:
            sock.sendall(data[i:i + 1])
        except OSError:
            return
        time.sleep(pause)


class Session(threading.Thread):
    def __init__(self, conn, args):
        super().__init__(daemon=True)
        self.conn = conn
        self.args = args
        self.cwd = args.root
        self.port_address = None
        self.pasv = None

    def reply(self, line):
        if self.args.fault == "slow-replies" and not line.startswith("220 "):
            time.sleep(1.5)
        self.conn.sendall((line + "\r\n").encode())

    def run(self):
        try:
            self.serve()
        except OSError:
            pass
        finally:
            self.conn.close()

    def serve(self):
        fault = self.args.fault
        if fault == "greeting-120-flood":
            end = time.monotonic() + self.args.cap
            while time.monotonic() < end:
                self.conn.sendall(b"120 service ready in a moment.\r\n")
                time.sleep(0.05)
            return
        if fault == "greeting-120":
            self.conn.sendall(b"120-busy: a moment please,\r\n    still starting\r\n120 service ready soon.\r\n")
            time.sleep(0.2)
            self.conn.sendall(b"220-welcome\r\n220 hostile NE FTP server ready.\r\n")
        else:
            self.reply("220 hostile NE FTP server ready.")
        reader = self.conn.makefile("rb")
        while True:
            raw = reader.readline()
            if not raw:
                return
            line = raw.decode("latin-1").rstrip("\r\n")
            verb, _, arg = line.partition(" ")
            verb = verb.upper()
            if verb == "USER":
                self.reply("331 password please.")
            elif verb == "PASS":
                self.login(arg)
            elif verb == "TYPE":
                self.reply("200 type set.")
            elif verb == "CWD":
                self.cwd_to(arg)
            elif verb == "PORT":
                parts = [int(p) for p in arg.split(",")]
                self.port_address = (".".join(map(str, parts[:4])), parts[4] * 256 + parts[5])
                self.reply("200 PORT command successful.")
            elif verb == "PASV":
                self.pasv = socket.socket()
                self.pasv.bind(("127.0.0.1", 0))
                self.pasv.listen(1)
                p = self.pasv.getsockname()[1]
                self.reply("227 Entering passive mode (127,0,0,1,%d,%d)." % (p >> 8, p & 255))
            elif verb == "RETR":
                self.retr(arg)
            elif verb == "STOR":
                self.stor(arg)
            elif verb == "QUIT":
                self.reply("221 goodbye.")
                return
            else:
                self.reply("502 not implemented.")

    def login(self, password):
        fault = self.args.fault
        cap = self.args.cap
        if fault == "trickle-reply":
            send_slowly(self.conn, b"230 " + b"x" * 1000, 0.3, cap)
            return
        if fault == "endless-multiline":
            end = time.monotonic() + cap
            n = 0
            while time.monotonic() < end:
                n += 1
                self.conn.sendall(b"230-still logging in %d\r\n" % n)
                time.sleep(0.05)
            return
        self.reply("230 logged in." if password == self.args.password else "530 login incorrect.")

    def cwd_to(self, arg):
        path = os.path.join(self.args.root, arg)
        if os.path.isdir(path):
            self.cwd = path
            self.reply("250 directory changed.")
        else:
            self.reply("550 no such directory.")

    def data_connection(self, source="127.0.0.1"):
        if self.pasv is not None:
            s, _ = self.pasv.accept()
            self.pasv.close()
            self.pasv = None
            return s
        s = socket.socket()
        s.bind((source, 0))
        s.connect(self.port_address)
        return s

    def retr(self, name):
        path = os.path.join(self.cwd, name)
        if not os.path.isfile(path):
            self.reply("550 no such file.")
            return
        with open(path, "rb") as f:
            data = f.read()
        fault = self.args.fault
        hostile = not name.endswith(".md5")
        self.reply("150 opening 1")
        if fault == "intruder" and self.port_address is not None:
            fake = hashlib.md5(INTRUDER_CONFIG).hexdigest().encode() if name.endswith(".md5") else INTRUDER_CONFIG
            try:
                intruder = self.data_connection("127.0.0.2")
                intruder.sendall(fake)
                intruder.close()
            except OSError:
                pass
            time.sleep(0.3)
        d = self.data_connection()
        if fault == "trickle-data" and hostile:
            send_slowly(d, data, 0.5, self.args.cap)
        elif fault in ("slow-endless-data", "fast-endless-data") and hostile:
            end = time.monotonic() + self.args.cap
            piece = b"e" * (50 if fault == "slow-endless-data" else 65536)
            try:
                while time.monotonic() < end:
                    d.sendall(piece)
                    if fault == "slow-endless-data":
                        time.sleep(0.1)
            except OSError:
                pass
        else:
            d.sendall(data)
        d.close()
        if fault == "flood-1xx" and hostile:
            end = time.monotonic() + self.args.cap
            n = 1
            while time.monotonic() < end:
                n += 1
                self.conn.sendall(b"150 opening %d\r\n" % n)
                time.sleep(0.01)
            return
        self.reply("226 transfer complete.")

    def stor(self, name):
        self.reply("150 ready for data.")
        d = self.data_connection()
        with open(os.path.join(self.cwd, name), "wb") as f:
            while True:
                chunk = d.recv(65536)
                if not chunk:
                    break
                f.write(chunk)
        d.close()
        self.reply("226 transfer complete.")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--fault", default="plain")
    parser.add_argument("--cap", type=float, default=40.0)
    args = parser.parse_args()
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", args.port))
    server.listen(8)
    while True:
        conn, _ = server.accept()
        Session(conn, args).start()


if __name__ == "__main__":
    main()
