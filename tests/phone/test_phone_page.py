"""The phone page in a real browser (Debian's chromium, headless, driven
through chromedriver by selenium) against `korvane serve`."""

import datetime
import math
import os
import re
import signal
import socket
import threading
import time
import unittest
import zoneinfo

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import phone_harness as h

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# The phone's own time zone, a quarter of an hour off any whole-hour one: the
# time of the last reading is the phone's clock time, not the computer's nor UTC.
PHONE_ZONE = "Asia/Kathmandu"
BLACK = "rgb(0, 0, 0)"
GREY = "rgb(118, 118, 118)"  # #767676


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=390,844", "--hide-scrollbars"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    # A phone's screen: 390 by 844 CSS pixels.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
    driver.set_page_load_timeout(h.WAIT)
    driver.set_script_timeout(h.WAIT)
    return driver


class Proxy:
    """A TCP relay between the browser and the server, whose connections a
    test can cut (a phone's network dropping) while the server runs on."""

    def __init__(self, target_port):
        self.target_port = target_port
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        self.refusing = False
        self.refused = 0
        self.open = []
        self.lock = threading.Lock()
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            if self.refusing:
                self.refused += 1
                client.close()
                continue
            server = socket.create_connection(("127.0.0.1", self.target_port))
            with self.lock:
                self.open += [client, server]
            for a, b in ((client, server), (server, client)):
                threading.Thread(target=self._pump, args=(a, b), daemon=True).start()

    @staticmethod
    def _pump(source, sink):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                sink.sendall(data)
        except OSError:
            pass
        for s in (source, sink):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def cut(self, refuse):
        """Cuts every connection; with `refuse` new ones are closed at once."""
        self.refusing = refuse
        with self.lock:
            for s in self.open:
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                s.close()
            self.open = []

    def close(self):
        self.cut(True)
        self.listener.close()


class PageTest(unittest.TestCase):
    def setUp(self):
        self.serve = h.ServeProcess().start()
        self.driver = browser()
        self.wait = WebDriverWait(self.driver, h.WAIT, poll_frequency=0.05)

    def tearDown(self):
        self.driver.quit()
        self.serve.cleanup()

    def text(self, element_id):
        return self.driver.find_element(By.ID, element_id).text

    def wait_for(self, condition, what):
        try:
            self.wait.until(lambda d: condition())
        except Exception as e:
            raise AssertionError("within %.0f s: %s; the page says %r / %r" % (
                h.WAIT, what, self.text("connection"), self.text("level"))) from e

    def wait_text(self, element_id, text):
        self.wait_for(lambda: self.text(element_id) == text, "#%s shows %r" % (element_id, text))

    def readings_shown(self):
        """How the page shows its readings now: "live" (black numbers, coloured
        bars, "Live reading"), "stale" (grey numbers, hatched bars, "No data
        ..."), or "mixed"; with the level shown and the age line's words."""
        colours, bars, words, level = self.driver.execute_script(
            "const style = (id) => getComputedStyle(document.getElementById(id));"
            "return [[style('level').color, style('quality').color],"
            "        [style('levelBar').backgroundImage, style('qualityBar').backgroundImage],"
            "        document.getElementById('freshness').textContent, document.getElementById('level').textContent];")
        if colours == [GREY, GREY] and "none" not in bars and words.startswith("No data"):
            return "stale", level, words
        if colours == [BLACK, BLACK] and bars == ["none", "none"] and words == "Live reading":
            return "live", level, words
        return "mixed", level, words

    def wait_shown(self, wanted, within, since=None, level=None):
        """Polls until the readings are shown `wanted`, at most `within`
        seconds from `since` (a time.monotonic()) or else from when the page
        shows the level `level`; returns the seconds it took."""
        start = time.monotonic() if since is None and level is None else since
        deadline = time.monotonic() + h.WAIT if start is None else start + within
        while True:
            shown, level_shown, words = self.readings_shown()
            now = time.monotonic()
            if start is None and level_shown == level:
                start, deadline = now, now + within
            if start is not None and shown == wanted:
                return now - start
            if now > deadline:
                raise AssertionError("the readings not shown %s within %.1f s: %s, level %r, %r; the banner %r" % (
                    wanted, within, shown, level_shown, words, self.text("connection")))
            time.sleep(0.02)

    def assert_since_phone_time(self, words, received):
        """The age line names the phone's clock time, 24-hour, of the last
        reading, which came in the second before `received` (a time.time())."""
        m = re.fullmatch(r"No data since (\d\d:\d\d:\d\d)", words)
        self.assertIsNotNone(m, words)
        zone = zoneinfo.ZoneInfo(PHONE_ZONE)
        near = {datetime.datetime.fromtimestamp(received + d, zone).strftime("%H:%M:%S")
                for d in (-1.5, -1.0, -0.5, 0.0, 0.5)}
        self.assertIn(m.group(1), near)

    def open_page(self, url):
        """Opens the page on a phone whose clock is in PHONE_ZONE."""
        self.driver.execute_cdp_cmd("Emulation.setTimezoneOverride", {"timezoneId": PHONE_ZONE})
        self.driver.get(url)

    def test_the_page_shows_the_readings_and_their_changes(self):
        self.driver.get(self.serve.url)
        self.wait_text("connection", "Live")
        self.wait_text("level", "50")
        self.wait_text("quality", "40")
        self.serve.set_status(73, 41)
        self.wait_text("level", "73")
        self.wait_text("quality", "41")
        self.wait_text("peakLevel", "73")
        self.assertEqual(self.text("transponder"), "11044 MHz V 44948 ks/s")
        width = self.driver.execute_script("return document.getElementById('levelBar').style.width")
        self.assertEqual(width, "73%")
        self.serve.set_status(20, 10)
        self.wait_text("level", "20")
        self.driver.find_element(By.ID, "resetPeak").click()
        self.wait_text("peakLevel", "20")
        if os.environ.get("KORVANE_SCREENSHOTS"):
            # The dish turned through the beam and back a little: the chart
            # with its peaks, for the README.
            for k in range(60):
                x = (k - 40) / 12.0
                level = int(30 + 45 * math.exp(-x * x))
                self.serve.set_status(level, max(0, int(1.2 * level - 20)))
                time.sleep(0.2)
            self.wait_text("level", str(level))
            self.driver.save_screenshot(os.path.join(os.environ["KORVANE_SCREENSHOTS"], "phone.png"))

    def test_the_tone_starts_with_a_tap_at_ten_times_the_level_or_quality(self):
        self.driver.get(self.serve.url)
        self.wait_text("level", "50")
        self.assertEqual(self.driver.execute_script("return korvaneMeter.audioState()"), "none")
        self.driver.find_element(By.ID, "tone").click()
        self.wait_for(lambda: self.driver.execute_script("return korvaneMeter.audioState()") == "running",
                      "the audio context runs")
        self.wait_for(lambda: abs(self.driver.execute_script("return korvaneMeter.toneHz()") - 500) < 1,
                      "the tone sounds at 500 Hz for level 50")
        self.driver.find_element(By.CSS_SELECTOR, "input[value=quality]").click()
        self.wait_for(lambda: abs(self.driver.execute_script("return korvaneMeter.toneHz()") - 400) < 1,
                      "the tone sounds at 400 Hz for quality 40")

    def test_the_page_reconnects_by_itself_after_its_connection_drops(self):
        proxy = Proxy(self.serve.port)
        try:
            self.driver.get(self.serve.url.replace(":%d/" % self.serve.port, ":%d/" % proxy.port))
            self.wait_text("level", "50")
            proxy.cut(refuse=True)
            self.wait_text("connection", "Connection lost - reconnecting...")
            self.serve.set_status(61, 42)
            proxy.refusing = False
            self.wait_text("connection", "Live")
            self.wait_text("level", "61")
        finally:
            proxy.close()

    def test_readings_grey_out_a_second_after_the_stream_stops_and_return_with_it(self):
        self.open_page(self.serve.url)
        self.wait_text("level", "50")
        self.wait_shown("live", h.WAIT)
        self.serve.process.send_signal(signal.SIGSTOP)  # the meter stalls; its connection stays open
        stopped, received = time.monotonic(), time.time()
        try:
            self.wait_shown("stale", 1.5, since=stopped)
            self.assertEqual(self.text("connection"), "Live")  # the banner knows nothing of it
            self.assertEqual(self.text("level"), "50")  # greyed, not hidden
            self.assert_since_phone_time(self.text("freshness"), received)
            if os.environ.get("KORVANE_SCREENSHOTS"):
                self.driver.save_screenshot(os.path.join(os.environ["KORVANE_SCREENSHOTS"], "phone-stale.png"))
        finally:
            resumed = time.monotonic()
            self.serve.process.send_signal(signal.SIGCONT)
        self.wait_shown("live", 1.0, since=resumed)
        if os.environ.get("KORVANE_SCREENSHOTS"):
            self.driver.save_screenshot(os.path.join(os.environ["KORVANE_SCREENSHOTS"], "phone-live.png"))

    def test_a_lost_connection_greys_the_readings_at_once_and_through_the_reconnect_loop(self):
        proxy = Proxy(self.serve.port)
        try:
            self.open_page(self.serve.url.replace(":%d/" % self.serve.port, ":%d/" % proxy.port))
            self.wait_text("level", "50")
            self.wait_shown("live", h.WAIT)
            cut, received = time.monotonic(), time.time()
            proxy.cut(refuse=True)
            self.wait_shown("stale", 0.5, since=cut)  # not a second later: the page knows
            words = self.text("freshness")
            self.assert_since_phone_time(words, received)
            tries = proxy.refused
            self.wait_for(lambda: proxy.refused >= tries + 2, "the page tries twice more")
            self.assertEqual(self.readings_shown(), ("stale", "50", words))
            self.assertEqual(self.text("connection"), "Connection lost - reconnecting...")
            self.serve.set_status(61, 42)
            proxy.refusing = False
            self.wait_shown("live", 1.0, level="61")  # from the first new reading shown
        finally:
            proxy.close()

    def test_a_page_without_its_token_or_beyond_eight_is_refused(self):
        self.driver.get("http://127.0.0.1:%d/" % self.serve.port)
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "body").text, "403 Forbidden")
        self.driver.get(self.serve.url.replace("token=", "token=0"))
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "body").text, "403 Forbidden")
        others = [h.WebSocketClient(self.serve.port, "/ws?token=" + self.serve.token) for _ in range(8)]
        try:
            self.driver.get(self.serve.url)
            self.wait_text("connection", "8 phones are watching already: trying again")
            self.assertEqual(self.text("level"), "--")
            self.assertEqual(self.readings_shown(), ("stale", "--", "No data yet"))
        finally:
            for o in others:
                o.close()
        self.wait_text("connection", "Live")  # a place came free: the page takes it by itself
        self.wait_shown("live", h.WAIT)

    def test_stopping_closes_the_page_and_a_restarted_server_refuses_it(self):
        self.open_page(self.serve.url)
        self.wait_text("level", "50")
        self.wait_shown("live", h.WAIT)
        port, old_token = self.serve.port, self.serve.token
        stopped, received = time.monotonic(), time.time()
        self.assertEqual(self.serve.stop(), 0)
        self.wait_shown("stale", 1.5, since=stopped)
        self.wait_text("connection", "Connection lost - reconnecting...")
        words = self.text("freshness")
        self.assert_since_phone_time(words, received)
        self.serve.start(port)
        self.assertNotEqual(self.serve.token, old_token)
        self.wait_text("connection", "Refused: the meter was started again with a new code. Scan its new QR code.")
        self.assertEqual(self.readings_shown(), ("stale", "50", words))  # the last readings, greyed, still there
        # The new address works in the same browser.
        self.driver.get(self.serve.url)
        self.wait_text("connection", "Live")


if __name__ == "__main__":
    unittest.main()
