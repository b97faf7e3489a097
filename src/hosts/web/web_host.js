// The page's half of the web host, linked into the program with --js-library: the
// picture on the canvas, the keys of the page, the waits, the speaker on WebAudio.
// The page (web/page.js) hands it the canvas and the text element through
// Module.smithPage before the program starts.

mergeInto(LibraryManager.library, {
  $SmithWeb: {
    // Keys typed and not yet taken by the program; see smith_web_next_key.
    keys: [],
    // Ends the wait the program is in, when it waits for a key.
    wakeOnKey: null,
    picture: null,
    frameRequested: false,
    audio: null,
    oscillator: null,

    // How the keys are queued for smith_web_next_key: a DOS code as itself, a cursor or
    // function key as extended + its scan code, a typed character as typed + its code
    // point.
    extended: 256,
    typed: 512,

    // The DOS code, or the scan code of an extended key, of each key that types no
    // text: the window host's table, in the names of KeyboardEvent.key.
    codes: { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 },
    scanCodes: {
      ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
      PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
      F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    },

    // The key a keydown gives, or null for one the PC would not see: chords with Ctrl,
    // Alt or Meta stay the browser's and the system's shortcuts, and keys typed into
    // the page's own controls (the adapter choice, the buttons) stay theirs.
    keyOf: function(event) {
      if (event.ctrlKey || event.altKey || event.metaKey ||
          (event.target && /^(INPUT|SELECT|BUTTON|TEXTAREA)$/.test(event.target.tagName))) {
        return null;
      }
      if (event.key in SmithWeb.codes) {
        return SmithWeb.codes[event.key];
      }
      if (event.key in SmithWeb.scanCodes) {
        return SmithWeb.extended + SmithWeb.scanCodes[event.key];
      }
      var characters = Array.from(event.key);
      if (characters.length !== 1) {
        return null;  // Shift, Dead, Unidentified ...
      }
      return SmithWeb.typed + characters[0].codePointAt(0);  // what the layout types
    },

    typeKey: function(key) {
      SmithWeb.keys.push(key);
      if (SmithWeb.wakeOnKey) {
        SmithWeb.wakeOnKey();
      }
    },

    onKeyDown: function(event) {
      var key = SmithWeb.keyOf(event);
      if (key === null) {
        return;
      }
      // Keep Backspace, Tab, the arrows, F1-F10 and space from the browser.
      event.preventDefault();
      SmithWeb.startAudio();
      SmithWeb.typeKey(key);
    },

    // Browsers let a page make sound only after a key or a tap.
    startAudio: function() {
      var page = Module.smithPage;
      if (SmithWeb.audio || page.muted() || !page.AudioContext) {
        if (SmithWeb.audio && SmithWeb.audio.state === 'suspended') {
          SmithWeb.audio.resume();
        }
        return;
      }
      try {
        SmithWeb.audio = new page.AudioContext();
      } catch (error) {
        SmithWeb.audio = null;  // no sound: the tutorial runs silent
      }
    },

    drawPicture: function() {
      SmithWeb.frameRequested = false;
      var page = Module.smithPage;
      var picture = SmithWeb.picture;
      var canvas = page.canvas;
      if (canvas.width !== picture.width || canvas.height !== picture.height) {
        canvas.width = picture.width;
        canvas.height = picture.height;
      }
      canvas.getContext('2d').putImageData(picture, 0, 0);
    },
  },

  smith_web_show_picture__deps: ['$SmithWeb'],
  smith_web_show_picture: function(rgba, width, height) {
    var bytes = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
    SmithWeb.picture = new ImageData(bytes, width, height);
    if (!SmithWeb.frameRequested) {
      SmithWeb.frameRequested = true;
      requestAnimationFrame(SmithWeb.drawPicture);
    }
  },

  smith_web_show_text__deps: ['$SmithWeb'],
  smith_web_show_text: function(text) {
    Module.smithPage.showText(UTF8ToString(text));
  },

  smith_web_wait__deps: ['$SmithWeb'],
  smith_web_wait: function(timeoutMs, wakeOnKey) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      var done = function() {
        if (timer !== null) {
          clearTimeout(timer);
        }
        SmithWeb.wakeOnKey = null;
        wakeUp();
      };
      if (wakeOnKey) {
        if (SmithWeb.keys.length > 0) {
          setTimeout(done, 0);  // typed meanwhile: go on at once, from a fresh task
          return;
        }
        SmithWeb.wakeOnKey = done;
      }
      if (timeoutMs >= 0) {
        timer = setTimeout(done, timeoutMs);
      }
    });
  },

  smith_web_next_key__deps: ['$SmithWeb'],
  smith_web_next_key: function() {
    return SmithWeb.keys.length > 0 ? SmithWeb.keys.shift() : -1;
  },

  smith_web_tone__deps: ['$SmithWeb'],
  smith_web_tone: function(hz) {
    var audio = SmithWeb.audio;
    if (!audio && hz > 0 && !Module.smithPage.muted()) {
      SmithWeb.startAudio();  // suspended until a gesture, where the browser asks for one
      audio = SmithWeb.audio;
    }
    if (SmithWeb.oscillator) {
      SmithWeb.oscillator.stop(audio.currentTime);
      SmithWeb.oscillator = null;
    }
    if (!audio || hz === 0 || Module.smithPage.muted()) {
      return;
    }
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.setValueAtTime(hz, audio.currentTime);
    gain.gain.setValueAtTime(0.1, audio.currentTime);  // a square wave is loud
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(audio.currentTime);
    SmithWeb.oscillator = oscillator;
  },

  smith_web_program_ended__deps: ['$SmithWeb'],
  smith_web_program_ended: function(exitCode) {
    document.removeEventListener('keydown', SmithWeb.onKeyDown);
    Module.smithPage.programEnded(exitCode);
  },

  // The host calls this once at its start: from then on the page's keys go to it.
  smith_web_attach__deps: ['$SmithWeb'],
  smith_web_attach: function() {
    Module.smithTypeKey = SmithWeb.typeKey;
    Module.smithStartAudio = SmithWeb.startAudio;
    document.addEventListener('keydown', SmithWeb.onKeyDown);
  },
});
