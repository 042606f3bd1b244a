// The program's imports: keys, waits, the clock and the picture, all served
// by the page's script (Tint, in page.js).
mergeInto(LibraryManager.library, {
  tp_js_key_pop: function () {
    return Tint.keys.length ? Tint.keys.shift() : -1;
  },
  tp_js_key_count: function () {
    return Tint.keys.length;
  },
  // The program sleeps here and the browser has its thread until the key
  // handler or the timer calls wakeUp.
  tp_js_wait_key: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      if (Tint.keys.length) return wakeUp();
      var timer = 0;
      Tint.waker = function () {
        if (timer) clearTimeout(timer);
        Tint.waker = null;
        wakeUp();
      };
      if (timeoutMs >= 0) timer = setTimeout(Tint.waker, timeoutMs);
    });
  },
  tp_js_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      setTimeout(wakeUp, ms);
    });
  },
  tp_js_now_ms: function () {
    return Date.now();
  },
  tp_js_present: function (rgba) {
    Tint.present(rgba);
  },
  // The program called exit(). C++ exceptions are not caught in this build,
  // so this one unwinds it: through every frame of the program, without
  // their destructors, to the page's start() (page.js), which restores the
  // program's stack and shows that the game has ended.
  tp_js_ended: function (status) {
    throw new Tint.End(status);
  },
});
