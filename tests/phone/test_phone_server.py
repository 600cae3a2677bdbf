"""The phone page's server as a phone or an intruder on the network meets it:
`korvane serve` on 127.0.0.1, spoken to over raw sockets."""

import os
import subprocess
import threading
import time
import unittest

import phone_harness as h


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.serve = h.ServeProcess().start()
        self.port, self.token = self.serve.port, self.serve.token

    def tearDown(self):
        self.serve.cleanup()


class Refusals(ServerTest):
    def test_every_request_needs_the_token_and_a_page_path(self):
        wrong = "0" * 32 if self.token != "0" * 32 else "1" * 32
        cookie = "Cookie: korvane_token_%d=%s" % (self.port, self.token)
        cases = [
            # (what, target, extra fields, method, status)
            ("the page with its token", "/?token=" + self.token, [], "GET", 200),
            ("the script by the cookie", "/meter.js", [cookie], "GET", 200),
            ("the style sheet by the cookie", "/meter.css", [cookie], "GET", 200),
            ("no token", "/", [], "GET", 403),
            ("a wrong token", "/?token=" + wrong, [], "GET", 403),
            ("a token's first half", "/?token=" + self.token[:16], [], "GET", 403),
            ("a wrong cookie", "/", ["Cookie: korvane_token_%d=%s" % (self.port, wrong)], "GET", 403),
            ("a path outside the page", "/etc/passwd?token=" + self.token, [], "GET", 404),
            ("a path climbing out", "/../../etc/passwd?token=" + self.token, [], "GET", 404),
            ("a resource's own name", "/phone/index.html?token=" + self.token, [], "GET", 404),
            ("a POST", "/?token=" + self.token, ["Content-Length: 0"], "POST", 405),
            ("a PUT", "/?token=" + self.token, ["Content-Length: 0"], "PUT", 405),
        ]
        for what, target, fields, method, status in cases:
            with self.subTest(what):
                got, headers, body = h.get(self.port, target, fields, method)
                self.assertEqual(got, status, body)
                if status == 403:
                    self.assertEqual(body, b"403 Forbidden\n")  # nothing else
                    self.assertNotIn("set-cookie", headers)

    def test_the_page_sets_the_cookie_and_keeps_to_itself(self):
        status, fields, body = h.get(self.port, "/?token=" + self.token)
        self.assertEqual(status, 200)
        self.assertIn(b"Signal level", body)
        self.assertEqual(fields["set-cookie"],
                         "korvane_token_%d=%s; Path=/; HttpOnly; SameSite=Strict" % (self.port, self.token))
        self.assertIn("default-src 'self'", fields["content-security-policy"])
        self.assertEqual(fields["referrer-policy"], "no-referrer")
        # Nothing of the page is fetched from elsewhere.
        for name in ("/", "/meter.js", "/meter.css"):
            _, _, text = h.get(self.port, name + "?token=" + self.token)
            self.assertNotRegex(text, rb"(https?:)?//[a-z]", name)

    def test_an_oversized_head_is_refused(self):
        filler = "X-Filler: " + "a" * 9000
        status, _, _ = h.get(self.port, "/?token=" + self.token, [filler])
        self.assertEqual(status, 431)
        # A head just inside the bound is read.
        status, _, _ = h.get(self.port, "/?token=" + self.token, ["X-Filler: " + "a" * 7800])
        self.assertEqual(status, 200)

    def test_the_socket_needs_the_token_and_the_page_origin(self):
        cases = [
            ("the token and the page's origin", "/ws?token=" + self.token, True, [], 101),
            ("the cookie", "/ws", True, ["Cookie: korvane_token_%d=%s" % (self.port, self.token)], 101),
            ("no token", "/ws", True, [], 403),
            ("a foreign origin", "/ws?token=" + self.token, "http://evil.example", [], 403),
            ("another port's origin", "/ws?token=" + self.token, "http://127.0.0.1:1", [], 403),
            ("no origin", "/ws?token=" + self.token, None, [], 403),
        ]
        for what, target, origin, extra, status in cases:
            with self.subTest(what):
                client = h.WebSocketClient(self.port, target, origin, extra)
                try:
                    self.assertEqual(client.status, status)
                finally:
                    client.close()

    def test_a_head_not_whole_within_two_seconds_is_dropped(self):
        silent = h.connect(self.port)
        partial = h.connect(self.port)
        partial.sendall(b"GET /?token=")  # and nothing more
        dribbling = h.connect(self.port)  # a byte every 0.2 s, never the end of the head
        endless = b"GET /?token=" + self.token.encode() + b"&" + b"x" * 200
        sent = 0
        started = time.monotonic()
        open_ = [silent, partial, dribbling]
        while open_ and time.monotonic() < started + 4:
            if dribbling in open_:
                try:
                    dribbling.sendall(endless[sent:sent + 1])
                    sent += 1
                except OSError:
                    pass
            open_ = h.wait_until_closed(open_, 0.2)
        self.assertEqual(open_, [], "open 4 s after connecting")
        for s in (silent, partial, dribbling):
            s.close()
        # A head that takes its time but is whole within the two seconds is answered.
        slow = h.connect(self.port)
        head = ("GET /?token=%s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % (self.token, self.port)).encode()
        for i in range(0, len(head), len(head) // 4 + 1):
            slow.sendall(head[i:i + len(head) // 4 + 1])
            time.sleep(0.2)
        self.assertEqual(h.parse_response(h.read_all(slow))[0], 200)
        slow.close()


class Crowding(ServerTest):
    def test_silent_connections_keep_no_phone_out(self):
        # Seven phones watch; 200 connections that send nothing are held
        # open, some from the phone's own address, the rest from 60 others.
        watching = [h.WebSocketClient(self.port, "/ws?token=" + self.token) for _ in range(7)]
        silent = []
        try:
            for v in watching:
                self.assertEqual(v.message()["type"], "hello")
            for i in range(200):
                silent.append(h.connect(self.port, "127.0.0.1" if i < 20 else "127.0.1.%d" % (1 + i % 60)))
            # The page, its script and the eighth phone's socket are still served, each within 1 s.
            cookie = "Cookie: korvane_token_%d=%s" % (self.port, self.token)
            for what, target, fields in [("the page", "/?token=" + self.token, []),
                                         ("the script", "/meter.js", [cookie]),
                                         ("the page again", "/?token=" + self.token, [])]:
                with self.subTest(what):
                    started = time.monotonic()
                    status, _, _ = h.get(self.port, target, fields, wait=1)
                    self.assertEqual(status, 200)
                    self.assertLess(time.monotonic() - started, 1)
            eighth = h.WebSocketClient(self.port, "/ws?token=" + self.token)
            watching.append(eighth)
            self.assertEqual((eighth.status, eighth.message()["type"]), (101, "hello"))
            # The server lets go of every silent one, soon.
            self.assertEqual(len(h.wait_until_closed(silent, 4)), 0)
        finally:
            for s in silent:
                s.close()
            for v in watching:
                v.close()


class LockOut(ServerTest):
    def test_twenty_wrong_tokens_in_a_minute_lock_that_address_out(self):
        right = "/?token=" + self.token
        for _ in range(19):
            self.assertEqual(h.get(self.port, "/?token=" + "f" * 32, source="127.0.0.2")[0], 403)
        self.assertEqual(h.get(self.port, right, source="127.0.0.2")[0], 200)
        self.assertEqual(h.get(self.port, "/?token=", source="127.0.0.2")[0], 403)  # the twentieth: an empty one
        status, fields, _ = h.get(self.port, right, source="127.0.0.2")
        self.assertEqual(status, 429)
        self.assertEqual(fields.get("retry-after"), "60")
        client = h.WebSocketClient(self.port, "/ws?token=" + self.token)  # from 127.0.0.1: another address
        self.assertEqual(client.status, 101)
        client.close()

    def test_requests_without_a_token_never_lock_an_address_out(self):
        # A foreign page open in the phone's browser loading pictures and
        # scripts from the meter's address: forty requests with no token.
        other_cookie = "Cookie: korvane_token_%d=%s" % (self.port + 1, "f" * 32)
        tokenless = [("/", []), ("/logo.png", []), ("/meter.js", [other_cookie]), ("/ws", []),
                     ("/?tok=" + "f" * 32, []), ("/alive", ["Cookie: session=1"])]
        for i in range(40):
            target, fields = tokenless[i % len(tokenless)]
            self.assertEqual(h.get(self.port, target, fields, source="127.0.0.3")[0], 403, target)
        right = "/?token=" + self.token
        self.assertEqual(h.get(self.port, right, source="127.0.0.3")[0], 200)
        # Wrong tokens are still counted, and only they: the twentieth locks.
        for _ in range(19):
            self.assertEqual(h.get(self.port, "/?token=" + "f" * 32, source="127.0.0.3")[0], 403)
        self.assertEqual(h.get(self.port, right, source="127.0.0.3")[0], 200)
        self.assertEqual(h.get(self.port, "/meter.js", ["Cookie: korvane_token_%d=%s" % (self.port, "f" * 32)],
                               source="127.0.0.3")[0], 403)
        self.assertEqual(h.get(self.port, right, source="127.0.0.3")[0], 429)


class BindRefusals(unittest.TestCase):
    def test_an_empty_or_foreign_address_is_refused_before_anything_listens(self):
        serve = h.ServeProcess()
        self.addCleanup(serve.cleanup)
        for bind in ["", ",", "127.0.0.1,", ",127.0.0.1", "127.0.0.1,,::1", "localhost", "300.1.2.3",
                     "192.0.2.1", "2001:db8::1"]:
            with self.subTest(bind=bind):
                argv, cwd, env = serve.command(bind=bind)
                done = subprocess.run(argv, cwd=cwd, env=env, capture_output=True, timeout=h.WAIT)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stdout, b"")
                lines = done.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertRegex(lines[0], r"^korvane: --bind wants (IP )?addresses of this computer")


class Viewers(ServerTest):
    def test_readings_follow_the_device_and_each_page_resets_its_own_peak(self):
        a = h.WebSocketClient(self.port, "/ws?token=" + self.token)
        b = h.WebSocketClient(self.port, "/ws?token=" + self.token)
        self.assertEqual(a.message()["type"], "hello")
        first = a.reading_where(lambda m: m["level"] == 50, "level 50")
        self.assertEqual((first["quality"], first["locked"], first["signalDbm"]), (40, None, None))
        self.assertEqual(first["transponder"], "11044 MHz V 44948 ks/s")
        self.serve.set_status(80, 70)
        a.reading_where(lambda m: m["peakLevel"] == 80, "peak 80")
        self.serve.set_status(30, 20)
        a.reading_where(lambda m: m["level"] == 30, "level 30")
        a.send_text("tune 12000 H")  # ignored: the page can reset its peak and nothing else
        a.send_text("reset-peak")
        m = a.reading_where(lambda m: m["peakLevel"] == 30, "the peak reset to the level")
        self.assertEqual((m["peakQuality"], m["transponder"]), (20, "11044 MHz V 44948 ks/s"))
        other = b.reading_where(lambda m: m["level"] == 30, "level 30 on the other page")
        self.assertEqual(other["peakLevel"], 80)
        a.close()
        b.close()

    def test_readings_come_every_200_ms(self):
        a = h.WebSocketClient(self.port, "/ws?token=" + self.token)
        times = [a.reading_where(lambda m: True, "a reading")["t"] for _ in range(11)]
        gaps = [later - earlier for earlier, later in zip(times, times[1:])]
        self.assertAlmostEqual(sum(gaps) / len(gaps), 0.2, delta=0.05)
        a.close()

    def test_the_ninth_viewer_is_told_and_refused(self):
        viewers = [h.WebSocketClient(self.port, "/ws?token=" + self.token) for _ in range(8)]
        for v in viewers:
            self.assertEqual(v.message()["type"], "hello")
        ninth = h.WebSocketClient(self.port, "/ws?token=" + self.token)
        self.assertEqual(ninth.message(), {"type": "full", "limit": 8})
        opcode, payload = ninth.frame()
        self.assertEqual(opcode, 8)
        self.assertIn(b"8 phones are watching already", payload)
        ninth.close()
        viewers.pop().close()  # a place comes free
        time.sleep(0.3)
        tenth = h.WebSocketClient(self.port, "/ws?token=" + self.token)
        self.assertEqual(tenth.message()["type"], "hello")
        for v in viewers + [tenth]:
            v.close()

    def test_a_page_that_answers_nothing_loses_its_place(self):
        # A phone gone to sleep or out of the network answers no pings; a
        # browser answers every one.
        awake = h.WebSocketClient(self.port, "/ws?token=" + self.token, answer_pings=True)
        awake.sock.settimeout(30)
        got = []

        def keep_reading():
            try:
                while True:
                    got.append(awake.message())
            except (EOFError, OSError):
                pass

        reader = threading.Thread(target=keep_reading, daemon=True)
        reader.start()
        asleep = h.WebSocketClient(self.port, "/ws?token=" + self.token)
        asleep.sock.settimeout(30)
        started = time.monotonic()
        with self.assertRaises((EOFError, ConnectionResetError)):
            while True:
                asleep.frame()
        self.assertGreater(time.monotonic() - started, 14)
        before = len(got)
        time.sleep(1)
        self.assertGreater(len(got), before)  # the page that answers still gets readings
        awake.close()
        reader.join(h.WAIT)
        asleep.close()

    def test_stopping_the_server_closes_every_socket_at_once(self):
        viewers = [h.WebSocketClient(self.port, "/ws?token=" + self.token) for _ in range(3)]
        for v in viewers:
            v.reading_where(lambda m: True, "a reading")
        self.assertEqual(self.serve.stop(), 0)
        for v in viewers:
            v.sock.settimeout(2)
            with self.assertRaises(EOFError):  # the close frame or the end of the stream, within 2 s
                while True:
                    v.message()
            v.close()
        with self.assertRaises(OSError):
            h.connect(self.port).close()


if __name__ == "__main__":
    unittest.main()
