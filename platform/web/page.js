// The page around the program: the canvas, the keyboard, full screen, the
// palette, and the notice after the game has ended. Runs before the module
// starts.
var Tint = {
  keys: [],
  waker: null,
  running: false,
  End: function (status) {
    this.status = status;
  },
};

(function () {
  // The picture's size, the type-ahead buffer's and the codes of the keys
  // without a character: read from the program once it has started.
  var W = 0, H = 0, typeAhead = 0, keyCodes = {}, usbOf = {};

  var stage = document.getElementById('stage');
  var view = document.getElementById('screen');
  var viewCtx = view.getContext('2d', { alpha: false });
  var controls = document.getElementById('controls');
  var says = document.getElementById('says');
  var frame = document.createElement('canvas');
  var frameCtx = frame.getContext('2d');
  var frameImage = null;
  // Frames drawn, and when the first and the last were (performance.now()).
  var frames = 0, firstFrameMs = -1, lastFrameMs = -1;

  // Walks a list of keys the program exports as name(i), null past the
  // last, and code(i, n): each(name, codes, i) with one code, or 0 and a
  // scan code.
  function eachKey(nameOf, codeOf, each) {
    for (var i = 0, name; (name = nameOf(i)); i++) {
      var codes = [codeOf(i, 0)];
      var second = codeOf(i, 1);
      if (second >= 0) codes.push(second);
      each(UTF8ToString(name), codes, i);
    }
  }
  Tint.eachKey = eachKey;

  function readFacts() {
    W = Module._tp_picture_width();
    H = Module._tp_picture_height();
    typeAhead = Module._tp_type_ahead_codes();
    eachKey(Module._tp_page_key_name, Module._tp_page_key_code, function (name, codes) {
      keyCodes[name] = codes;
    });
    // Where a US keyboard types a character, by KeyboardEvent.code.
    for (var k = 0, where; (where = Module._tp_us_key_name(k)); k++) usbOf[UTF8ToString(where)] = Module._tp_us_key_usb(k);
    for (var i = 0, name; (name = Module._tp_palette_name(i)); i++) palettes.push(UTF8ToString(name));
    // The address chooses for this visit; else the last choice, else the game's own.
    var chosen = palettes.indexOf(params.get('palette'));
    if (chosen < 0) chosen = palettes.indexOf(kept());
    usePalette(Math.max(0, chosen));
    paletteButton.hidden = false;
    frame.width = W;
    frame.height = H;
    frameImage = frameCtx.createImageData(W, H);
    place();
  }

  // The largest 4:3 box in w x h device pixels, as the window places it.
  function fit(w, h) {
    var p = Module._tp_fit_4_3(Math.max(1, w), Math.max(1, h)) >> 2;
    return { x: HEAP32[p], y: HEAP32[p + 1], w: HEAP32[p + 2], h: HEAP32[p + 3] };
  }

  // The box with the controls where they cover none of it.
  function besideControls(box, vw, vh, ratio) {
    var margin = 8;
    controls.className = 'column';
    var column = Math.round((controls.offsetWidth + 2 * margin) * ratio);
    controls.className = 'row';
    var row = Math.round((controls.offsetHeight + 2 * margin) * ratio);
    if (column <= (vw - box.w) / 2) {
      controls.className = 'column';
    } else if (row > (vh - box.h) / 2) {
      var beside = fit(vw - column, vh), below = fit(vw, vh - row);
      if (beside.w > below.w) {
        controls.className = 'column';
        return beside;
      }
      return below;
    }
    return box;
  }

  // Places the picture in the stage at 4:3, as a monitor of the day
  // stretched it, and the page's controls where they cover none of it: in
  // the bar beside it or below it, else in a column or a row the picture
  // leaves free, whichever leaves it larger.
  function place() {
    if (!W) return;
    var ratio = window.devicePixelRatio || 1;
    // Whole device pixels inside the stage, whose size may fall between two.
    var size = stage.getBoundingClientRect();
    var vw = Math.floor(size.width * ratio), vh = Math.floor(size.height * ratio);
    var box = fit(vw, vh);
    // In the key pad the controls take none of the stage: nothing to measure.
    if (controls.parentNode !== stage) controls.className = '';
    else box = besideControls(box, vw, vh, ratio);
    view.style.left = box.x / ratio + 'px';
    view.style.top = box.y / ratio + 'px';
    view.style.width = box.w / ratio + 'px';
    view.style.height = box.h / ratio + 'px';
    // The backing store holds the picture at whole multiples per axis,
    // blocks of equal size, and the browser's smooth scaling to the box
    // blends only where two blocks meet: sharp at any size, and a few times
    // fewer pixels to draw than the box has on a dense screen.
    var bw = W * Math.max(1, Math.floor(box.w / W)), bh = H * Math.max(1, Math.floor(box.h / H));
    if (view.width !== bw || view.height !== bh) {
      view.width = bw;
      view.height = bh;
      draw();
    }
  }

  function draw() {
    if (!shown) return;
    viewCtx.imageSmoothingEnabled = false;
    viewCtx.drawImage(frame, 0, 0, view.width, view.height);
  }
  var shown = false;

  // rgba: the address of W x H RGBA pixels in the program's memory.
  Tint.present = function (rgba) {
    frameImage.data.set(HEAPU8.subarray(rgba, rgba + W * H * 4));
    frameCtx.putImageData(frameImage, 0, 0);
    if (!shown) {
      shown = true;
      says.hidden = true;
      view.style.visibility = '';
    }
    draw();
    frames++;
    lastFrameMs = performance.now();
    if (firstFrameMs < 0) firstFrameMs = lastFrameMs;
  };

  window.addEventListener('resize', place);
  if (window.ResizeObserver) new ResizeObserver(place).observe(stage);
  // Moved to a screen of another pixel ratio: the same size in CSS pixels
  // needs a new backing store.
  (function watchRatio() {
    var query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function () {
      place();
      watchRatio();
    }, { once: true });
  })();

  function codesOf(e) {
    // A key without a character, such as an arrow: one code, or 0 and its
    // scan code.
    if (Object.prototype.hasOwnProperty.call(keyCodes, e.key)) return keyCodes[e.key].slice();
    // Left Alt with a key is no character on a PC; Ctrl and the system
    // key stay with the browser (copy, tabs, reload).
    if (e.altKey || e.ctrlKey || e.metaKey) return null;
    var chars = Array.from(e.key);
    if (chars.length !== 1) return null;
    // The key's place, for a character code page 437 lacks; AltGr types the
    // layout's own characters, which no US key stands for.
    var usb = -1;
    if (!e.getModifierState('AltGraph') && Object.prototype.hasOwnProperty.call(usbOf, e.code)) usb = usbOf[e.code];
    var c = Module._tp_typed_key(chars[0].codePointAt(0), usb, e.shiftKey, e.getModifierState('CapsLock'));
    return c < 0 ? null : [c];
  }

  // From the keyboard or the key pad; none while no game runs.
  function queue(codes) {
    // An extended key goes in whole or not at all.
    if (!Tint.running || Tint.keys.length + codes.length > typeAhead) return;
    Tint.keys.push.apply(Tint.keys, codes);
    if (Tint.waker) Tint.waker();
  }

  Tint.queue = queue;

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(function () {});
  }
  var full = document.getElementById('full');
  // The button says what it will do.
  document.addEventListener('fullscreenchange', function () {
    full.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  });

  window.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (!Tint.running) return;
    // Tab moved the focus to one of the page's controls: Enter and Space
    // are its own.
    var focused = document.activeElement;
    if ((e.key === 'Enter' || e.key === ' ') && focused && focused !== view && focused.matches(':focus-visible')) return;
    var codes = codesOf(e);
    if (codes === null) return;
    // No scrolling on arrows and space, no browser actions on F-keys.
    e.preventDefault();
    queue(codes);
  });

  var ended = document.getElementById('ended');
  var again = document.getElementById('again');
  full.addEventListener('click', function () {
    toggleFullScreen();
    view.focus();
  });

  // The palettes by name, in the program's order; the first is the game's own.
  var palettes = [], paletteAt = 0;
  var paletteButton = document.getElementById('palette');
  // The choice is kept in the browser's storage, which a browser may refuse
  // (storage off, private windows): the page then simply forgets it.
  function kept(name) {
    try {
      if (name === undefined) return localStorage.getItem('tintpuzzler.palette');
      localStorage.setItem('tintpuzzler.palette', name);
    } catch (e) {}
    return null;
  }
  function usePalette(i) {
    paletteAt = i;
    Module._tp_use_palette(i);
    var name = palettes[i];
    paletteButton.textContent = name;
    paletteButton.title = 'Colours: ' + name + ', press for ' + palettes[(i + 1) % palettes.length];
    paletteButton.setAttribute('aria-label', paletteButton.title);
    // The new colours at once, not at the game's next frame.
    if (Tint.running) Module._tp_show_again();
    if (Tint.paletteChanged) Tint.paletteChanged();
  }
  paletteButton.addEventListener('click', function (e) {
    usePalette((paletteAt + 1) % palettes.length);
    kept(palettes[paletteAt]);
    // A click gives the keys back to the game; from the keyboard the focus
    // stays, for the next press.
    if (e.detail) view.focus();
  });
  // The manual opens beside the game; the keys stay with the game.
  document.getElementById('manual').addEventListener('click', function () {
    view.focus();
  });
  view.addEventListener('pointerdown', function (e) {
    view.focus();
    if (e.pointerType !== 'mouse' && Tint.tapOnPicture) Tint.tapOnPicture(e);
  });

  // ?clock=SECONDS pins the clock for tests (see WebBackend); anything but
  // a whole number of seconds in range leaves the real clock.
  var params = new URLSearchParams(location.search);
  var clockParam = params.get('clock');
  var clock = clockParam === null || clockParam === '' ? NaN : Number(clockParam);
  var clockSeconds = Number.isInteger(clock) && clock >= 0 && clock <= 9e12 ? clock : -1;

  // Runs the program from its start. It ends in one of two ways: tp_run
  // returns its status, or the program calls exit() and tp_js_ended throws
  // Tint.End (C++ exceptions are not caught in this build, so a JavaScript
  // exception unwinds it instead). Either comes back here at once, or, once
  // the program has slept (ASYNCIFY: each wait returns to the browser and a
  // timer or a key resumes the program), as the promise ccall returned.
  function start() {
    Tint.keys.length = 0;
    Tint.running = true;
    ended.hidden = true;
    view.focus();
    // Tint.End leaves the program's frames without their epilogues, which
    // would have given back the space they took on the program's own stack
    // in memory: put the stack pointer back where this run started, or
    // every game played would leave less stack to the next.
    var stack = stackSave();
    function finish(e) {
      stackRestore(stack);
      Tint.running = false;
      Tint.waker = null;
      // Nothing of the last picture (a text cursor) behind the notice; the
      // next game's first frame shows the canvas again.
      shown = false;
      view.style.visibility = 'hidden';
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

  // The program's files could not be had or run (a host that lost the wasm,
  // a network gone half way): the page says so rather than loading forever.
  Module.onAbort = function () {
    says.textContent = 'The game could not start: its files did not arrive whole. Reload the page to try again.';
    says.hidden = false;
  };

  Module.onRuntimeInitialized = function () {
    readFacts();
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
      return frames;
    },
    // Milliseconds since navigation start at which frames were drawn.
    firstFrameMs: function () {
      return firstFrameMs;
    },
    lastFrameMs: function () {
      return lastFrameMs;
    },
  };
})();

// ---------------------------------------------------------------------------
// The key pad: the keys the game's screens wait for, as buttons for touch.
// Each sends on press the codes the program lists for it, the codes the
// same key sends from a keyboard.
(function () {
  var pad = document.getElementById('pad');
  var toggle = document.getElementById('padToggle');
  var stage = document.getElementById('stage');
  var controls = document.getElementById('controls');
  // As a PC keyboard repeats a held key: a pause, then a steady rate.
  var REPEAT_DELAY_MS = 500, REPEAT_EVERY_MS = 50;
  var REPEATS = { Left: true, Right: true };
  var padCodes = {};
  var spaceCodes = null;
  // Each colour key's swatch and its place in the program's list.
  var swatches = [];

  function hex(rgb) {
    return '#' + (0x1000000 + rgb).toString(16).slice(1);
  }

  function addKey(name, codes, i) {
    var button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;
    button.setAttribute('aria-label', name);
    button.dataset.key = name;
    var label = document.createElement('span');
    label.textContent = name;
    button.appendChild(label);
    if (Module._tp_pad_key_colour(i) >= 0) {
      var swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.setAttribute('aria-hidden', 'true');
      button.appendChild(swatch);
      swatches.push([swatch, i]);
    }
    var timer = 0;
    function release() {
      if (timer) clearTimeout(timer);
      timer = 0;
      button.classList.remove('pressed');
    }
    function repeat(ms) {
      timer = setTimeout(function () {
        Tint.queue(codes);
        repeat(REPEAT_EVERY_MS);
      }, ms);
    }
    button.addEventListener('pointerdown', function (e) {
      // No focus move, text selection or emulated mouse: the key is sent now.
      e.preventDefault();
      if (timer) return;
      button.classList.add('pressed');
      Tint.queue(codes);
      if (REPEATS[name]) repeat(REPEAT_DELAY_MS);
    });
    for (var end of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(end, release);
    // Activated without a pointer, as assistive technology does.
    button.addEventListener('click', function (e) {
      if (e.detail === 0) Tint.queue(codes);
    });
    // Before the page's controls, when they are in the pad.
    pad.insertBefore(button, controls.parentNode === pad ? controls : null);
    padCodes[name] = codes;
  }

  function show(on) {
    document.documentElement.classList.toggle('pad-on', on);
    if (on) pad.appendChild(controls);
    else stage.appendChild(controls);
    toggle.setAttribute('aria-pressed', String(on));
    toggle.textContent = on ? 'Hide keys' : 'Show keys';
  }

  var chosen = false;
  toggle.addEventListener('click', function () {
    chosen = true;
    show(!document.documentElement.classList.contains('pad-on'));
    document.getElementById('screen').focus();
  });
  // Shown where the main pointer is a finger, hidden under a mouse, until
  // the player chooses (a tablet docked to a keyboard changes pointer).
  var coarse = matchMedia('(pointer: coarse)');
  show(coarse.matches);
  coarse.addEventListener('change', function () {
    if (!chosen) show(coarse.matches);
  });
  // With the pad, a long press on a key or the picture is a held key, not a
  // menu; a mouse's right button on a desktop page still has its menu.
  [stage, pad].forEach(function (area) {
    area.addEventListener('contextmenu', function (e) {
      if (document.documentElement.classList.contains('pad-on')) e.preventDefault();
    });
  });

  // The swatches show the colours of the palette the picture is drawn in.
  Tint.paletteChanged = function () {
    swatches.forEach(function (s) {
      s[0].style.background = hex(Module._tp_pad_key_colour(s[1]));
    });
  };

  // A tap on the picture is Space: "press any key" takes it, every other
  // screen ignores it.
  Tint.tapOnPicture = function (e) {
    e.preventDefault();
    if (spaceCodes) Tint.queue(spaceCodes);
  };

  var startPage = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    Tint.eachKey(Module._tp_pad_key_name, Module._tp_pad_key_code, addKey);
    spaceCodes = [Module._tp_typed_key(32, -1, 0, 0)];
    startPage();
  };

  // For tests: the codes each key of the pad sends, by its name.
  window.tintpad = {
    codes: function () {
      return padCodes;
    },
  };
})();

// ---------------------------------------------------------------------------
// app: one build's files together, and kept for play without a network.
(function () {
  // make web gives the script an address with its build's token
  // (platform/web/stamp.mjs); the wasm is asked for with the same one, so a
  // kept set and a new build never mix.
  var script = document.currentScript;
  var token = script ? new URL(script.src).search : '';
  Module.locateFile = function (name, dir) {
    return dir + name + (name.endsWith('.wasm') ? token : '');
  };
  // Registered once the first frame is on the canvas, so that fetching the
  // set never competes with it, and asked at every later visit whether a new
  // build is out: the browser's own check may come much later. Not there
  // from file:// or an address that is not secure: the page then simply
  // needs its network.
  if (!token || !navigator.serviceWorker) return;
  var present = Tint.present;
  Tint.present = function (rgba) {
    Tint.present = present;
    present(rgba);
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      if (registration.active) return registration.update();
    }).catch(function () {});
  };
})();
