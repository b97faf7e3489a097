// The page's half of the web host, linked into the program with --js-library: the
// picture on the canvas, the queue of the page's keys, the waits, the speaker on
// WebAudio. The page (web/page.js) hands it what it needs through Module.smithPage;
// page_contract.h says what each side provides.

mergeInto(LibraryManager.library, {
  $SmithWeb: {
    // Keys typed and not yet taken by the program; see smith_web_next_key.
    keys: [],
    // Names of files the page has written into the program's folder, not yet taken.
    givenFiles: [],
    // Ends the wait the program is in, when it waits for a key.
    wakeOnKey: null,
    // Ends the wait the program is in, whatever it waits for.
    wakeNow: null,
    // The page is being left: the program ends at its wait.
    closed: false,
    picture: null,
    frameRequested: false,
    pictureShown: false,
    audio: null,
    oscillator: null,

    typeKey: function(key) {
      SmithWeb.keys.push(key);
      if (SmithWeb.wakeOnKey) {
        SmithWeb.wakeOnKey();
      }
    },

    // A file is news as a key is: the wait for a key ends, and the program looks.
    giveFile: function(name) {
      SmithWeb.givenFiles.push(name);
      if (SmithWeb.wakeOnKey) {
        SmithWeb.wakeOnKey();
      }
    },

    // Called as the page is left. The program runs on at once, inside this call, to the
    // end of its run (Asyncify resumes it synchronously), so that what it writes as it
    // ends is there before the page goes.
    close: function() {
      SmithWeb.closed = true;
      if (SmithWeb.wakeNow) {
        SmithWeb.wakeNow();
      }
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
      if (!SmithWeb.pictureShown) {
        SmithWeb.pictureShown = true;
        page.firstPictureShown();
      }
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

  smith_web_screen_texts_changed__deps: ['$SmithWeb'],
  smith_web_screen_texts_changed: function(text) {
    Module.smithPage.screenTextsChanged(UTF8ToString(text));
  },

  smith_web_offer_keys__deps: ['$SmithWeb'],
  smith_web_offer_keys: function(keys) {
    Module.smithPage.offerKeys(UTF8ToString(keys));
  },

  smith_web_name_screen__deps: ['$SmithWeb'],
  smith_web_name_screen: function(name) {
    Module.smithPage.nameScreen(UTF8ToString(name));
  },

  smith_web_offer_extended_keys__deps: ['$SmithWeb'],
  smith_web_offer_extended_keys: function(names) {
    var text = UTF8ToString(names);
    Module.smithPage.offerExtendedKeys(text ? text.split(' ') : []);
  },

  smith_web_offer_file__deps: ['$SmithWeb'],
  smith_web_offer_file: function(name, bytes, length) {
    Module.smithPage.offerFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
  },

  smith_web_share_file__deps: ['$SmithWeb'],
  smith_web_share_file: function(name, text, length, namedFiles) {
    const named = UTF8ToString(namedFiles);
    Module.smithPage.shareFile(UTF8ToString(name), UTF8ToString(text, length),
                               named === '' ? [] : named.split('\n'));
  },

  smith_web_wait__deps: ['$SmithWeb'],
  smith_web_wait: function(timeoutMs, wakeOnKey) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      var woken = false;
      // Once: the page's close may come before a timer already set.
      var done = function() {
        if (woken) {
          return;
        }
        woken = true;
        if (timer !== null) {
          clearTimeout(timer);
        }
        SmithWeb.wakeOnKey = null;
        SmithWeb.wakeNow = null;
        wakeUp();
      };
      SmithWeb.wakeNow = done;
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

  smith_web_next_given_file__deps: ['$SmithWeb', '$stringToNewUTF8'],
  smith_web_next_given_file: function() {
    return SmithWeb.givenFiles.length > 0 ? stringToNewUTF8(SmithWeb.givenFiles.shift()) : 0;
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

  smith_web_exercise_reported__deps: ['$SmithWeb'],
  smith_web_exercise_reported: function(line, fileName) {
    Module.smithPage.exerciseReported(UTF8ToString(line), UTF8ToString(fileName));
  },

  smith_web_closed__deps: ['$SmithWeb'],
  smith_web_closed: function() {
    return SmithWeb.closed;
  },

  smith_web_program_ended__deps: ['$SmithWeb'],
  smith_web_program_ended: function(exitCode, failure) {
    Module.smithPage.programEnded(exitCode, failure ? UTF8ToString(failure) : null);
  },

  // The host calls this once at its start: from then on the page's keys go to it.
  smith_web_attach__deps: ['$SmithWeb'],
  smith_web_attach: function() {
    Module.smithTypeKey = SmithWeb.typeKey;
    Module.smithStartAudio = SmithWeb.startAudio;
    Module.smithGiveFile = SmithWeb.giveFile;
    Module.smithClose = SmithWeb.close;
  },
});
