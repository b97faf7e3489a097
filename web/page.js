// The page around the tutorial: which PC to emulate (the display adapter, the sound),
// the on-screen keys, fullscreen, and what to say when something is missing. The
// program itself (smith-tutor.js and .wasm) draws on #screen through Module.smithPage.
'use strict';

(function () {
  const ADAPTERS = { cga: 'C', ega: 'E', vga: 'V', hercules: 'H' };  // the vq.cfg letter of each
  const DEFAULT_ADAPTER = 'vga';
  const CONTINUE_KEY = 32;  // a blank: every "press any key" of the tutorial takes it
  // The web host takes a DOS code as itself and a typed character as this plus its code
  // point (web_host.cpp).
  const TYPED_CHARACTER = 512;
  const typedCharacter = (c) => TYPED_CHARACTER + c.codePointAt(0);
  const TOUCH_KEYS = [
    ['Esc', 27], ['Enter', 13], ['\u232B', 8, 'Backspace'],
    ...'0123456789RLTMWNAD'.split('').map((c) => [c, typedCharacter(c)]),
    ['continue', CONTINUE_KEY, 'Continue (any key)'],
  ];

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const query = new URLSearchParams(location.search);

  // localStorage may be blocked (private modes, cookie settings): then nothing is kept.
  const storage = {
    get(name) {
      try { return localStorage.getItem('smith-tutor.' + name); } catch (error) { return null; }
    },
    set(name, value) {
      try { localStorage.setItem('smith-tutor.' + name, value); } catch (error) { /* not kept */ }
    },
  };

  function notice(text) {
    const element = $('notice');
    element.textContent = text;
    element.hidden = false;
  }

  function adapterFromQuery() {
    const name = (query.get('adapter') || '').toLowerCase();
    return name in ADAPTERS ? name : null;
  }

  function storedAdapter() {
    const name = storage.get('adapter');
    return name in ADAPTERS ? name : null;
  }

  let muted = query.get('mute') === '1' || storage.get('mute') === '1';

  function setUpControls(adapter) {
    const choice = $('adapter-choice');
    choice.value = adapter;
    choice.addEventListener('change', () => {
      storage.set('adapter', choice.value);
      // The PC gets its new card at a fresh start; a card in the address would win.
      query.delete('adapter');
      const search = query.toString();
      location.replace(location.pathname + (search ? '?' + search : ''));
    });
    const mute = $('mute');
    mute.checked = muted;
    mute.addEventListener('change', () => {
      muted = mute.checked;
      storage.set('mute', muted ? '1' : '0');
    });
    const fullscreen = $('fullscreen');
    if (!document.fullscreenEnabled) {
      fullscreen.hidden = true;
    }
    fullscreen.addEventListener('click', () => {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else {
        // The whole page, so that its controls (this button too) stay at hand.
        document.documentElement.requestFullscreen()
            .catch(() => notice('This browser would not show the tutorial on the whole screen.'));
      }
    });
    setUpTouchKeys();
    $('run-again').addEventListener('click', () => location.reload());
  }

  function typeKey(key) {
    if (Module.smithTypeKey) {
      Module.smithStartAudio();
      Module.smithTypeKey(key);
    }
  }

  function setUpTouchKeys() {
    const row = $('touch-keys');
    for (const [label, key, name] of TOUCH_KEYS) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.dataset.key = String(key);
      if (name) {
        button.setAttribute('aria-label', name);
      }
      // pointerdown: no wait for the click of a double-tap zoom; focus stays on the screen.
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        typeKey(key);
      });
      row.appendChild(button);
    }
    const toggle = $('touch-toggle');
    const show = (shown) => {
      row.hidden = !shown;
      toggle.setAttribute('aria-pressed', String(shown));
    };
    // A device whose only pointer is a finger, and no keyboard to speak of.
    show(matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches);
    toggle.addEventListener('click', () => show(row.hidden));
    canvas.addEventListener('pointerdown', () => {
      canvas.focus();
      typeKey(CONTINUE_KEY);  // tapping the screen continues where any key does
    });
  }

  function start(adapter) {
    setUpControls(adapter);
    window.Module = {
      arguments: ['--adapter', adapter],
      // The tutorial reads its video configuration from the folder it runs in.
      preRun: [() => FS.writeFile('vq.cfg', ADAPTERS[adapter])],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (reason) => notice('The tutorial stopped with an error: ' + reason + '. Reload the page to start again.'),
      smithPage: {
        canvas,
        AudioContext: window.AudioContext || window.webkitAudioContext || null,
        muted: () => muted,
        showText(text) { $('console-text').textContent = text; },
        programEnded(exitCode) {
          document.body.dataset.exitCode = String(exitCode);
          $('end').hidden = false;
          $('run-again').focus();
        },
      },
    };
    const script = document.createElement('script');
    script.src = 'smith-tutor.js';
    script.onerror = () => notice('The tutorial could not be loaded. Check the connection and reload the page.');
    document.body.appendChild(script);
    canvas.focus();
  }

  function askForAdapter() {
    $('adapter-choice').value = DEFAULT_ADAPTER;
    const form = $('adapter-question');
    form.hidden = false;
    form.querySelector('input[value="' + DEFAULT_ADAPTER + '"]').focus();
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const adapter = new FormData(form).get('adapter') || DEFAULT_ADAPTER;
      storage.set('adapter', adapter);
      form.hidden = true;
      start(adapter);
    }, { once: true });
  }

  if (typeof WebAssembly !== 'object') {
    notice('This browser cannot run the tutorial: it has no WebAssembly. Any current browser has it.');
    return;
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch(() => { /* online only */ });
  }
  const adapter = adapterFromQuery() || storedAdapter();
  if (adapter) {
    start(adapter);
  } else {
    askForAdapter();
  }
})();
