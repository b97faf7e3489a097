#!/bin/sh
# How long the terminal host takes from its start to the first frame (the first bytes it
# writes after its start-up questions), on a pseudo-terminal that answers as xterm with
# sixel does (device attributes, cell size, its largest image; nothing to the kitty
# query) at once and over a slow link (each answer arriving 2 x DELAY after its question
# left). Prints the median and the slowest of RUNS starts for each delay.
#
#   bench/terminal_startup.sh [path/to/smith-tutor] [runs, default 9] [delays in ms, default "0 150"]
set -eu

tutor=$(realpath "${1:-build/smith-tutor}")
runs=${2:-9}
delays=${3:-0 150}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
printf V >"$work/vq.cfg"

python3 - "$tutor" "$work" "$runs" $delays <<'PYTHON'
import fcntl, os, pty, select, signal, statistics, struct, sys, termios, time

tutor, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
delays_ms = [int(d) for d in sys.argv[4:]]
answers = {
    b"\x1b[c": b"\x1b[?63;1;2;4;6;9;15;16;22;28c",
    b"\x1b[16t": b"\x1b[6;20;10t",
    b"\x1b[?2;1;0S": b"\x1b[?2;0;1000;1000S",
}
fence = b"\x1b[c"

def one_start(delay_ms):
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.environ["TERM"] = "xterm-256color"
        os.environ.pop("TMUX", None)
        os.execv(tutor, [tutor, "--terminal", "--mute"])
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    started = time.monotonic()
    output, scanned, due = b"", 0, []
    questions_end = None  # where the output after the last question answered starts
    first_frame = None
    while first_frame is None and time.monotonic() - started < 20:
        timeout = min([t for t, _ in due], default=started + 20) - time.monotonic()
        ready, _, _ = select.select([master], [], [], max(timeout, 0))
        if ready:
            try:
                output += os.read(master, 65536)
            except OSError:
                break
        while True:  # the questions in the order written
            found = [(output.find(q, scanned), q) for q in answers if output.find(q, scanned) >= 0]
            if not found:
                break
            at, question = min(found)
            scanned = at + len(question)
            due.append((time.monotonic() + 2 * delay_ms / 1000, answers[question]))
            if question == fence:
                questions_end = scanned
        now = time.monotonic()
        for entry in [d for d in due if d[0] <= now]:
            os.write(master, entry[1])
            due.remove(entry)
        if questions_end is not None and len(output) > questions_end:
            tail = output[questions_end:]
            if any(q in tail for q in answers):
                questions_end = None  # another round of questions
            else:
                first_frame = time.monotonic()
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(master)
    return (first_frame - started) * 1000 if first_frame else float("nan")

for delay_ms in delays_ms:
    times = [one_start(delay_ms) for _ in range(runs)]
    print(f"delay {delay_ms:4d} ms each way: first frame after {statistics.median(times):7.1f} ms "
          f"(median of {runs}; slowest {max(times):7.1f} ms)")
PYTHON
