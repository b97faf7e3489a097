// The page around the tutorial: which PC to emulate (the display adapter, the sound),
// the keyboard and the on-screen keys, fullscreen, lesson files, new builds of the
// site, and what to say when something is missing. The program (smith-tutor.js and
// .wasm) draws on #screen; src/hosts/web/page_contract.h says what it and the page
// agree on, page-constants.js holds the facts the build takes from the program.
import {
  ADAPTERS, SUGGESTED_ADAPTER, DOS_KEYS, EXTENDED_KEYS, EXTENDED_KEY_BASE, TYPED_CHARACTER_BASE,
  ANY_KEY, PAGER_MENU_KEY, FUNCTION_KEY_NAMES, CHART_PAGE_KEY_NAMES, CHART_DRAWING_KEY_WORDS,
  PROGRAM_OPTIONS, VIDEO_CONFIG_FILE,
  LARGEST_LESSON_BYTES, LONGEST_FILE_NAME, LONGEST_STUDENT_NAME, ONE_PORT_EXTENSION, PROGRAM_NAME,
} from './page-constants.js';

const adapterNamed = (name) => ADAPTERS.find((adapter) => adapter.name === name) || null;
const typedCharacter = (c) => TYPED_CHARACTER_BASE + c.codePointAt(0);
const CONTINUE_KEY = typedCharacter(ANY_KEY);  // every "press any key" of the tutorial takes it
// Where page.css puts the screen's texts under the screen, and the page shows them at first.
const NARROW_VIEWPORT = '(max-width: 600px)';
// A tap that moves farther than this is a pan or a scroll, not a tap.
const TAP_SLOP_PX = 10;
// A click this soon after a touch on the same key is that touch's, already typed.
const TOUCH_CLICK_MS = 1000;

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const query = new URLSearchParams(location.search);
let tutor = null;  // the program's module object, once it loads
let ended = false;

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

// --- Dialogs ----------------------------------------------------------------------
// Each closes with its Close button or Escape, and gives the keys back to the screen.

function closeDialog(dialog) {
  dialog.hidden = true;
  canvas.focus();
}

function notice(text) {
  $('notice-text').textContent = text;
  $('notice').hidden = false;
}

// The dialog that Escape closes now: the last one open that has a Close button.
function closableDialog() {
  const open = [...document.querySelectorAll('.dialog:not([hidden])')].filter((d) => d.querySelector('.close'));
  return open.pop() || null;
}

function setUpDialogs() {
  for (const button of document.querySelectorAll('.dialog .close')) {
    button.addEventListener('click', () => closeDialog(button.closest('.dialog')));
  }
}

// --- The address ------------------------------------------------------------------

function addressWithout(name) {
  const changed = new URLSearchParams(location.search);
  changed.delete(name);
  const search = changed.toString();
  return location.pathname + (search ? '?' + search : '') + location.hash;
}

function restartWithout(name) {
  location.replace(addressWithout(name));
}

const adapterFromQuery = () => adapterNamed((query.get('adapter') || '').toLowerCase());
const storedAdapter = () => adapterNamed(storage.get('adapter') || '');

// ?mute=1 starts silent; unticking Mute takes it out of the address, so that a reload
// keeps what the user chose last.
let muted = query.get('mute') === '1' || storage.get('mute') === '1';

// --- Lesson files -----------------------------------------------------------------
// A lesson file reaches the program as a file of its file system named by --lessons,
// as on the command line, so that the program's own check judges it. A dropped or
// chosen file waits in sessionStorage over the restart that runs it; a file the
// program refuses leaves its problems there for the restart with the built-in tutorial.
const LESSON_FOLDER = 'lessons';
// Where --report writes the results of a lesson file's exercises, one JSON line each as
// it ends: the page's own file system is fresh at every start, so the file is new.
const REPORT_PATH = 'results.jsonl';
const BYTES_PER_CHUNK = 0x8000;  // String.fromCharCode takes this many arguments safely

// The user's name as far as a file name can hold it: the program's messages name the
// file, and the user knows it by that name. Only a folder separator or a leading dot
// (which would make it another file) is replaced.
function lessonFileName(name) {
  const safe = name.replace(/[/\\\u0000-\u001f]/g, '_').replace(/^\.+/, '');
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

// The measured loads a lesson file names, which the program reads from beside it, in its
// folder or below: the page puts them there. Which names they are, the program's own
// reader says once it is loaded (namedFiles); a name it refuses is not asked for, and a
// file that cannot be had is left for it to report.
//
// A lesson file is { name, bytes } with where its measured loads come from: `url`, the
// address it was fetched from, for those beside it on this site; or `given`, the other
// files dropped or chosen with it ({ name, bytes }), found by their file names.

function keptLessonFile() {
  try {
    const kept = JSON.parse(session.get('lesson-file'));
    return kept && {
      name: kept.name,
      bytes: bytesOf(kept.data),
      given: (kept.given || []).map((file) => ({ name: file.name, bytes: bytesOf(file.data) })),
    };
  } catch (error) {
    return null;
  }
}

// A measured load beside a lesson file at `lessonUrl`, from this site only, following no
// redirect, as the lesson file itself; null when it cannot be had.
async function fetchMeasuredLoad(lessonUrl, name) {
  const url = new URL(name.split('/').map(encodeURIComponent).join('/'), lessonUrl);
  if (url.origin !== location.origin) {
    return null;
  }
  try {
    const response = await fetch(url, { cache: 'no-store', redirect: 'manual' });
    return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
  } catch (error) {
    return null;  // the program says it cannot be read
  }
}

// The bytes of the measured load the lesson file names `name`, or null.
async function measuredLoad(lessons, name) {
  if (lessons.url) {
    return fetchMeasuredLoad(lessons.url, name);
  }
  const given = (lessons.given || []).find((file) => file.name === name.split('/').pop());
  return given ? given.bytes : null;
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
  if (url.origin !== location.origin) {
    notice(`The lesson file ${url.href} is on another site. This page opens lesson files of its own ` +
           `site (${location.origin}) only; the built-in tutorial runs.`);
    return null;
  }
  let response;
  try {
    // Past the HTTP cache: an edited lesson file shows as it is now. A redirect is not
    // followed: it may lead off the site.
    response = await fetch(url, { cache: 'no-store', redirect: 'manual' });
  } catch (error) {
    notice(`The lesson file ${url.pathname} could not be fetched (is the network on?). The built-in tutorial runs.`);
    return null;
  }
  if (response.type === 'opaqueredirect') {
    notice(`The site sends the lesson file ${url.pathname} on to another address, which this page does ` +
           'not follow. Name the file where it is now; the built-in tutorial runs.');
    return null;
  }
  if (!response.ok) {
    notice(`The lesson file ${url.pathname} could not be fetched: the site answered ` +
           `${response.status} ${response.statusText}. The built-in tutorial runs.`);
    return null;
  }
  const name = decodeURIComponent(url.pathname.split('/').pop());
  const bytes = new Uint8Array(await response.arrayBuffer());
  return { name: lessonFileName(name), bytes, url: url.href };
}

// Files dropped or chosen together: the lesson file (a .toml, else the first), and the
// others, among which the measured loads it names are found once the program says which.
async function openLessonFiles(files) {
  const all = [...files];
  const file = all.find((each) => /\.toml$/i.test(each.name)) || all[0];
  const bytes = new Uint8Array(await file.arrayBuffer());
  const given = [];
  for (const other of all.filter((each) => each !== file)) {
    given.push({ name: other.name, data: base64Of(new Uint8Array(await other.arrayBuffer())) });
  }
  const kept = { name: lessonFileName(file.name), data: base64Of(bytes), given };
  if (!session.set('lesson-file', JSON.stringify(kept))) {
    notice(`This browser would not keep ${file.name} for the page (${bytes.length} bytes with its measured ` +
           `loads), so it cannot run it here. ${PROGRAM_NAME} ${PROGRAM_OPTIONS.lessons} runs it on a PC.`);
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
      // In the workbench, measurements alone are the form's load; a lesson file opens.
      if (exploring && [...files].every((file) => TOUCHSTONE_NAME.test(file.name))) {
        giveMeasuredLoad(files[0]);
      } else {
        openLessonFiles(files);
      }
    }
  });
  const builtIn = $('built-in');
  builtIn.hidden = !lessons || Boolean(platform);
  // In a platform the package's lesson is the one to do.
  $('open-lessons').hidden = Boolean(platform);
  builtIn.addEventListener('click', () => {
    session.remove('lesson-file');
    if (exploring) {  // out of the workbench too, and off a network's link
      const address = new URLSearchParams(location.search);
      address.delete('lessons');
      address.delete('explore');
      location.replace(location.pathname + (address.size ? '?' + address.toString() : ''));
      return;
    }
    restartWithout('lessons');
  });
}

function showLessonProblems(refused, title = `${refused.name} was not opened: it has these ` +
                                               'problems. The built-in tutorial runs instead.') {
  $('lesson-problems-title').textContent = title;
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

// --- The site's lessons ------------------------------------------------------------
// examples/index.json lists the lesson files the site ships (title, file, SHA-256 and
// exercises, as a report line names a lesson); the Lessons list offers them after the
// built-in tutorial, each with the exercises met of it in this browser, kept by its
// digest. A lesson file is fetched only once it is chosen.
const SITE_LESSONS = 'examples/index.json';
const SITE_LESSON_FOLDER = 'examples/';
let siteLessons = [];

const metKey = (sha256) => 'met.' + sha256;

function metExercises(sha256) {
  try {
    const met = JSON.parse(storage.get(metKey(sha256)));
    return Array.isArray(met) ? met.filter(Number.isInteger) : [];
  } catch (error) {
    return [];
  }
}

function keepMet(sha256, example) {
  const met = metExercises(sha256);
  if (!met.includes(example)) {
    storage.set(metKey(sha256), JSON.stringify([...met, example].sort((a, b) => a - b)));
  }
}

function siteLessonLabel(lesson) {
  const title = lesson.title || lesson.file;
  if (lesson.exercises.length === 0) {
    return title;
  }
  const met = metExercises(lesson.sha256).filter((number) => lesson.exercises.includes(number)).length;
  return `${title} (${met} of ${lesson.exercises.length} exercises met)`;
}

function showSiteLessons(running) {
  const choice = $('lesson-list');
  const options = [new Option('Built-in tutorial', ''),
                   ...siteLessons.map((lesson) => new Option(siteLessonLabel(lesson), SITE_LESSON_FOLDER + lesson.file))];
  const address = query.get('lessons');
  const listed = options.find((option) => option.value !== '' && option.value === address);
  if (running && !listed) {
    // A file of the visitor's own (dropped, chosen, linked) runs: it is named, not listed.
    const own = new Option(running.name, '-', true, true);
    own.disabled = true;
    options.splice(1, 0, own);
  }
  choice.replaceChildren(...options);
  choice.value = listed ? listed.value : running ? '-' : '';
}

async function setUpSiteLessons(running) {
  try {
    const response = await fetch(SITE_LESSONS, { cache: 'no-cache' });
    const listed = response.ok ? await response.json() : [];
    siteLessons = Array.isArray(listed) ? listed.filter((lesson) => lesson && typeof lesson.file === 'string' &&
                                                             Array.isArray(lesson.exercises)) : [];
  } catch (error) {
    siteLessons = [];  // offline, or a site without lessons: the list stays hidden
  }
  if (siteLessons.length === 0 || platform) {
    return;
  }
  showSiteLessons(running);
  $('lesson-list-control').hidden = false;
  $('lesson-list').addEventListener('change', (event) => {
    session.remove('lesson-file');
    const address = new URLSearchParams(location.search);
    address.delete('explore');
    if (event.target.value === '') {
      address.delete('lessons');
    } else {
      address.set('lessons', event.target.value);
    }
    const search = address.toString();
    location.assign(location.pathname + (search ? '?' + search : ''));
  });
}

// --- A learning platform --------------------------------------------------------------
// Opened inside a learning platform (a SCORM 1.2 package), the page finds the platform's
// run-time as the standard says: the API object on this window's parents, then on its
// opener's, a few levels up at most. It then runs the package's lesson at once, under
// the platform's name for the student, and tells the platform of each exercise as it
// ends: an interaction of its number, its result and time; the score (exercises met of
// the lesson's, 0 to 100) and the status (passed once every one is met). Which exercises
// are met is kept in the platform's suspend data, so that a second visit goes on from
// there. Without a platform the page is as it always is.
const API_SEARCH_LEVELS = 10;
const SCORM_TRUE = 'true';

function apiAbove(start) {
  let win = start;
  for (let level = 0; win && level <= API_SEARCH_LEVELS; level += 1) {
    try {
      if (win.API && typeof win.API.LMSInitialize === 'function') {
        return win.API;
      }
      if (win.parent === win) {
        return null;
      }
      win = win.parent;
    } catch (error) {
      return null;  // a frame of another site: no run-time of ours there
    }
  }
  return null;
}

function findScormApi() {
  return apiAbove(window.parent !== window ? window.parent : null) ||
         (window.opener ? apiAbove(window.opener) : null);
}

// "HHHH:MM:SS.SS", the time span SCORM 1.2 writes.
function scormTimespan(seconds) {
  const centiseconds = Math.round(Math.max(0, seconds) * 100);
  const two = (n) => String(n).padStart(2, '0');
  const hours = Math.floor(centiseconds / 360000);
  const minutes = Math.floor(centiseconds / 6000) % 60;
  const wholeSeconds = Math.floor(centiseconds / 100) % 60;
  return `${String(hours).padStart(4, '0')}:${two(minutes)}:${two(wholeSeconds)}.${two(centiseconds % 100)}`;
}

// The platform's name for the student as the program takes one: no control characters,
// at most LONGEST_STUDENT_NAME characters; none when nothing is left.
function studentNameOf(name) {
  const cleaned = [...String(name || '').replace(/[\u0000-\u001f\u007f-\u009f]/g, '').trim()];
  return cleaned.slice(0, LONGEST_STUDENT_NAME).join('').trim() || null;
}

function startPlatformSession(api) {
  const startedAt = Date.now();
  let finished = false;
  const get = (element) => String(api.LMSGetValue(element) ?? '');
  const set = (element, value) => api.LMSSetValue(element, String(value));
  if (String(api.LMSInitialize('')) !== SCORM_TRUE) {
    return null;
  }
  let met = [];
  try {
    const kept = JSON.parse(get('cmi.suspend_data') || '{}');
    met = Array.isArray(kept.met) ? kept.met.filter(Number.isInteger) : [];
  } catch (error) {
    met = [];  // suspend data of another package: begin afresh
  }
  const status = get('cmi.core.lesson_status');
  if (status === '' || status === 'not attempted') {
    set('cmi.core.lesson_status', 'incomplete');
    api.LMSCommit('');
  }
  const showStatus = (exercises) => {
    const line = $('platform-status');
    line.textContent = exercises ? `Exercises met: ${met.length} of ${exercises}` : '';
    line.hidden = !exercises;
  };
  if (met.length > 0) {
    $('platform-status').textContent = `Exercises met on an earlier visit: ${met.join(', ')}`;
    $('platform-status').hidden = false;
  }
  return {
    student: studentNameOf(get('cmi.core.student_name')),
    exerciseEnded(report) {
      if (finished) {
        return;
      }
      const exercises = (report.lesson && report.lesson.exercises) || [];
      const n = Number(get('cmi.interactions._count')) || 0;
      set(`cmi.interactions.${n}.id`, report.example);
      set(`cmi.interactions.${n}.type`, 'performance');
      set(`cmi.interactions.${n}.result`, report.met ? 'correct' : 'wrong');
      set(`cmi.interactions.${n}.latency`, scormTimespan(report.seconds));
      if (report.met && !met.includes(report.example)) {
        met = [...met, report.example].sort((a, b) => a - b);
      }
      const metOfLesson = met.filter((number) => exercises.includes(number)).length;
      if (exercises.length > 0) {
        set('cmi.core.score.min', 0);
        set('cmi.core.score.max', 100);
        set('cmi.core.score.raw', Math.round((100 * metOfLesson) / exercises.length));
        set('cmi.core.lesson_status', metOfLesson === exercises.length ? 'passed' : 'incomplete');
      }
      set('cmi.suspend_data', JSON.stringify({ met }));
      api.LMSCommit('');
      showStatus(exercises.length);
    },
    finish() {
      if (finished) {
        return;
      }
      finished = true;
      set('cmi.core.session_time', scormTimespan((Date.now() - startedAt) / 1000));
      set('cmi.core.exit', 'suspend');  // what is met stays for the next visit
      api.LMSCommit('');
      api.LMSFinish('');
    },
  };
}

const scormApi = findScormApi();
const platform = scormApi ? startPlatformSession(scormApi) : null;

// --- The workbench ----------------------------------------------------------------
// ?explore=1 runs the workbench (--explore), with a lesson file when one is open. A link
// to a network holds its lesson file in the fragment, deflate-raw and base64url, so that
// nothing is sent to a server; opening it runs the workbench on it, checked as any
// lesson file is.

const LESSON_LINK_PREFIX = '#lesson=';
const LINKED_LESSON_NAME = 'linked-network.toml';
// The compressed bytes go to the inflater in pieces this small, so that it stops near the
// limit: deflate makes at most about a thousand bytes of one.
const INFLATED_PIECE_BYTES = 512;
const linkedLesson = () => location.hash.startsWith(LESSON_LINK_PREFIX);
const exploring = query.get('explore') === '1' || linkedLesson();
let sharedLesson = null;  // the form as a lesson file, as the program last said
let sharedLessonNames = [];  // the files it names, which a link cannot carry

const base64UrlOf = (bytes) => base64Of(bytes).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');

// The bytes in pieces, each given only when the transform asks for more.
function streamOfPieces(bytes, pieceBytes) {
  let at = 0;
  return new ReadableStream({
    pull(controller) {
      if (at >= bytes.length) {
        controller.close();
        return;
      }
      controller.enqueue(bytes.slice(at, at + pieceBytes));
      at += pieceBytes;
    },
  }, { highWaterMark: 0 });
}

async function bytesThrough(bytes, transform, limit) {
  const source = limit === Infinity ? new Blob([bytes]).stream() : streamOfPieces(bytes, INFLATED_PIECE_BYTES);
  const reader = source.pipeThrough(transform).getReader();
  const chunks = [];
  let length = 0;
  for (let part = await reader.read(); !part.done; part = await reader.read()) {
    length += part.value.length;
    if (length > limit) {
      reader.cancel();
      throw new RangeError('too large');
    }
    chunks.push(part.value);
  }
  const joined = new Uint8Array(length);
  chunks.reduce((at, chunk) => (joined.set(chunk, at), at + chunk.length), 0);
  return joined;
}

async function lessonFromLink() {
  const code = location.hash.slice(LESSON_LINK_PREFIX.length).replace(/-/g, '+').replace(/_/g, '/');
  try {
    const packed = bytesOf(code + '='.repeat((4 - code.length % 4) % 4));
    const bytes = await bytesThrough(packed, new DecompressionStream('deflate-raw'), LARGEST_LESSON_BYTES);
    return { name: LINKED_LESSON_NAME, bytes };
  } catch (error) {
    notice(error instanceof RangeError
      ? `This link holds a network larger than ${LARGEST_LESSON_BYTES / 1024 / 1024} MiB, the most a ` +
        'lesson file may hold: it was not opened. The workbench starts from its own network.'
      : 'This link holds no network the workbench can read (it may have been cut short). ' +
        'The workbench starts from its own network.');
    return null;
  }
}

// A shared link's lesson runs even with problems: the program lists them, and they are
// shown beside the workbench, which holds what could be read.
function showSharedLinkProblems(lines) {
  if (lines.length > 0) {
    showLessonProblems({ lines }, "The shared link's lesson has these problems. The workbench " +
                                  'holds what could be read of it.');
  }
}

async function copyLessonLink() {
  if (sharedLesson === null) {
    return;
  }
  if (sharedLessonNames.length > 0) {
    notice('A link cannot carry the file of a measured load. Save the network with F3 and send ' +
           `both files: the saved lesson file and the ${ONE_PORT_EXTENSION} file.`);
    return;
  }
  const packed = await bytesThrough(new TextEncoder().encode(sharedLesson),
                                    new CompressionStream('deflate-raw'), Infinity);
  const link = location.origin + addressWithout('lessons').replace(/#.*$/, '') +
               LESSON_LINK_PREFIX + base64UrlOf(packed);
  history.replaceState(history.state, '', link);
  try {
    await navigator.clipboard.writeText(link);
    notice('The link to this network is copied. Whoever opens it gets the workbench with it.');
  } catch (error) {
    notice('The link to this network is in the address bar; copy it from there.');
  }
}

// A download of the bytes (or a Blob) under the name, as the browser saves files.
function download(name, bytes, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function offerFile(name, bytes) {
  download(name, bytes, 'application/toml');
}

function setUpWorkbenchControls() {
  const explore = $('explore');
  explore.hidden = exploring || Boolean(platform);
  explore.addEventListener('click', () => {
    const address = new URLSearchParams(location.search);
    address.set('explore', '1');
    location.assign(location.pathname + '?' + address.toString());
  });
  $('copy-link').addEventListener('click', copyLessonLink);
  const measuredChoice = $('measured-choice');
  $('measured-load').hidden = !exploring;
  $('measured-load').addEventListener('click', () => measuredChoice.click());
  measuredChoice.addEventListener('change', () => {
    if (measuredChoice.files.length > 0) {
      giveMeasuredLoad(measuredChoice.files[0]);
    }
    measuredChoice.value = '';  // the same file again is news again
  });
}

// A measurement chosen or dropped in the workbench: written into the program's folder
// under a name the form can hold, then given to the program, whose form takes it as the
// load and whose F2 reads and checks it.
const TOUCHSTONE_NAME = new RegExp(`${ONE_PORT_EXTENSION.replace(/\./g, '\\.')}$`, 'i');

// As long as the form's field takes it.
function measuredFileName(name) {
  return name.replace(/[^\w.-]/g, '_').replace(/^\.+/, '').slice(-LONGEST_FILE_NAME);
}

async function giveMeasuredLoad(file) {
  if (!TOUCHSTONE_NAME.test(file.name)) {
    notice(`${file.name} is not a Touchstone file of one port (${ONE_PORT_EXTENSION}), which is what the workbench ` +
           'takes as a measured load.');
    return;
  }
  if (!tutor || !tutor.smithGiveFile || ended) {
    return;  // not started yet, or ended: there is no form to take it
  }
  const name = measuredFileName(file.name);
  tutor.FS.writeFile(name, new Uint8Array(await file.arrayBuffer()));
  tutor.smithGiveFile(name);
  canvas.focus();
}

// --- Pictures of the screen -------------------------------------------------------
// Save picture: the emulated screen's pixels at 4:3, as the page shows them (a pixel of
// the PC's screen a block of the picture's), named after what the screen belongs to.

const SCREEN_ASPECT = 4 / 3;
let screenName = '';  // the program's: "example-107", or none

const pictureName = () => `${exploring ? 'workbench' : screenName || PROGRAM_NAME}.png`;

// The canvas's width, or wider where 4:3 needs it; the height that makes 4:3.
function pictureSize(width, height) {
  const pictureWidth = Math.max(width, Math.round(height * SCREEN_ASPECT));
  return { width: pictureWidth, height: Math.round(pictureWidth / SCREEN_ASPECT) };
}

// Each pixel of the picture takes the screen's pixel under its centre.
function screenPicture() {
  const { width, height } = canvas;
  const size = pictureSize(width, height);
  const screen = new Uint32Array(canvas.getContext('2d').getImageData(0, 0, width, height).data.buffer);
  const picture = new ImageData(size.width, size.height);
  const pixels = new Uint32Array(picture.data.buffer);
  const columns = Array.from({ length: size.width }, (_, x) => Math.floor(((x + 0.5) * width) / size.width));
  for (let y = 0; y < size.height; y += 1) {
    const row = Math.floor(((y + 0.5) * height) / size.height) * width;
    for (let x = 0; x < size.width; x += 1) {
      pixels[y * size.width + x] = screen[row + columns[x]];
    }
  }
  return picture;
}

function savePicture() {
  const picture = screenPicture();
  const drawn = Object.assign(document.createElement('canvas'), { width: picture.width, height: picture.height });
  drawn.getContext('2d').putImageData(picture, 0, 0);
  const name = pictureName();
  drawn.toBlob((png) => {
    if (png) {
      download(name, png, 'image/png');
    } else {
      notice('This browser would not make a picture of the screen.');
    }
  }, 'image/png');
}

function setUpPictureControls() {
  $('save-picture').addEventListener('click', savePicture);
}

// --- Keys -------------------------------------------------------------------------

function typeKey(key) {
  if (tutor && tutor.smithTypeKey && !ended) {
    tutor.smithStartAudio();
    tutor.smithTypeKey(key);
  }
}

// The key a keydown gives the PC, or null for one it would not see: Tab, which the
// program's list of keys leaves out, moves between the page's controls, and chords with
// Ctrl, Alt or Meta stay the browser's and the system's shortcuts.
function keyOf(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) {
    return null;
  }
  if (event.key in DOS_KEYS) {
    return DOS_KEYS[event.key];
  }
  if (event.key in EXTENDED_KEYS) {
    return EXTENDED_KEY_BASE + EXTENDED_KEYS[event.key];
  }
  const characters = Array.from(event.key);
  return characters.length === 1 ? typedCharacter(characters[0]) : null;  // not Shift, Dead ...
}

// Keys typed into the page's own controls and dialogs stay theirs; the rest are the PC's.
function ownedByThePage(target) {
  return target instanceof Element && target !== canvas &&
         (target.closest('.dialog, .toolbar, #touch-keys') !== null || /^(INPUT|SELECT|TEXTAREA)$/.test(target.tagName));
}

function onKeyDown(event) {
  if (event.key === 'Escape' && !event.ctrlKey && !event.altKey && !event.metaKey) {
    const dialog = closableDialog();
    if (dialog) {
      event.preventDefault();
      closeDialog(dialog);
      return;
    }
  }
  if (ownedByThePage(event.target)) {
    return;
  }
  const key = keyOf(event);
  if (key !== null) {
    event.preventDefault();  // keep Backspace, the arrows, F1-F10 and space from the browser
    typeKey(key);
  }
}

// Acts on a click (a mouse, a screen reader's double tap, Enter or Space on the focused
// control) and at once on a touch, without a second time for the click that follows it.
// The touch is the page's, not the element's: a key that the touch changes the on-screen
// keys (into the workbench's chart, out of it) has its click land on another button.
let touchedAt = -Infinity;
function onActivate(element, act) {
  element.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'mouse' && event.isPrimary) {
      event.preventDefault();  // no wait for a double-tap zoom; the focus stays where it is
      touchedAt = event.timeStamp;
      act();
    }
  });
  element.addEventListener('click', (event) => {
    if (event.timeStamp - touchedAt < TOUCH_CLICK_MS) {
      touchedAt = -Infinity;
      return;
    }
    act();
  });
}

// --- On-screen keys ---------------------------------------------------------------
// What the screen reads, as the program offers it: its typed keys in its order
// ("continue" for any key), the cursor and function keys, and Esc apart at the end: it
// asks first.

let offeredKeys = '';  // typed keys as their DOS codes; a blank: any key
let offeredExtendedKeys = [];
// The names of keys whose label says too little (a letter's begins with it).
const TYPED_KEY_NAMES = { '.': 'Decimal point', '-': 'Minus', e: 'e, exponent' };
const EXTENDED_KEY_LABELS = {
  ArrowUp: ['\u2191', 'Up'], ArrowDown: ['\u2193', 'Down'], ArrowLeft: ['\u2190', 'Left'],
  ArrowRight: ['\u2192', 'Right'], PageUp: ['PgUp', 'PgUp, page up'], PageDown: ['PgDn', 'PgDn, page down'],
  ...Object.fromEntries(Object.entries(FUNCTION_KEY_NAMES).map(([key, name]) => [key, [`${key} ${name}`]])),
  ...Object.fromEntries(Object.entries(CHART_PAGE_KEY_NAMES)
    .map(([key, [name, words]]) => [key, [`${key} ${name}`, `${key} ${name}: ${words}`]])),
};
// The live chart's drawings, named where its page keys say it is the live chart.
const CHART_DRAWING_KEY_NAMES = Object.fromEntries(Object.entries(CHART_DRAWING_KEY_WORDS)
  .map(([key, words]) => [key, `${key}, ${words}`]));

// A key of the row, `key` as the program takes it, that does `act`.
function rowButton(label, key, name, act) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = label;
  button.dataset.key = String(key);
  if (name) {
    button.setAttribute('aria-label', name);
  }
  onActivate(button, act);
  return button;
}

const keyButton = (label, key, name) => rowButton(label, key, name, () => typeKey(key));

// Asks before it ends the tutorial: a stray tap ends nothing.
function escapeButton() {
  const escape = rowButton('Esc', DOS_KEYS.Escape, 'Esc (ends the tutorial)', () => {
    $('end-question').hidden = false;
    $('end-no').focus();
  });
  escape.className = 'apart';
  return escape;
}

function typedKeyButton(c) {
  const onLiveChart = Object.keys(CHART_PAGE_KEY_NAMES).some((key) => offeredExtendedKeys.includes(key));
  const names = onLiveChart ? { ...TYPED_KEY_NAMES, ...CHART_DRAWING_KEY_NAMES } : TYPED_KEY_NAMES;
  switch (c.charCodeAt(0)) {
    case DOS_KEYS.Backspace:
      return keyButton('\u232B', DOS_KEYS.Backspace, 'Backspace');
    case DOS_KEYS.Enter:
      return keyButton('Enter', DOS_KEYS.Enter);
    default:
      return c === ANY_KEY ? keyButton('continue', CONTINUE_KEY, 'Continue (any key)')
                           : keyButton(c, typedCharacter(c), names[c]);
  }
}

function offeredKeyButtons() {
  const escape = String.fromCharCode(DOS_KEYS.Escape);
  return [
    ...[...offeredKeys].filter((c) => c !== escape).map(typedKeyButton),
    ...offeredExtendedKeys.filter((name) => name in EXTENDED_KEYS).map((name) => {
      const [label, spoken] = EXTENDED_KEY_LABELS[name] || [name];
      return keyButton(label, EXTENDED_KEY_BASE + EXTENDED_KEYS[name], spoken);
    }),
    ...(offeredKeys.includes(escape) ? [escapeButton()] : []),
  ];
}

// The focus stays on the key of the same name, else goes to the first key: a keyboard
// or a screen reader that pressed a key is still in the row.
function showTouchKeys() {
  const row = $('touch-keys');
  const focusedKey = row.contains(document.activeElement) ? document.activeElement.dataset.key : null;
  row.replaceChildren(...offeredKeyButtons());
  if (focusedKey !== null) {
    const same = [...row.children].find((button) => button.dataset.key === focusedKey);
    (same || row.firstElementChild || canvas).focus();
  }
}

// The program offers its typed keys and its other keys one after the other: the row is
// made once for both.
let rowPending = false;
function offerChanged() {
  if (!rowPending) {
    rowPending = true;
    queueMicrotask(() => {
      rowPending = false;
      showTouchKeys();
    });
  }
}

function setUpTouchKeys() {
  const row = $('touch-keys');
  const toggle = $('touch-toggle');
  const show = (shown) => {
    row.hidden = !shown;
    toggle.setAttribute('aria-pressed', String(shown));
  };
  // A device whose only pointer is a finger, and no keyboard to speak of.
  show(matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches);
  toggle.addEventListener('click', () => show(row.hidden));
  showTouchKeys();
  $('end-yes').addEventListener('click', () => {
    $('end-question').hidden = true;
    canvas.focus();
    typeKey(DOS_KEYS.Escape);
  });
}

// A tap on the screen continues where any key does: a mouse press at once; a finger
// once it lifts, when it was the only one and did not move (a pinch or a pan types
// nothing).
function setUpScreenTaps() {
  let tap = null;
  canvas.addEventListener('pointerdown', (event) => {
    canvas.focus();
    if (event.pointerType === 'mouse') {
      typeKey(CONTINUE_KEY);
      return;
    }
    tap = event.isPrimary ? { id: event.pointerId, x: event.clientX, y: event.clientY } : null;
  });
  const moved = (event) => Math.hypot(event.clientX - tap.x, event.clientY - tap.y) > TAP_SLOP_PX;
  canvas.addEventListener('pointermove', (event) => {
    if (tap && (event.pointerId !== tap.id || moved(event))) {
      tap = null;
    }
  });
  canvas.addEventListener('pointerup', (event) => {
    if (tap && event.pointerId === tap.id && !moved(event)) {
      typeKey(CONTINUE_KEY);
    }
    tap = null;
  });
  canvas.addEventListener('pointercancel', () => { tap = null; });
}

// --- The screen's words -----------------------------------------------------------
// #console-text holds the whole screen for reading; the live region says only what
// changed where the screen is the same page (a typed character, an error line), and
// the whole of a new page. A screen drawn anew alike (an input refused again) says the
// last line of its news again: the error or the prompt at the foot of the screen.

const firstWords = (lines) => lines.find((line) => line.trim() !== '') ?? '';

function whatChanged(before, after) {
  const old = before.split('\n');
  const now = after.split('\n');
  const changed = now.map((line, i) => [line, old[i] ?? '']).filter(([line, was]) => line !== was);
  const samePage = firstWords(old) !== '' && firstWords(old) === firstWords(now) && changed.length < now.length / 2;
  if (!samePage) {
    return after;
  }
  return changed.map(([line, was]) => (line.startsWith(was) ? line.slice(was.length) : line).trim())
      .filter((text) => text !== '').join('\n');
}

let lastNews = '';
const lastLineOf = (text) => text.split('\n').filter((line) => line.trim() !== '').pop() ?? '';
// A new node each time, so that the same words are heard again.
function announce(news) {
  const words = document.createElement('span');
  words.textContent = news;
  $('screen-news').replaceChildren(words);
  lastNews = news;
}

function showText(text) {
  const whole = $('console-text');
  const before = whole.textContent;
  whole.textContent = text;
  const news = text === before ? lastLineOf(lastNews) : whatChanged(before, text);
  if (news !== '') {
    announce(news);
  }
}

// The same words as page text to see, under the screen where its characters are too
// small to read (a phone held upright): a sweep's every step, or none while hidden.
let screenTexts = '';
const screenTextsShown = () => !$('screen-texts').hidden;

// A page's prose is wrapped to the PC's 80 columns: a full line runs on into a next line
// that goes on with the sentence, for the panel to wrap them anew. A table's lines (a
// wide gap in them) and short lines (readouts, a menu) keep their breaks.
const FULL_LINE_CHARACTERS = 60;
const TABLE_GAP = /\S {4,}\S/;
const SENTENCE_GOES_ON = /^\s*[a-z0-9(,.;:'"-]/;

function reflowed(text) {
  const lines = text.split('\n');
  return lines.map((line, i) => {
    const next = lines[i + 1];
    if (next === undefined) {
      return line;
    }
    const runsOn = line.trim().length >= FULL_LINE_CHARACTERS && SENTENCE_GOES_ON.test(next) &&
                   !TABLE_GAP.test(line) && !TABLE_GAP.test(next);
    return line + (runsOn ? ' ' : '\n');
  }).join('');
}

// Without the empty rows above and below a page, one blank line at most between lines.
function screenTextsChanged(text) {
  screenTexts = reflowed(text.trim().replace(/\n\s*\n/g, '\n\n'));
  if (screenTextsShown()) {
    $('screen-texts').textContent = screenTexts;
  }
}

function setUpScreenTexts() {
  const panel = $('screen-texts');
  const toggle = $('texts-toggle');
  const show = (shown) => {
    panel.hidden = !shown;
    toggle.setAttribute('aria-pressed', String(shown));
    panel.textContent = shown ? screenTexts : '';
  };
  const kept = storage.get('texts');
  show(kept === null ? matchMedia(NARROW_VIEWPORT).matches : kept === '1');
  toggle.addEventListener('click', () => {
    show(panel.hidden);
    storage.set('texts', panel.hidden ? '0' : '1');
  });
}

// --- Controls ---------------------------------------------------------------------

// The cards the program knows; the one running (or suggested, while the page asks).
function listAdapters(shown) {
  const choice = $('adapter-choice');
  choice.replaceChildren(...ADAPTERS.map(({ name, label }) => new Option(label, name)));
  choice.value = shown.name;
}

function setUpAdapterChoice(adapter) {
  const choice = $('adapter-choice');
  choice.value = adapter.name;
  choice.addEventListener('change', () => {
    storage.set('adapter', choice.value);
    // The PC gets its new card at a fresh start; a card in the address would win.
    restartWithout('adapter');
  });
}

function setUpControls(adapter, lessons) {
  setUpAdapterChoice(adapter);
  const mute = $('mute');
  mute.checked = muted;
  mute.addEventListener('change', () => {
    muted = mute.checked;
    storage.set('mute', muted ? '1' : '0');
    if (!muted && query.get('mute') === '1') {
      history.replaceState(history.state, '', addressWithout('mute'));
    }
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
  setUpScreenTexts();
  setUpPictureControls();
  setUpScreenTaps();
  setUpLessonControls(lessons);
  setUpResultControls(lessons);
  setUpWorkbenchControls();
  // A toolbar control, once used, gives the keys back to the screen: Space after Mute
  // is for the tutorial, not another toggle.
  const toolbar = document.querySelector('.toolbar');
  toolbar.addEventListener('change', () => canvas.focus());
  toolbar.addEventListener('click', (event) => {
    if (event.target.closest('button')) {
      canvas.focus();
    }
  });
  $('run-again').addEventListener('click', () => location.reload());
  document.addEventListener('keydown', onKeyDown);
}

// The end: the last screen stays, and the notice below it says so to a screen reader
// too, once it is on the page (a status is heard when its words change).
function showEnd() {
  $('end').hidden = false;
  $('run-again').focus();
  requestAnimationFrame(() => {
    $('end-text').textContent = 'The tutorial has ended.';
  });
}

// --- Results of exercises ---------------------------------------------------------

// The name the program gives the report's lines so far (STUDENT-LESSON-results.jsonl:
// whose results, and of which lesson file), as it last said.
let resultsFileName = null;

function exerciseReported(line, fileName) {
  resultsFileName = fileName;
  let report;
  try {
    report = JSON.parse(line);
  } catch (error) {
    return;  // the program writes JSON; nothing to keep from anything else
  }
  const sha256 = report.lesson && report.lesson.sha256;
  if (report.met && sha256) {
    keepMet(sha256, report.example);
    if (siteLessons.length > 0 && !platform) {
      showSiteLessons(runningLessons);
    }
  }
  if (platform) {
    platform.exerciseEnded(report);
  }
}

// The report's lines so far, downloaded as a file; a notice when no exercise has ended.
function saveResults() {
  const fs = tutor && tutor.FS;
  let lines = '';
  try {
    lines = fs ? fs.readFile(REPORT_PATH, { encoding: 'utf8' }) : '';
  } catch (error) {
    lines = '';  // not there yet
  }
  if (!lines || !resultsFileName) {
    notice('No exercise has ended yet: its result is saved once its goal is met or given up.');
    return;
  }
  download(resultsFileName, lines, 'application/jsonl');
}

function setUpResultControls(lessons) {
  for (const id of ['save-results', 'end-save-results']) {
    $(id).hidden = !lessons || exploring;  // the workbench runs no exercise
    $(id).addEventListener('click', saveResults);
  }
}

// --- The program ------------------------------------------------------------------

// The lesson file the program runs, once it starts; null: the built-in tutorial.
let runningLessons = null;

async function start(adapter, lessons) {
  runningLessons = lessons;
  setUpControls(adapter, lessons);
  setUpSiteLessons(lessons);
  // The workbench runs in the lesson file's folder; see preRun.
  const inLessonFolder = (name) => (exploring ? name : LESSON_FOLDER + '/' + name);
  const lessonPath = lessons && inLessonFolder(lessons.name);
  const errorLines = [];
  const loading = $('loading');
  loading.hidden = false;
  canvas.focus();
  let createTutor;
  try {
    ({ default: createTutor } = await import('./smith-tutor.js'));
  } catch (error) {
    loading.hidden = true;
    notice('The tutorial could not be loaded. Check the connection and reload the page.');
    return;
  }
  const option = PROGRAM_OPTIONS;
  const programArguments = [option.adapter, adapter.name,
    ...(exploring && lessons && linkedLesson() ? [option.sharedLink, lessonPath]
      : exploring ? [option.explore, ...(lessons ? [lessonPath] : [])]
      : lessons ? [option.lessons, lessonPath, option.report, REPORT_PATH,
                   ...(platform && platform.student ? [option.student, platform.student] : [])]
      : [])];
  const module = {
    // The program starts once the measured loads its lesson file names lie beside it.
    noInitialRun: true,
    // The tutorial reads its video configuration from the folder it runs in.
    preRun: [() => {
      module.FS.mkdir(LESSON_FOLDER);
      if (exploring) {
        // The workbench reads and saves in its current folder: the lesson file's, so
        // that a measurement given to it lies beside the lesson's own.
        module.FS.chdir(LESSON_FOLDER);
      }
      module.FS.writeFile(VIDEO_CONFIG_FILE, adapter.videoConfigLetter);
      if (lessons) {
        module.FS.writeFile(lessonPath, lessons.bytes);
      }
    }],
    print: (text) => console.log(text),
    printErr: (text) => {
      errorLines.push(text);
      console.warn(text);
    },
    onExit: (exitCode) => {
      if (lessons && exitCode !== 0 && !module.smithTypeKey) {
        loading.hidden = true;
        if (linkedLesson()) {
          history.replaceState(history.state, '', addressWithout('explore').replace(/#.*$/, ''));
        }
        lessonFileRefused(lessons, errorLines);
      }
    },
    onAbort: (reason) => notice('The tutorial stopped with an error: ' + reason + '. Reload the page to start again.'),
    smithPage: {
      canvas,
      AudioContext: window.AudioContext || window.webkitAudioContext || null,
      muted: () => muted,
      showText,
      screenTextsChanged,
      offerKeys(keys) {
        if (keys !== offeredKeys) {  // the same keys keep their place, and the focus
          offeredKeys = keys;
          offerChanged();
        }
      },
      offerExtendedKeys(names) {
        if (names.join(' ') !== offeredExtendedKeys.join(' ')) {
          offeredExtendedKeys = names;
          offerChanged();
        }
      },
      offerFile,
      nameScreen(name) { screenName = name; },
      shareFile(name, text, namedFiles) {
        sharedLesson = text;
        sharedLessonNames = namedFiles;
        $('copy-link').hidden = false;
      },
      firstPictureShown() {
        loading.hidden = true;
        $('save-picture').disabled = false;
        // After the first frame, so that the worker's downloads wait for the page's own;
        // in a learning platform the package is the platform's to serve.
        if (!platform) {
          keepForOffline();
        }
        if (linkedLesson()) {
          showSharedLinkProblems(errorLines);
        }
      },
      exerciseReported,
      programEnded(exitCode, failure) {
        ended = true;
        document.body.dataset.exitCode = String(exitCode);
        offeredKeys = '';
        offeredExtendedKeys = [];
        showTouchKeys();
        if (failure) {
          $('end-failure').textContent = `It stopped on an error: ${failure}.`;
          $('end-failure').hidden = false;
        }
        showEnd();
      },
    },
  };
  tutor = module;
  try {
    await createTutor(module);
  } catch (error) {
    return;  // onAbort has said why
  }
  if (lessons) {
    for (const name of namedFiles(module, lessonPath)) {
      const bytes = await measuredLoad(lessons, name);
      if (bytes) {
        const where = inLessonFolder(name);
        if (where.includes('/')) {
          module.FS.mkdirTree(where.slice(0, where.lastIndexOf('/')));
        }
        module.FS.writeFile(where, bytes);
      }
    }
  }
  module.callMain(programArguments);
}

// The files the lesson file at `path` in the program's file system names, as the
// program's reader reads them.
function namedFiles(module, path) {
  const names = module.ccall('smith_lesson_named_files', 'string', ['string'], [path]);
  return names.split('\n').filter((name) => name !== '');
}

function askForAdapter(lessons) {
  const form = $('adapter-question');
  const suggested = adapterNamed(SUGGESTED_ADAPTER);
  form.querySelector('.choices').replaceChildren(...ADAPTERS.map(({ name, label }) => {
    const choice = document.createElement('label');
    const radio = Object.assign(document.createElement('input'), { type: 'radio', name: 'adapter', value: name });
    radio.checked = name === suggested.name;
    choice.append(radio, ' ' + label);
    return choice;
  }));
  form.hidden = false;
  form.querySelector(`input[value="${suggested.name}"]`).focus();
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const adapter = adapterNamed(new FormData(form).get('adapter')) || suggested;
    storage.set('adapter', adapter.name);
    form.hidden = true;
    start(adapter, lessons);
  }, { once: true });
}

// --- New builds of the site -------------------------------------------------------
// A new build's worker waits while this page runs the old one: the page says so, and
// on Reload lets it take over, then loads the new build whole.

function offerNewVersion(worker) {
  $('new-version').hidden = false;
  $('new-version-reload').onclick = () => {
    // Another tab's Reload may have let it take over already: then there is nothing to
    // wait for.
    if (worker.state !== 'installed' || navigator.serviceWorker.controller === worker) {
      location.reload();
      return;
    }
    navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), { once: true });
    worker.postMessage('take over');
  };
}

async function keepForOffline() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') {
    return;
  }
  let registration;
  try {
    // The worker and its list of files from the server each time it checks for a build.
    registration = await navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' });
  } catch (error) {
    return;  // online only
  }
  const whenInstalled = (worker) => {
    const check = () => {
      if (worker.state === 'installed' && navigator.serviceWorker.controller) {
        offerNewVersion(worker);
      }
    };
    worker.addEventListener('statechange', check);
    check();
  };
  // A new build may be installing already: the browser checks at every visit.
  for (const worker of [registration.waiting, registration.installing]) {
    if (worker) {
      whenInstalled(worker);
    }
  }
  registration.addEventListener('updatefound', () => whenInstalled(registration.installing));
}

// --- Start ------------------------------------------------------------------------

// What the page's own text and file choices say of the program, from the program.
function showProgramFacts() {
  $('pager-menu-key').textContent = PAGER_MENU_KEY;
  $('lesson-choice').accept = ['.toml', ONE_PORT_EXTENSION, '.ts', 'text/plain'].join(',');
  $('measured-choice').accept = ONE_PORT_EXTENSION;
  $('measured-load').title = `A Touchstone file (${ONE_PORT_EXTENSION}) as the load; or drop it on the page`;
}

function main() {
  setUpDialogs();
  showProgramFacts();
  listAdapters(adapterFromQuery() || storedAdapter() || adapterNamed(SUGGESTED_ADAPTER));
  if (typeof WebAssembly !== 'object') {
    notice('This browser cannot run the tutorial: it has no WebAssembly. Any current browser has it.');
    return;
  }
  // Leaving the page ends the program as closing a window does: the exercise it was in
  // says so, and a platform hears of it before its session is finished.
  window.addEventListener('pagehide', () => {
    if (tutor && tutor.smithClose && !ended) {
      tutor.smithClose();
    }
    if (platform) {
      platform.finish();
    }
  });
  showKeptLessonProblems();
  const lessonsReady = linkedLesson() ? lessonFromLink()
      : query.has('lessons') ? fetchLessonFile(query.get('lessons')) : Promise.resolve(keptLessonFile());
  lessonsReady.then((lessons) => {
    // A platform's student is not asked for a card: the stored one, or the suggested.
    const adapter = adapterFromQuery() || storedAdapter() || (platform ? adapterNamed(SUGGESTED_ADAPTER) : null);
    if (adapter) {
      start(adapter, lessons);
    } else {
      askForAdapter(lessons);
    }
  });
}

main();
