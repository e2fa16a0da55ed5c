#!/usr/bin/python3
"""An NE's FTP server for the tests, with the faults a real NE's server shows.

Serves ROOT on a loopback address (127.0.0.1 unless --address names another
127.x.y.z, as an NE of the sample network has) for one user, through
Debian's pyftpdlib:

  ftp_sim.py --port N --root DIR [--address A] [--user U --password P] [--fault F]

Faults (none by default):
  tiny          file data and replies leave in segments of a few bytes
  fail-after-stor
                an upload is received whole, then answered with 451
  cut           a transfer's data connection is closed after --cut-after
                bytes (default 1000) and the transfer answered with 426
  slow          file data moves at about --rate bytes a second (default
                20000) each way, as over a thin line to a remote NE
"""

import argparse
import ipaddress
import socket

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, FileProducer, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def no_delay(sock):
    try:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    except OSError:
        pass


class TinyFileProducer(FileProducer):
    buffer_size = 7


class TinyDTPHandler(DTPHandler):
    ac_out_buffer_size = 7

    def __init__(self, sock, cmd_channel):
        super().__init__(sock, cmd_channel)
        no_delay(self.socket)

    def push_with_producer(self, producer):
        if isinstance(producer, FileProducer):
            producer = TinyFileProducer(producer.file, producer.type)
        super().push_with_producer(producer)


class TinyFTPHandler(FTPHandler):
    ac_out_buffer_size = 3
    use_sendfile = False
    dtp_handler = TinyDTPHandler

    def handle(self):
        no_delay(self.socket)
        super().handle()


class FailAfterStorDTPHandler(DTPHandler):
    def close(self):
        if not self._closed and self.receive and self.transfer_finished:
            self._resp = ("451 Requested action aborted: local error in processing.", self._resp[1])
        super().close()


class FailAfterStorFTPHandler(FTPHandler):
    dtp_handler = FailAfterStorDTPHandler


class CutDTPHandler(DTPHandler):
    cut_after = 1000

    def __init__(self, sock, cmd_channel):
        super().__init__(sock, cmd_channel)
        self._moved = 0

    def _cut(self):
        self._resp = ("426 Connection closed; transfer aborted.", self._resp[1] if self._resp else print)
        self.transfer_finished = False
        super().close()

    def send(self, data):
        if self._moved >= self.cut_after:
            self._cut()
            return 0
        data = data[: self.cut_after - self._moved]
        sent = super().send(data)
        self._moved += sent
        return sent

    def handle_read(self):
        super().handle_read()
        self._moved = self.get_transmitted_bytes()
        if not self._closed and self._moved >= self.cut_after:
            self._cut()

    # The library calls the event name, bound to its own handler.
    handle_read_event = handle_read


class CutFTPHandler(FTPHandler):
    use_sendfile = False
    dtp_handler = CutDTPHandler


class SlowDTPHandler(ThrottledDTPHandler):
    # Small reads, so that the pace holds within a file of a few chunks.
    ac_in_buffer_size = 1024
    ac_out_buffer_size = 1024


class SlowFTPHandler(FTPHandler):
    use_sendfile = False
    dtp_handler = SlowDTPHandler


HANDLERS = {
    "none": FTPHandler,
    "tiny": TinyFTPHandler,
    "fail-after-stor": FailAfterStorFTPHandler,
    "cut": CutFTPHandler,
    "slow": SlowFTPHandler,
}


def loopback(text):
    address = ipaddress.ip_address(text)
    if address.version != 4 or not address.is_loopback:
        raise argparse.ArgumentTypeError("%s is no IPv4 loopback address" % text)
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--address", type=loopback, default="127.0.0.1")
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="admin")
    parser.add_argument("--password", default="admin")
    parser.add_argument("--fault", choices=sorted(HANDLERS), default="none")
    parser.add_argument("--cut-after", type=int, default=1000)
    parser.add_argument("--rate", type=int, default=20000)
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    handler = HANDLERS[args.fault]
    handler.authorizer = authorizer
    handler.banner = "NE FTP server ready."
    CutDTPHandler.cut_after = args.cut_after
    SlowDTPHandler.read_limit = SlowDTPHandler.write_limit = max(args.rate, 1024)
    # Only ever reachable over the loopback.
    server = FTPServer((args.address, args.port), handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
