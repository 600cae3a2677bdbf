"""Helpers for the phone page's tests: `korvane serve` run from a copy of the
program with the recording fixture plug-in (its level and quality read from
status.txt, so a test can change them), raw HTTP requests and a minimal
WebSocket client over plain sockets. Every wait is bounded."""

import base64
import json
import os
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time

BIN_DIR = os.environ["KORVANE_BIN_DIR"]
FIXTURE_DIR = os.environ["KORVANE_FIXTURE_DIR"]
WAIT = 10.0  # seconds: any wait longer than this is a failure


class ServeProcess:
    """`korvane serve --device Recording` on 127.0.0.1."""

    def __init__(self, folder=None):
        self.folder = folder or tempfile.mkdtemp(prefix="korvane_phone_")
        os.makedirs(os.path.join(self.folder, "Device"), exist_ok=True)
        os.makedirs(os.path.join(self.folder, "work"), exist_ok=True)
        shutil.copy2(os.path.join(BIN_DIR, "korvane"), self.folder)
        shutil.copy2(os.path.join(FIXTURE_DIR, "Recording.so"), os.path.join(self.folder, "Device"))
        self.process = None
        self.set_status(50, 40)

    def set_status(self, level, quality):
        path = os.path.join(self.folder, "Device", "status.txt")  # the plug-in reads it in its own folder
        with open(path + ".new", "w") as f:
            f.write("%d %d 1\n" % (level, quality))
        os.replace(path + ".new", path)

    def command(self, bind="127.0.0.1", port=0):
        """The command line, its folder and its environment."""
        env = dict(os.environ, HOME=self.folder, XDG_CONFIG_HOME=os.path.join(self.folder, "config"))
        return ([os.path.join(self.folder, "korvane"), "serve", "--device", "Recording", "--bind", bind,
                 "--http-port", str(port)], os.path.join(self.folder, "work"), env)

    def start(self, port=0):
        argv, cwd, env = self.command(port=port)
        self.process = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        line = self._read_line_starting("url: ")
        self.url = line[len("url: "):].strip()
        m = re.match(r"http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]+)$", self.url)
        if not m:
            raise AssertionError("unexpected address line: %r" % line)
        self.port = int(m.group(1))
        self.token = m.group(2)
        return self

    def _read_line_starting(self, prefix):
        deadline = time.monotonic() + WAIT
        buffer = b""
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.process.stdout], [], [], 0.2)
            if ready:
                chunk = os.read(self.process.stdout.fileno(), 4096)
                if not chunk:
                    break
                buffer += chunk
                for line in buffer.decode("utf-8", "replace").splitlines():
                    if line.startswith(prefix):
                        self.rest_of_output = buffer
                        return line
        err = self.process.stderr.read1(65536) if self.process.poll() is not None else b""
        raise AssertionError("korvane serve printed no %r line within %.0f s: %r %r" % (prefix, WAIT, buffer, err))

    def stop(self, sig=signal.SIGTERM):
        """Ends the server as Ctrl+C or SIGTERM does; returns its exit status."""
        if self.process is None:
            return None
        self.process.send_signal(sig)
        try:
            status = self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("korvane serve did not end within %.0f s of the signal" % WAIT)
        self.process.stdout.close()
        self.process.stderr.close()
        self.process = None
        return status

    def cleanup(self):
        if self.process is not None:
            self.process.kill()
            self.process.wait()
            self.process.stdout.close()
            self.process.stderr.close()
            self.process = None
        shutil.rmtree(self.folder, ignore_errors=True)


def connect(port, source="127.0.0.1", wait=WAIT):
    s = socket.create_connection(("127.0.0.1", port), timeout=wait, source_address=(source, 0))
    s.settimeout(wait)
    return s


def read_all(s):
    data = b""
    while True:
        chunk = s.recv(65536)
        if not chunk:
            return data
        data += chunk


def request(port, head, source="127.0.0.1", wait=WAIT):
    """Sends a request head as it stands; returns (status, fields, body)."""
    s = connect(port, source, wait)
    try:
        s.sendall(head)
        data = read_all(s)
    finally:
        s.close()
    return parse_response(data)


def parse_response(data):
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split(" ")[1]) if lines and lines[0].startswith("HTTP/1.1 ") else None
    fields = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        fields[name.strip().lower()] = value.strip()
    return status, fields, body


def get(port, target, fields=(), method="GET", source="127.0.0.1", wait=WAIT):
    head = "%s %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n" % (method, target, port)
    for field in fields:
        head += field + "\r\n"
    return request(port, (head + "\r\n").encode(), source, wait)


def wait_until_closed(sockets, wait):
    """Waits until the server has closed every socket, at most `wait`
    seconds; returns those still open."""
    deadline = time.monotonic() + wait
    open_ = list(sockets)
    while open_ and time.monotonic() < deadline:
        ready, _, _ = select.select(open_, [], [], max(0.0, deadline - time.monotonic()))
        for s in ready:
            try:
                closed = s.recv(4096) == b""
            except ConnectionResetError:
                closed = True
            if closed:
                open_.remove(s)
    return open_


class WebSocketClient:
    """Just enough of a WebSocket client: the handshake, text frames either
    way (masked from here), the close frame."""

    def __init__(self, port, target, origin=True, extra=(), answer_pings=False):
        self.port = port
        self.answer_pings = answer_pings
        self.sock = connect(port)
        key = base64.b64encode(os.urandom(16)).decode()
        head = ("GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n" % (target, port, key))
        if origin is True:
            head += "Origin: http://127.0.0.1:%d\r\n" % port
        elif origin:
            head += "Origin: %s\r\n" % origin
        for field in extra:
            head += field + "\r\n"
        self.sock.sendall((head + "\r\n").encode())
        self.buffer = b""
        while b"\r\n\r\n" not in self.buffer:
            chunk = self.sock.recv(4096)
            if not chunk:
                break
            self.buffer += chunk
        response, _, self.buffer = self.buffer.partition(b"\r\n\r\n")
        self.status, self.fields, _ = parse_response(response + b"\r\n\r\n")

    def _exactly(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError("the server closed the connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def frame(self):
        """(opcode, payload) of the next frame."""
        first, second = self._exactly(2)
        length = second & 0x7F
        if length == 126:
            length = struct.unpack(">H", self._exactly(2))[0]
        elif length == 127:
            length = struct.unpack(">Q", self._exactly(8))[0]
        return first & 0x0F, self._exactly(length)

    def message(self):
        """The next text message as JSON; EOFError at a close frame."""
        while True:
            opcode, payload = self.frame()
            if opcode == 9 and self.answer_pings:
                self._send(0x8A, payload)
            if opcode == 1:
                return json.loads(payload.decode())
            if opcode == 8:
                raise EOFError("close frame %r" % payload)

    def reading_where(self, predicate, what):
        deadline = time.monotonic() + WAIT
        seen = None
        while time.monotonic() < deadline:
            m = self.message()
            if m.get("type") == "reading":
                seen = m
                if predicate(m):
                    return m
        raise AssertionError("no reading with %s within %.0f s; the last: %r" % (what, WAIT, seen))

    def send_text(self, text):
        self._send(0x81, text.encode())

    def _send(self, first_byte, payload):
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(bytes([first_byte, 0x80 | len(payload)]) + mask + masked)

    def close(self):
        self.sock.close()
