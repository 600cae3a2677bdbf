"""The phone page's server as a phone or an intruder on the network meets it:
`korvane serve` on 127.0.0.1, spoken to over raw sockets."""

import os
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

    def test_an_idle_connection_is_closed(self):
        s = h.connect(self.port)
        s.sendall(b"GET /?token=")  # and nothing more
        s.settimeout(h.WAIT + 5)
        started = time.monotonic()
        self.assertEqual(s.recv(100), b"")
        self.assertLess(time.monotonic() - started, h.WAIT + 5)
        s.close()


class LockOut(ServerTest):
    def test_twenty_wrong_tokens_in_a_minute_lock_that_address_out(self):
        right = "/?token=" + self.token
        for _ in range(19):
            self.assertEqual(h.get(self.port, "/?token=" + "f" * 32, source="127.0.0.2")[0], 403)
        self.assertEqual(h.get(self.port, right, source="127.0.0.2")[0], 200)
        self.assertEqual(h.get(self.port, "/", source="127.0.0.2")[0], 403)  # the twentieth: a missing token
        status, fields, _ = h.get(self.port, right, source="127.0.0.2")
        self.assertEqual(status, 429)
        self.assertEqual(fields.get("retry-after"), "60")
        client = h.WebSocketClient(self.port, "/ws?token=" + self.token)  # from 127.0.0.1: another address
        self.assertEqual(client.status, 101)
        client.close()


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
