// The Host is the machine the emulated PC runs on: it shows the console and the
// framebuffer, plays the speaker, delivers keys and keeps time. The tutorial never
// knows which host it runs on; the platform calls reach it through host().
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace smith {

// The graphics card the emulated PC has; initGraph's detection finds it.
enum class Adapter : std::uint8_t { none, cga, ega, vga, hercules };

// One platform call as the headless trace records it. Graphics coordinates are
// absolute screen coordinates (viewport origin added), before clipping.
enum class TraceOp : std::uint8_t {
    textMode,   // value = mode
    graphMode,  // text = driver name, value = mode, x2/y2 = width/height
    clearScreen,
    writeLine,    // text
    writeAt,      // x1 = column, y1 = row, color = attribute, text
    color,        // value = foreground 0..15, or -1 for the normal attribute
    key,          // value = code returned by readKey
    sound,        // value = hz, 0 = off
    delay,        // value = ms
    putPixel,     // x1, y1, color
    line,         // x1, y1, x2, y2
    rectangle,    // x1, y1, x2, y2
    bar,          // x1, y1, x2, y2
    outText,      // x1, y1, text
    setViewPort,  // x1, y1, x2, y2
    clearViewPort,
    graphDefaults,
    setFillStyle,  // value = pattern, color
    exit,          // value = exit code
};

class TraceListener;

struct TraceEvent {
    TraceOp op;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int32_t value = 0;
    std::int32_t color = 0;
    std::string_view text{};
};

// waitForInput's timeout for a program with nothing to do until a key arrives.
inline constexpr int kWaitForEvent = -1;

// --- What some hosts can do besides being the PC --------------------------------------
// A host that has one of these returns it from Host; the others return none, and the
// program goes without.

// Keys shown to tap (the browser's page): what the screen reads now.
class KeysToTap {
  public:
    // The typed keys the screen reads now, as their codes (a menu's letters, a number's
    // digits, Enter, Backspace, Escape; a blank: any key goes on); every wait for a key
    // also takes any other key.
    virtual void offerKeys(std::string_view keys) = 0;
    // The cursor and function keys (their scan codes) that do something now: the live
    // chart's arrows and page keys, the workbench's function keys.
    virtual void offerExtendedKeys(std::span<const std::uint8_t> scanCodes) = 0;
    // Whether a key that types no text (a DOS code: Tab, Enter, Escape, Backspace)
    // reaches the program: a browser page keeps Tab for moving between its controls.
    // Screens name only the keys that reach them.
    virtual bool passesKey(std::uint8_t dosCode) const = 0;

  protected:
    ~KeysToTap() = default;
};

// Files the host hands to the student and takes from them itself (the browser's
// downloads, the files chosen or dropped on its page, the link to a network).
class FileExchange {
  public:
    // A file the program hands to the student (the workbench's saved lesson file), offered
    // by the host (a download); without this, the program writes it in the current folder.
    virtual void offerFile(std::string_view name, std::string_view bytes) = 0;
    // A file the student gave the host since it was last asked (chosen or dropped, and
    // written into the program's current folder), by its name there; empty when there is
    // none. Every wait for a key ends when one arrives.
    virtual std::string takeGivenFile() = 0;
    // The file that the screen stands for now (the workbench's form as a lesson file), for
    // the host to share (the browser's link), with the files it names, which a link
    // cannot carry; told again whenever it changes.
    virtual void shareFile(std::string_view name, std::string_view bytes,
                           std::span<const std::string> namedFiles) = 0;

  protected:
    ~FileExchange() = default;
};

// The screen in words and by name, for a host that reads the screen out where its texts
// alone would mislead, and saves pictures of it.
class ScreenWords {
  public:
    // What the graphics screen shows, said in words (the schematic's columns of values,
    // its symbols); the words stand until the next mode is set.
    virtual void describeScreen(std::string_view words) = 0;
    // The name of what the screen belongs to now (an example's "example-107"); empty:
    // nothing in particular.
    virtual void nameScreen(std::string_view name) = 0;

  protected:
    ~ScreenWords() = default;
};

// Exercise results passed on as they are written (the browser's page: its storage, its
// Save results and a learning platform).
class ResultsSink {
  public:
    // An exercise's result as its report line (one JSON object) is written, and the name
    // the lines so far are saved under.
    virtual void exerciseReported(std::string_view jsonLine, std::string_view fileName) = 0;

  protected:
    ~ResultsSink() = default;
};

class Host {
  public:
    virtual ~Host() = default;

    // The graphics card of the emulated PC.
    virtual Adapter adapter() const = 0;
    // Another card, put in before graphics are first entered: --adapter auto's card is
    // the one of the vq.cfg that the program has just written (the workbench's installer
    // question). A host whose card is fixed (the page's, which writes vq.cfg for the card
    // it was given) keeps its own.
    virtual void changeAdapter(Adapter /*adapter*/) {}
    // Milliseconds since the program started, on the host's clock (virtual in headless).
    virtual std::uint64_t nowMs() = 0;
    // Whether nowMs is virtual time (moved on by delays, not by the world): a duration
    // measured on it says nothing about a person.
    virtual bool clockIsVirtual() const { return false; }
    // delayMs: show the current frame, then wait until the delay has passed.
    virtual void delay(std::uint16_t milliseconds) = 0;
    // Called by keyPressed and readKey when no code is queued: deliver pending keys with
    // queueKey, waiting up to timeoutMs for one (kWaitForEvent: until a key arrives, with
    // no wake-up the host itself does not need). Interactive hosts show the frame first.
    virtual void waitForInput(int timeoutMs) = 0;
    // The speaker: a square wave at hz from now on, 0 for silence.
    virtual void setTone(std::uint16_t hz) = 0;
    // readKey is about to hand out `code`; keyIndex counts from 1.
    virtual void keyTaken(std::uint8_t /*code*/, int /*keyIndex*/) {}
    // The listener that hears every platform call (platform/frame.h), or none. Asked once,
    // by installHost.
    virtual TraceListener* traceListener() { return nullptr; }
    // The program stopped on an error it could not handle, this its message;
    // programEnded follows. A host that shows the end (the browser's page) says it
    // there; main writes it to standard error once the host is gone.
    virtual void programFailed(std::string_view /*message*/) {}
    // main calls this once the program has ended, before the host is torn down.
    virtual void programEnded(int /*exitCode*/) {}

    // What the host can do besides being the PC, each none where it cannot.
    virtual KeysToTap* keysToTap() { return nullptr; }
    virtual FileExchange* fileExchange() { return nullptr; }
    virtual ScreenWords* screenWords() { return nullptr; }
    virtual ResultsSink* resultsSink() { return nullptr; }
};

// Called by main (and tests) before the program runs; takes the host's trace listener.
void installHost(Host& host);
Host& host();

}  // namespace smith
