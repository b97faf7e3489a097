// The page around the tutorial: which PC to emulate (the display adapter, the sound),
// the on-screen keys, fullscreen, lesson files, and what to say when something is
// missing. The program itself (smith-tutor.js and .wasm) draws on #screen through
// Module.smithPage.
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

  // Web storage may be blocked (private modes, cookie settings): then nothing is kept.
  // localStorage keeps the choices of the page, sessionStorage a lesson file over the
  // restart that runs it.
  function keptIn(area) {
    return {
      get(name) {
        try { return window[area].getItem('smith-tutor.' + name); } catch (error) { return null; }
      },
      // Whether it was kept (a large file may not fit).
      set(name, value) {
        try { window[area].setItem('smith-tutor.' + name, value); return true; } catch (error) { return false; }
      },
      remove(name) {
        try { window[area].removeItem('smith-tutor.' + name); } catch (error) { /* nothing kept */ }
      },
    };
  }
  const storage = keptIn('localStorage');
  const session = keptIn('sessionStorage');

  function notice(text) {
    const element = $('notice');
    element.textContent = text;
    element.hidden = false;
  }

  function restartWithout(name) {
    query.delete(name);
    const search = query.toString();
    location.replace(location.pathname + (search ? '?' + search : ''));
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

  // --- Lesson files -----------------------------------------------------------------
  // A lesson file reaches the program as a file of its file system named by --lessons,
  // as on the command line, so that the program's own check judges it. A dropped or
  // chosen file waits in sessionStorage over the restart that runs it; a file the
  // program refuses leaves its problems there for the restart with the built-in tutorial.
  const LESSON_FOLDER = 'lessons';
  const BYTES_PER_CHUNK = 0x8000;  // String.fromCharCode takes this many arguments safely

  // Only letters, digits, dots, dashes and underscores: the name is a path in the
  // program's file system and appears in its messages.
  function lessonFileName(name) {
    const safe = name.replace(/[^\w.-]/g, '_').replace(/^\.+/, '');
    return safe || 'lessons.toml';
  }

  function base64Of(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += BYTES_PER_CHUNK) {
      binary += String.fromCharCode(...bytes.subarray(i, i + BYTES_PER_CHUNK));
    }
    return btoa(binary);
  }

  const bytesOf = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));

  // The measured loads a lesson file names (load = { touchstone = "dipole.s1p" }), which
  // the program reads from beside it, in its folder or below: the page puts them there.
  // A name the program would refuse (absolute, climbing out with "..") is left for it to
  // report, as is a file that cannot be had.
  const MEASURED_LOAD = /\btouchstone\s*=\s*(?:"([^"\\\n]*)"|'([^'\n]*)')/g;
  const safeMeasuredName = (name) =>
    name.split('/').every((part) => /^[\w.-]+$/.test(part) && part !== '..');

  function measuredLoadNames(lessonBytes) {
    const text = new TextDecoder().decode(lessonBytes);
    const names = new Set();
    for (const match of text.matchAll(MEASURED_LOAD)) {
      const name = match[1] ?? match[2];
      if (safeMeasuredName(name)) {
        names.add(name);
      }
    }
    return [...names];
  }

  function keptLessonFile() {
    try {
      const kept = JSON.parse(session.get('lesson-file'));
      return kept && {
        name: kept.name,
        bytes: bytesOf(kept.data),
        measured: (kept.measured || []).map((file) => ({ name: file.name, bytes: bytesOf(file.data) })),
      };
    } catch (error) {
      return null;
    }
  }

  // The measured loads of a lesson file at `lessonUrl`, from this site only.
  async function fetchMeasuredLoads(lessonUrl, lessonBytes) {
    const measured = [];
    for (const name of measuredLoadNames(lessonBytes)) {
      const url = new URL(name, lessonUrl);
      if (url.origin !== location.origin) {
        continue;
      }
      try {
        const response = await fetch(url, { cache: 'no-store' });
        if (response.ok && new URL(response.url).origin === location.origin) {
          measured.push({ name, bytes: new Uint8Array(await response.arrayBuffer()) });
        }
      } catch (error) { /* the program says it cannot be read */ }
    }
    return measured;
  }

  // The file a ?lessons= address names, from this site only; null, said why, otherwise.
  async function fetchLessonFile(address) {
    let url;
    try {
      url = new URL(address, location.href);
    } catch (error) {
      notice(`"${address}" is not the address of a lesson file. The built-in tutorial runs.`);
      return null;
    }
    const foreign = (where) => where.origin !== location.origin;
    const refuseForeign = () => notice(`The lesson file ${url.href} is on another site. This page opens ` +
                                       `lesson files of its own site (${location.origin}) only; the built-in tutorial runs.`);
    if (foreign(url)) {
      refuseForeign();
      return null;
    }
    let response;
    try {
      // Past the HTTP cache: an edited lesson file shows as it is now.
      response = await fetch(url, { cache: 'no-store' });
    } catch (error) {
      notice(`The lesson file ${url.pathname} could not be fetched (is the network on?). The built-in tutorial runs.`);
      return null;
    }
    if (foreign(new URL(response.url))) {
      refuseForeign();
      return null;
    }
    if (!response.ok) {
      notice(`The lesson file ${url.pathname} could not be fetched: the site answered ` +
             `${response.status} ${response.statusText}. The built-in tutorial runs.`);
      return null;
    }
    const name = decodeURIComponent(url.pathname.split('/').pop());
    const bytes = new Uint8Array(await response.arrayBuffer());
    return { name: lessonFileName(name), bytes, measured: await fetchMeasuredLoads(response.url, bytes) };
  }

  // Files dropped or chosen together: the lesson file (a .toml, else the first), and the
  // measured loads it names among the others, by their file names.
  async function openLessonFiles(files) {
    const all = [...files];
    const file = all.find((each) => /\.toml$/i.test(each.name)) || all[0];
    const bytes = new Uint8Array(await file.arrayBuffer());
    const measured = [];
    for (const name of measuredLoadNames(bytes)) {
      const given = all.find((each) => each !== file && each.name === name.split('/').pop());
      if (given) {
        measured.push({ name, data: base64Of(new Uint8Array(await given.arrayBuffer())) });
      }
    }
    const kept = { name: lessonFileName(file.name), data: base64Of(bytes), measured };
    if (!session.set('lesson-file', JSON.stringify(kept))) {
      notice(`This browser would not keep ${file.name} for the page (${bytes.length} bytes with its measured ` +
             'loads), so it cannot run it here. smith-tutor --lessons runs it on a PC.');
      return;
    }
    session.remove('lesson-problems');
    restartWithout('lessons');  // the file given now wins over the address's
  }

  function setUpLessonControls(lessons) {
    const choice = $('lesson-choice');
    $('open-lessons').addEventListener('click', () => choice.click());
    choice.addEventListener('change', () => {
      if (choice.files.length > 0) {
        openLessonFiles(choice.files);
      }
    });
    document.addEventListener('dragover', (event) => {
      if (event.dataTransfer && event.dataTransfer.types.includes('Files')) {
        event.preventDefault();  // a file may be dropped here
      }
    });
    document.addEventListener('drop', (event) => {
      event.preventDefault();  // the browser would open the file in place of the page
      const files = event.dataTransfer && event.dataTransfer.files;
      if (files && files.length > 0) {
        openLessonFiles(files);
      }
    });
    const builtIn = $('built-in');
    builtIn.hidden = !lessons;
    builtIn.addEventListener('click', () => {
      session.remove('lesson-file');
      restartWithout('lessons');
    });
    $('lesson-problems-close').addEventListener('click', () => {
      $('lesson-problems').hidden = true;
      canvas.focus();
    });
  }

  function showLessonProblems(refused) {
    $('lesson-problems-title').textContent =
        `${refused.name} was not opened: it has these problems. The built-in tutorial runs instead.`;
    $('lesson-problems-list').textContent = refused.lines.join('\n');
    $('lesson-problems').hidden = false;
  }

  function showKeptLessonProblems() {
    let refused = null;
    try {
      refused = JSON.parse(session.get('lesson-problems'));
    } catch (error) { /* none */ }
    session.remove('lesson-problems');
    if (refused) {
      showLessonProblems(refused);
    }
  }

  // The program ended before its host started: it refused the file, and said why.
  function lessonFileRefused(lessons, lines) {
    session.remove('lesson-file');
    const refused = { name: lessons.name, lines };
    if (session.set('lesson-problems', JSON.stringify(refused))) {
      restartWithout('lessons');
    } else {
      showLessonProblems(refused);  // nothing kept over a restart: the built-in button restarts
      $('built-in').hidden = false;
    }
  }

  function setUpControls(adapter, lessons) {
    const choice = $('adapter-choice');
    choice.value = adapter;
    choice.addEventListener('change', () => {
      storage.set('adapter', choice.value);
      // The PC gets its new card at a fresh start; a card in the address would win.
      restartWithout('adapter');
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
    setUpLessonControls(lessons);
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

  function start(adapter, lessons) {
    setUpControls(adapter, lessons);
    const lessonPath = lessons && LESSON_FOLDER + '/' + lessons.name;
    const errorLines = [];
    window.Module = {
      arguments: ['--adapter', adapter, ...(lessons ? ['--lessons', lessonPath] : [])],
      // The tutorial reads its video configuration from the folder it runs in.
      preRun: [() => {
        FS.writeFile('vq.cfg', ADAPTERS[adapter]);
        if (lessons) {
          FS.mkdir(LESSON_FOLDER);
          FS.writeFile(lessonPath, lessons.bytes);
          for (const file of lessons.measured || []) {
            const where = LESSON_FOLDER + '/' + file.name;
            FS.mkdirTree(where.slice(0, where.lastIndexOf('/')));
            FS.writeFile(where, file.bytes);
          }
        }
      }],
      print: (text) => console.log(text),
      printErr: (text) => {
        errorLines.push(text);
        console.warn(text);
      },
      onExit: (exitCode) => {
        if (lessons && exitCode !== 0 && !Module.smithTypeKey) {
          lessonFileRefused(lessons, errorLines);
        }
      },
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

  function askForAdapter(lessons) {
    $('adapter-choice').value = DEFAULT_ADAPTER;
    const form = $('adapter-question');
    form.hidden = false;
    form.querySelector('input[value="' + DEFAULT_ADAPTER + '"]').focus();
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const adapter = new FormData(form).get('adapter') || DEFAULT_ADAPTER;
      storage.set('adapter', adapter);
      form.hidden = true;
      start(adapter, lessons);
    }, { once: true });
  }

  if (typeof WebAssembly !== 'object') {
    notice('This browser cannot run the tutorial: it has no WebAssembly. Any current browser has it.');
    return;
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch(() => { /* online only */ });
  }
  showKeptLessonProblems();
  const lessonsReady = query.has('lessons') ? fetchLessonFile(query.get('lessons')) : Promise.resolve(keptLessonFile());
  lessonsReady.then((lessons) => {
    const adapter = adapterFromQuery() || storedAdapter();
    if (adapter) {
      start(adapter, lessons);
    } else {
      askForAdapter(lessons);
    }
  });
})();
