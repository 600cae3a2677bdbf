"""The phone page in a real browser (Debian's chromium, headless, driven
through chromedriver by selenium) against `korvane serve`."""

import math
import os
import socket
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import phone_harness as h

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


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
        finally:
            for o in others:
                o.close()
        self.wait_text("connection", "Live")  # a place came free: the page takes it by itself

    def test_stopping_closes_the_page_and_a_restarted_server_refuses_it(self):
        self.driver.get(self.serve.url)
        self.wait_text("level", "50")
        port, old_token = self.serve.port, self.serve.token
        self.assertEqual(self.serve.stop(), 0)
        self.wait_text("connection", "Connection lost - reconnecting...")
        self.serve.start(port)
        self.assertNotEqual(self.serve.token, old_token)
        self.wait_text("connection", "Refused: the meter was started again with a new code. Scan its new QR code.")
        # The new address works in the same browser.
        self.driver.get(self.serve.url)
        self.wait_text("connection", "Live")


if __name__ == "__main__":
    unittest.main()
