// The signal meter on a phone: readings pushed over a WebSocket every 200 ms,
// a chart of the last minute, and the alignment tone played by the phone.
// A reading more than a second old is shown greyed, with the phone's clock
// time of the last live one: on a roof one reads the big number, not the
// banner above it.
'use strict';
(function () {
  const HISTORY_SECONDS = 60;
  const STALE_MS = 1000;
  const AGE_CHECK_MS = 250;
  const $ = (id) => document.getElementById(id);
  const state = {
    socket: null,
    history: [], // [seconds, level, quality]
    last: null,
    // The age of the readings, on the phone's own clocks only: a reading's
    // "t" is on the meter's clock and is compared with other readings', never
    // with the phone's.
    lastT: null,
    liveAt: null, // performance.now() at the last live reading
    liveClock: null, // and the phone's clock time then, for the words
    cut: false, // no connection: stale at once, not a second later
    stale: null,
    peakLevel: 0,
    peakQuality: 0,
    refused: false,
    retryMs: 500,
    audio: null,
    oscillator: null,
    gain: null,
    toneOn: false,
    follow: 'level',
  };

  function showConnection(kind, text) {
    const c = $('connection');
    c.className = 'connection ' + kind;
    c.textContent = text;
  }

  // The token comes in the address the QR code carries; the server also set
  // it as a cookie, which the socket sends by itself.
  function socketUrl() {
    const token = new URLSearchParams(location.search).get('token');
    return 'ws://' + location.host + '/ws' + (token ? '?token=' + encodeURIComponent(token) : '');
  }

  function connect() {
    const socket = new WebSocket(socketUrl());
    state.socket = socket;
    let full = false;
    socket.onopen = () => {
      state.retryMs = 500;
      showConnection('live', 'Live');
    };
    socket.onmessage = (event) => {
      let m;
      try { m = JSON.parse(event.data); } catch (e) { return; }
      if (m.type === 'hello') {
        state.history = m.history || [];
        drawChart();
      } else if (m.type === 'reading') {
        showReading(m);
      } else if (m.type === 'full') {
        full = true;
        showConnection('refused', m.limit + ' phones are watching already: trying again');
        loseReadings();
      }
    };
    socket.onclose = () => {
      if (state.socket !== socket) return;
      state.socket = null;
      if (!full) showConnection('lost', 'Connection lost - reconnecting...');
      loseReadings();
      setTimeout(checkAndReconnect, full ? 5000 : state.retryMs);
      state.retryMs = Math.min(state.retryMs * 2, 3000);
      setTone(0);
    };
  }

  // After a lost connection: is the server there, and does it still take
  // this page's token? A restarted server has a new one.
  function checkAndReconnect() {
    fetch('/alive' + location.search, { cache: 'no-store', credentials: 'same-origin' })
      .then((response) => {
        if (response.status === 204) {
          connect();
        } else if (response.status === 403) {
          state.refused = true;
          showConnection('refused', 'Refused: the meter was started again with a new code. Scan its new QR code.');
        } else if (response.status === 429) {
          showConnection('refused', 'Too many wrong codes from this phone: wait a minute');
          setTimeout(checkAndReconnect, 60000);
        } else {
          setTimeout(checkAndReconnect, state.retryMs);
        }
      })
      .catch(() => {
        showConnection('lost', 'Connection lost - reconnecting...');
        setTimeout(checkAndReconnect, state.retryMs);
        state.retryMs = Math.min(state.retryMs * 2, 3000);
      });
  }

  function twoDigits(n) {
    return String(n).padStart(2, '0');
  }

  function clockText(date) {
    return twoDigits(date.getHours()) + ':' + twoDigits(date.getMinutes()) + ':' + twoDigits(date.getSeconds());
  }

  function agoText(ms) {
    const s = Math.floor(ms / 1000);
    if (s < 60) return '(' + s + ' s ago)';
    if (s < 3600) return '(' + Math.floor(s / 60) + ' min ago)';
    return '(' + Math.floor(s / 3600) + ' h ago)';
  }

  // Greys the readings once the last live one is over a second old, or at
  // once without a connection; back to black with the next live reading.
  // The words say it too, not the grey alone.
  function showAge() {
    const now = performance.now();
    const stale = state.liveAt === null || state.cut || now - state.liveAt > STALE_MS;
    if (stale !== state.stale) {
      state.stale = stale;
      document.body.classList.toggle('stale', stale);
      if (stale) setTone(0);
    }
    let words;
    let age = '';
    if (state.liveAt === null) {
      words = 'No data yet';
    } else if (stale) {
      words = 'No data since ' + clockText(state.liveClock);
      age = agoText(now - state.liveAt);
    } else {
      words = 'Live reading';
      age = 'at ' + clockText(new Date());
    }
    // The status line changes only when the state does, so that a screen
    // reader says it once; the ticking part beside it is not announced.
    if ($('freshness').textContent !== words) $('freshness').textContent = words;
    if ($('ago').textContent !== age) $('ago').textContent = age;
  }

  function loseReadings() {
    state.cut = true;
    showAge();
  }

  function showGauge(name, value, peak) {
    const shown = Math.max(0, Math.min(100, value));
    $(name).textContent = String(value);
    $(name + 'Bar').style.width = shown + '%';
    const mark = $(name + 'PeakMark');
    mark.style.display = 'block';
    mark.style.left = 'calc(' + Math.min(100, peak) + '% - 3px)';
  }

  function showReading(m) {
    state.last = m;
    // The reading a server sends on a new connection is its last one, old
    // if its meter has stopped: live only once the meter's clock has moved.
    if (m.t !== state.lastT) {
      state.lastT = m.t;
      state.liveAt = performance.now();
      state.liveClock = new Date();
      state.cut = false;
    }
    showAge();
    state.peakLevel = m.peakLevel;
    state.peakQuality = m.peakQuality;
    showGauge('level', m.level, m.peakLevel);
    showGauge('quality', m.quality, m.peakQuality);
    $('peakLevel').textContent = String(m.peakLevel);
    $('peakQuality').textContent = String(m.peakQuality);
    $('levelDbm').textContent = m.signalDbm == null ? '' : '(' + m.signalDbm.toFixed(1) + ' dBm)';
    $('qualityDb').textContent = m.cnrDb == null ? '' : '(' + m.cnrDb.toFixed(1) + ' dB)';
    const lock = $('lock');
    if (m.locked == null) {
      lock.className = 'lock unknown';
    } else {
      lock.className = 'lock ' + (m.locked ? 'locked' : 'unlocked');
      lock.textContent = m.locked ? 'LOCK' : 'NO LOCK';
    }
    const sat = $('satellite');
    sat.className = 'satellite ' + (m.satellite ? m.satelliteState : 'none');
    sat.textContent = m.satellite; // text, never markup: the names come from the stream
    $('transponder').textContent = m.transponder;
    state.history.push([m.t, m.level, m.quality]);
    while (state.history.length && state.history[0][0] < m.t - HISTORY_SECONDS) state.history.shift();
    drawChart();
    setTone(toneFor(m));
  }

  function drawChart() {
    const canvas = $('chart');
    const ratio = window.devicePixelRatio || 1;
    const w = canvas.clientWidth || 360;
    const h = canvas.clientHeight || 150;
    if (canvas.width !== Math.round(w * ratio)) {
      canvas.width = Math.round(w * ratio);
      canvas.height = Math.round(h * ratio);
    }
    const g = canvas.getContext('2d');
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    g.fillStyle = '#fff';
    g.fillRect(0, 0, w, h);
    g.strokeStyle = '#bbb';
    g.lineWidth = 1;
    for (const v of [25, 50, 75]) {
      const y = h - (v / 100) * h;
      g.beginPath(); g.moveTo(0, y); g.lineTo(w, y); g.stroke();
    }
    const points = state.history;
    if (!points.length) return;
    const end = points[points.length - 1][0];
    const x = (t) => w - ((end - t) / HISTORY_SECONDS) * w;
    const y = (v) => h - (Math.min(100, v) / 100) * (h - 4) - 2;
    const series = [[1, '#007a00', state.peakLevel], [2, '#0030e0', state.peakQuality]];
    for (const [index, colour, peak] of series) {
      g.strokeStyle = colour;
      g.lineWidth = 3;
      g.setLineDash([]);
      g.beginPath();
      points.forEach((p, i) => (i ? g.lineTo(x(p[0]), y(p[index])) : g.moveTo(x(p[0]), y(p[index]))));
      g.stroke();
      g.lineWidth = 2;
      g.setLineDash([8, 6]);
      g.beginPath(); g.moveTo(0, y(peak)); g.lineTo(w, y(peak)); g.stroke();
    }
    g.setLineDash([]);
  }

  // The tone: ten times the level or the quality in hertz, as on the
  // computer; browsers start sound only after a tap. Silent while the
  // readings are stale.
  function toneFor(m) {
    if (!m || state.stale) return 0;
    return 10 * (state.follow === 'quality' ? m.quality : m.level);
  }

  function setTone(hz) {
    if (!state.audio || !state.toneOn) return;
    const t = state.audio.currentTime;
    if (hz > 0) state.oscillator.frequency.setTargetAtTime(hz, t, 0.01);
    state.gain.gain.setTargetAtTime(hz > 0 ? 0.3 : 0, t, 0.01);
  }

  function toggleTone() {
    if (!state.audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      state.audio = new Context();
      state.oscillator = state.audio.createOscillator();
      state.oscillator.type = 'sine';
      state.gain = state.audio.createGain();
      state.gain.gain.value = 0;
      state.oscillator.connect(state.gain).connect(state.audio.destination);
      state.oscillator.start();
    }
    state.toneOn = !state.toneOn;
    const button = $('tone');
    button.setAttribute('aria-pressed', String(state.toneOn));
    button.textContent = state.toneOn ? 'Tone: on' : 'Tone: off';
    if (state.toneOn) {
      state.audio.resume();
      setTone(toneFor(state.last));
    } else {
      state.gain.gain.setTargetAtTime(0, state.audio.currentTime, 0.01);
    }
    keepScreenOn();
  }

  // A screen that goes dark on the roof is no help: ask the browser to keep
  // it on where it can (it needs a tap first), and otherwise say how.
  let wakeLock = null;
  function keepScreenOn() {
    const note = $('screen');
    if (!('wakeLock' in navigator)) {
      note.textContent = 'This browser cannot keep the screen on for this page: set a longer screen time-out in the phone\'s display settings while you align the dish.';
      return;
    }
    if (wakeLock) return;
    navigator.wakeLock.request('screen').then((lock) => {
      wakeLock = lock;
      note.textContent = 'The screen stays on while this page is shown.';
      lock.addEventListener('release', () => { wakeLock = null; });
    }).catch(() => {
      note.textContent = 'The screen could not be kept on: set a longer screen time-out in the phone\'s display settings.';
    });
  }

  document.addEventListener('visibilitychange', () => {
    showAge(); // timers may have slept while the screen was off
    if (document.visibilityState === 'visible' && wakeLock === null && state.audio) keepScreenOn();
  });

  $('resetPeak').addEventListener('click', () => {
    if (state.socket && state.socket.readyState === WebSocket.OPEN) state.socket.send('reset-peak');
    keepScreenOn();
  });
  $('tone').addEventListener('click', toggleTone);
  for (const radio of document.querySelectorAll('input[name="follow"]')) {
    radio.addEventListener('change', () => {
      state.follow = radio.value;
      setTone(toneFor(state.last));
    });
  }
  window.addEventListener('resize', drawChart);

  // For the page's tests: what the tone would sound now.
  window.korvaneMeter = {
    audioState: () => (state.audio ? state.audio.state : 'none'),
    toneHz: () => (state.oscillator && state.toneOn ? state.oscillator.frequency.value : 0),
  };

  if ('wakeLock' in navigator) $('screen').textContent = 'Tap "Tone" or "Reset peak" to keep the screen on.';
  else keepScreenOn();
  showAge();
  setInterval(showAge, AGE_CHECK_MS);
  connect();
})();
