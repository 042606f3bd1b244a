// The page around the program: the canvas, the keyboard, full screen, and
// the notice after the game has ended. Runs before the module starts.
var Tint = {
  keys: [],
  waker: null,
  running: false,
  frames: 0,
  firstFrameMs: -1,
  lastFrameMs: -1,
  End: function (status) {
    this.status = status;
  },
};

(function () {
  var W = 640, H = 350;
  // The PC's type-ahead buffer: when full, the newest key is lost.
  var CAPACITY = 256;

  var view = document.getElementById('screen');
  var viewCtx = view.getContext('2d', { alpha: false });
  var frame = document.createElement('canvas');
  frame.width = W;
  frame.height = H;
  var frameCtx = frame.getContext('2d');
  var frameImage = frameCtx.createImageData(W, H);
  // The frame at whole multiples per axis: blocks of equal size, so the
  // smooth last step only blends where two blocks meet.
  var blocks = document.createElement('canvas');
  var blocksCtx = blocks.getContext('2d');

  function draw() {
    var ratio = window.devicePixelRatio || 1;
    var vw = Math.max(1, Math.round(view.clientWidth * ratio));
    var vh = Math.max(1, Math.round(view.clientHeight * ratio));
    if (view.width !== vw || view.height !== vh) {
      view.width = vw;
      view.height = vh;
    }
    // 640x350 shown at 4:3, as a monitor of the day stretched it.
    var bw = Math.min(vw, Math.floor((vh * 4) / 3));
    var bh = Math.min(vh, Math.floor((bw * 3) / 4));
    var fx = Math.max(1, Math.floor(bw / W));
    var fy = Math.max(1, Math.floor(bh / H));
    if (blocks.width !== W * fx || blocks.height !== H * fy) {
      blocks.width = W * fx;
      blocks.height = H * fy;
    }
    blocksCtx.imageSmoothingEnabled = false;
    blocksCtx.drawImage(frame, 0, 0, W * fx, H * fy);
    viewCtx.fillStyle = '#000';
    viewCtx.fillRect(0, 0, vw, vh);
    viewCtx.imageSmoothingEnabled = true;
    viewCtx.drawImage(blocks, Math.floor((vw - bw) / 2), Math.floor((vh - bh) / 2), bw, bh);
  }

  Tint.present = function (rgba) {
    frameImage.data.set(rgba);
    frameCtx.putImageData(frameImage, 0, 0);
    draw();
    Tint.frames++;
    Tint.lastFrameMs = performance.now();
    if (Tint.firstFrameMs < 0) Tint.firstFrameMs = Tint.lastFrameMs;
  };

  window.addEventListener('resize', draw);
  if (window.ResizeObserver) new ResizeObserver(draw).observe(view);
  // Moved to a screen of another pixel ratio: the same size in CSS pixels
  // needs a new backing store.
  (function watchRatio() {
    var query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function () {
      draw();
      watchRatio();
    }, { once: true });
  })();

  // Keys without a character: 0 and then the key's scan code.
  var extended = {
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77,
    End: 79, ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  };
  var plain = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };

  function codesOf(e) {
    if (e.key in plain) return [plain[e.key]];
    if (e.key in extended) return [0, extended[e.key]];
    var f = /^F([1-9]|10)$/.exec(e.key);
    if (f) return [0, 58 + Number(f[1])];
    // Left Alt with a key is no character on a PC; Ctrl and the system
    // key stay with the browser (copy, tabs, reload).
    if (e.altKey || e.ctrlKey || e.metaKey) return null;
    var chars = Array.from(e.key);
    if (chars.length !== 1) return null;
    var c = Module._tp_cp437(chars[0].codePointAt(0));
    return c < 0 ? null : [c];
  }

  function queue(codes) {
    // An extended key goes in whole or not at all.
    if (Tint.keys.length + codes.length > CAPACITY) return;
    Tint.keys.push.apply(Tint.keys, codes);
    if (Tint.waker) Tint.waker();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(function () {});
  }
  Tint.toggleFullScreen = toggleFullScreen;

  window.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (!Tint.running) return;
    var codes = codesOf(e);
    if (codes === null) return;
    // No scrolling on arrows and space, no browser actions on F-keys.
    e.preventDefault();
    queue(codes);
  });

  var ended = document.getElementById('ended');
  var again = document.getElementById('again');
  document.getElementById('full').addEventListener('click', function () {
    toggleFullScreen();
    view.focus();
  });
  view.addEventListener('pointerdown', function () {
    view.focus();
  });

  // ?clock=SECONDS pins the clock for tests (see WebBackend); anything but
  // a whole number of seconds in range leaves the real clock.
  var clockParam = new URLSearchParams(location.search).get('clock');
  var clock = clockParam === null || clockParam === '' ? NaN : Number(clockParam);
  var clockSeconds = Number.isInteger(clock) && clock >= 0 && clock <= 9e12 ? clock : -1;

  function start() {
    Tint.keys.length = 0;
    Tint.running = true;
    ended.hidden = true;
    view.focus();
    var stack = stackSave();
    function finish(e) {
      stackRestore(stack);
      Tint.running = false;
      Tint.waker = null;
      if (typeof e !== 'number' && !(e instanceof Tint.End)) throw e;
      ended.hidden = false;
      again.focus();
    }
    try {
      var result = Module.ccall('tp_run', 'number', ['number'], [clockSeconds], { async: true });
      Promise.resolve(result).then(finish, finish);
    } catch (e) {
      finish(e);
    }
  }
  again.addEventListener('click', start);

  Module.onRuntimeInitialized = function () {
    if (Module.tintFloor) Module._tp_show_power_on();
    else start();
  };

  // For tests: the picture as colour numbers, and whether the program is
  // waiting for a key with none queued.
  window.tintpuzzler = {
    colourNumbers: function () {
      var p = Module._tp_colour_numbers();
      return HEAPU8.slice(p, p + W * H);
    },
    // The codes a key event would queue, or null for one left to the browser.
    codesFor: function (init) {
      return codesOf(new KeyboardEvent('keydown', init));
    },
    idle: function () {
      return Tint.waker !== null && Tint.keys.length === 0;
    },
    ended: function () {
      return !Tint.running && !ended.hidden;
    },
    frames: function () {
      return Tint.frames;
    },
    // Milliseconds since navigation start at which frames were drawn.
    firstFrameMs: function () {
      return Tint.firstFrameMs;
    },
    lastFrameMs: function () {
      return Tint.lastFrameMs;
    },
  };
})();
