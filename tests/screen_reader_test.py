#!/usr/bin/python3
"""The real vebra binary heard through the Orca screen reader, as a blind student hears it.

    screen_reader_test.py VEBRA_BINARY [unittest options]     (on the X server named by DISPLAY)

Runs Orca at its default settings with espeak-ng, speaking through a private PulseAudio server
into a null sink whose sound is recorded, on a session bus and an accessibility bus of its own (in
a PID namespace of its own where one can be made: Orca refuses to start beside another Orca of the
same user). Orca's debug log says what it received from the program and when (each signal's
lighting, the counts, the run's state), what it queued for speech and what it showed in braille;
the recording says when sound came out.

The runs set the pace through the slider's accessible action. At a second per step they go as a
blind student goes, by keyboard: Space on Start, ten units, then Tab to Stop and Space, with
Orca's own echo of the keys and its speech of the focus; one fast run presses the buttons
through their accessible actions, so that whatever backlog the program builds is heard to its end
(a key press cuts Orca's speech short), and one goes by keyboard, where the Stop key's echo comes
before the run's end.

Each run checks that no announcement opens with a role word, that braille shows each one, that
each one is true of the lesson when it comes to be heard or of the step before, that at a
second per step the handshake is heard (each pass's data line, strobe and acknowledge named in
nine passes of ten, its counts in every one), and that no backlog builds up: after the run's end,
or once the listener has heard the echo of the Stop key and Orca's pause after it where that is
later, the last sound ends within the final announcement's own spoken length (espeak-ng's, at
Orca's default rate) plus one step period, and at least 0.5 s.
Set VEBRA_KEEP_ORCA_LOGS=1 to keep the logs and the recording.
"""
import array
import io
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import wave
from datetime import datetime

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from atspi import SPOKEN, told_cpu_count, told_lit  # noqa: E402

VEBRA = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None
SKIPPED = 77
RATE = 22050  # the recording: mono, signed 16-bit
FRAME, LOUD, GAP = 441, 100, 0.25  # 20 ms frames; RMS 100 (-50 dBFS) is sound; shorter gaps merge
# espeak-ng's rate under Orca's default (Orca 50, speech-dispatcher +2 on espeak-ng's 170 wpm).
ESPEAK_WPM = 175
TOOLS = ["orca", "speech-dispatcher", "pulseaudio", "pactl", "parec", "espeak-ng", "openbox",
         "xdotool", "dbus-send"]
# The signals as announcements name them: the diagram's names without brackets ("STB b").
SIGNALS = ["DB, CB, AB", "STB b", "ACK b", "STB a", "ACK a", "Ready", "KB", "KA"]
# What Orca says of its own: the echo of the keys pressed.
KEY_ECHO = {"space", "tab", "пробел", "табуляция"}
# The pause Orca leaves between two things it says one after the other, at most (espeak-ng through
# speech-dispatcher: 0.30 to 0.37 s from the end of one to the sound of the next).
ORCA_PAUSE = 0.4

LOG_TIME = r"^(\d\d):(\d\d):(\d\d\.\d+) - "
SAY = re.compile(LOG_TIME + r"SPEECH OUTPUT: '(.*?)'")
BRAILLE = re.compile(LOG_TIME + r"BRAILLE LINE:  '(.*)'$")
NAMED = re.compile(LOG_TIME + r"EVENT MANAGER: object:property-change:accessible-name for "
                   r"\[([\w ]+) \| (.*?)\] in \[application \| vebra\]")


class Skip(Exception):
    """Orca or the sound cannot run here; the message says why."""


class Language:
    """What the program says in one language, as patterns over its announcements."""

    def __init__(self, lang, voice, stopped, running, counts, lit, dark):
        self.lang, self.voice = lang, voice
        self.stopped, self.running = stopped, running
        self.counts = re.compile(counts)  # the counts line, groups cpu and object
        self.lit = re.compile(lit)  # signals lit, group names
        self.dark = re.compile(dark)  # signals darkened, group names

    def env(self):
        return dict(LANG=self.lang, LC_ALL=self.lang, LANGUAGE=self.lang.split(".")[0])


ENGLISH = Language("C.UTF-8", "en-us", "Stopped", "Running",
                   r"CPU (?P<cpu>\d+), object (?P<object>\d+)", r"(?P<names>.+) on",
                   r"(?P<names>.+) off")
RUSSIAN = Language("ru_RU.UTF-8", "ru", "Обмен остановлен", "Идёт обмен",
                   r"У процессора (?P<cpu>\d+), у объекта (?P<object>\d+)",
                   r"Выставлены? сигналы? (?P<names>.+)", r"Сняты? сигналы? (?P<names>.+)")


def spoken_length(text, voice):
    """How long espeak-ng takes to say `text` at Orca's default rate, from first sound to last."""
    out = subprocess.run(["espeak-ng", "-v", voice, "-s", str(ESPEAK_WPM), "--stdout", text],
                         capture_output=True, check=True).stdout
    with wave.open(io.BytesIO(out)) as w:
        rate = w.getframerate()
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
    frame = rate // 100
    loud = [i for i in range(0, len(samples) - frame, frame)
            if sum(x * x for x in samples[i:i + frame]) >= frame * LOUD ** 2]
    return (loud[-1] + frame - loud[0]) / rate if loud else 0.0


def spoken_signals(name):
    """The signals, as SIGNALS writes them, that an announcement's name may stand for."""
    return {re.sub(r"\((\w)\)", r" \1", signal) for signal in SPOKEN[name]}


def signal_names(text):
    """The signals a list of names ("KB, STB b", or as the diagram writes them, "KB, STB(b)")
    names, each once."""
    found, rest = [], re.sub(r"\((\w)\)", r" \1", text)
    for name in SIGNALS:  # longest first, so that "DB, CB, AB" stays one
        if name in rest:
            found.append(name)
            rest = rest.replace(name, "")
    return found


class Session:
    """The accessibility bus, a window manager, a sound server with its recording, speech, and
    Orca in one language at a time."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="vebra-orca-")
        home, runtime = os.path.join(self.work, "home"), os.path.join(self.work, "run")
        os.makedirs(os.path.join(home, ".config"))
        os.makedirs(runtime, mode=0o700)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("XDG_", "PULSE_", "QT_", "SPEECHD_", "AT_SPI"))}
        self.env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=home + "/.config",
                        XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache")
        self.processes, self.polls, self.orca_lang = [], [], None
        self.recording = os.path.join(self.work, "speech.raw")
        self.log = os.path.join(self.work, "orca-debug.log")
        self.start("atspi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.wait(lambda: "true" in self.output(
            "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"),
            15, "the accessibility bus did not start")
        self.start("openbox", ["openbox", "--sm-disable"])
        self.start("pulseaudio", ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                  "-L", "module-native-protocol-unix",
                                  "-L", f"module-null-sink sink_name=listen rate={RATE} channels=1"])
        self.wait(lambda: "listen" in self.output("pactl", "list", "short", "sinks"), 15,
                  "the sound server (pulseaudio) could not start", Skip)
        self.start("parec", ["parec", "-d", "listen.monitor", "--format=s16le", f"--rate={RATE}",
                             "--channels=1", "--latency-msec=20"], stdout=self.recording)
        self.wait(lambda: os.path.getsize(self.recording) > 0, 15,
                  "the recording (parec) could not start", Skip)
        speechd = os.path.join(home, ".config", "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", speechd)
        with open(os.path.join(speechd, "speechd.conf"), "a") as conf:
            conf.write('\nAudioOutputMethod "pulse"\nDefaultModule espeak-ng\n')
        self.start("speechd", ["speech-dispatcher", "-s", "-t", "0"])
        self.wait(lambda: os.path.exists(runtime + "/speech-dispatcher/speechd.sock"), 15,
                  "speech-dispatcher could not start", Skip)
        # Orca writes its debug log line by line only to a terminal.
        master, slave = pty.openpty()
        self.orca_tty = os.ttyname(slave)
        threading.Thread(target=self.copy_log, args=(master,), daemon=True).start()

    def copy_log(self, master):
        with open(self.log, "ab", buffering=0) as log:
            try:
                while log.write(os.read(master, 65536)):
                    pass
            except OSError:
                pass

    def start(self, name, argv, stdout=None, env=None):
        log = open(os.path.join(self.work, name + ".log"), "ab")
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL,
                                   stdout=open(stdout, "wb") if stdout else log, stderr=log,
                                   env=env or self.env)
        process.label = name
        self.processes.append(process)
        return process

    def stop(self, process):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.processes.remove(process)

    def close(self):
        for process in reversed(list(self.processes)):
            self.stop(process)
        if os.environ.get("VEBRA_KEEP_ORCA_LOGS"):
            print("screen_reader_test: logs kept in", self.work, file=sys.stderr)
        else:
            shutil.rmtree(self.work, ignore_errors=True)

    def output(self, *argv):
        return subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True).stdout

    def poll(self):
        if os.path.exists(self.recording):
            self.polls.append((time.time(), os.path.getsize(self.recording)))

    def wait(self, condition, timeout, failure, error=AssertionError):
        """Polls condition() every 50 ms, noting the recording's length, until it holds."""
        end = time.time() + timeout
        while time.time() < end:
            self.poll()
            result = condition()
            if result:
                return result
            time.sleep(0.05)
        raise error(failure)

    def orca(self, language):
        """Orca in this language, started afresh when the language changes."""
        if self.orca_lang == language.lang:
            return
        for process in [p for p in self.processes if p.label == "orca"]:
            self.stop(process)
        env = dict(self.env, **language.env())
        for _ in range(3):  # the desktop may not answer Orca's first calls yet
            started = time.time()
            orca = self.start("orca", ["orca", "--debug-file=" + self.orca_tty], env=env)
            self.wait(lambda: orca.poll() is not None or self.since(started, "ORCA: Startup complete"),
                      60, "Orca did not become ready in 60 s", Skip)
            if orca.poll() is None:
                break
            self.processes.remove(orca)
        else:
            with open(os.path.join(self.work, "orca.log"), errors="replace") as log:
                last = ([line for line in log.read().splitlines() if line.strip()] or ["?"])[-1]
            raise Skip("Orca could not start: " + last)
        self.wait(lambda: self.quiet_since(started, 0.5), 30,
                  "Orca started, but no sound came out of speech-dispatcher", Skip)
        self.orca_lang = language.lang

    def read_log(self):
        with open(self.log, errors="replace") as log:
            return log.read()

    def since(self, start, text):
        return any(text in line for _, line in self.lines(re.compile(LOG_TIME + "(.*)"), start))

    def recording_start(self):
        """Wall time of the first sample: the least (poll time - length recorded) of all polls."""
        return min(t - n / 2 / RATE for t, n in self.polls if n)

    def sounds(self):
        """[start, end] wall times of each stretch of sound recorded."""
        with open(self.recording, "rb") as raw:
            data = raw.read()
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 2 * 2])
        start, found = self.recording_start(), []
        for i in range(0, len(samples) - FRAME + 1, FRAME):
            if sum(x * x for x in samples[i:i + FRAME]) < FRAME * LOUD ** 2:
                continue
            at = start + i / RATE
            if found and at - found[-1][1] < GAP:
                found[-1][1] = at + FRAME / RATE
            else:
                found.append([at, at + FRAME / RATE])
        return found

    def quiet_since(self, since, quiet):
        """Sound came out after `since`, and none for the last `quiet` seconds."""
        sounds = [s for s in self.sounds() if s[1] > since]
        recorded_to = self.recording_start() + os.path.getsize(self.recording) / 2 / RATE
        return sounds and recorded_to - sounds[-1][1] > quiet

    def said_since(self, since):
        """What Orca queued for speech after `since`, one text a line."""
        return [text for _, text in self.lines(SAY, since)]

    def wait_for_silence(self, failure, quiet=1.5, timeout=60):
        """Waits until Orca has queued nothing for speech for `quiet` seconds."""
        def last_said():
            said = self.lines(SAY, time.time() - 3600)
            return said[-1][0] if said else 0
        self.wait(lambda: time.time() - last_said() > quiet, timeout, failure)

    def wait_to_hear(self, since, words, timeout=15):
        """Waits until Orca has said `words` (within one of its lines) since `since`."""
        try:
            self.wait(lambda: any(words in text for text in self.said_since(since)), timeout, "")
        except AssertionError:
            raise AssertionError(f"Orca did not say {words!r}; it said "
                                 f"{self.said_since(since)}") from None

    def press_key(self, name):
        """A key pressed on the session's X server, as a keyboard does: Orca hears it before the
        program or the page (in a browser, the keys of Orca's browse mode)."""
        subprocess.run(["xdotool", "key", name], env=self.env, check=True)

    def lines(self, pattern, since):
        """The match of each debug log line of this kind after `since`, with its wall time first."""
        midnight = datetime.fromtimestamp(since).replace(hour=0, minute=0, second=0,
                                                         microsecond=0).timestamp()
        found = []
        for match in map(pattern.match, self.read_log().splitlines()):
            if match:
                at = midnight + int(match[1]) * 3600 + int(match[2]) * 60 + float(match[3])
                at += 86400 * round((since - at) / 86400)
                if at >= since:
                    found.append((at,) + match.groups()[3:])
        return found


class Run:
    """One run of the program in one language and pace: Start, `units` units moved, Stop, and
    what Orca received, said and showed, and what sound came out, from Start on. `by_key`: Start
    and Stop from the keyboard (Space; Tab to Stop), as a student presses them."""

    def __init__(self, session, language, pace, units=3, by_key=False):
        import pyatspi  # only here: the accessibility bus of the session must exist first
        self.session, self.language, self.pace = session, language, pace
        session.orca(language)
        env = dict(session.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   **language.env())
        opened = time.time()
        program = session.start("vebra", [VEBRA], env=env)
        try:
            frame = session.wait(lambda: self.frame(pyatspi, program), 30,
                                 "the program's window did not appear on the accessibility bus")
            window = session.wait(lambda: session.output(
                "xdotool", "search", "--onlyvisible", "--pid", str(program.pid)).split(), 30,
                "the program's window did not appear")
            session.output("xdotool", "windowactivate", "--sync", window[0])
            session.wait(lambda: session.quiet_since(opened, 0.7), 30,
                         "Orca said nothing of the window")
            elements = self.elements(pyatspi, frame)
            if pace != elements["slider"].queryValue().currentValue:
                moved = time.time()
                elements["slider"].queryValue().currentValue = pace
                session.wait(lambda: session.quiet_since(moved, 0.7), 30,
                             "the new pace was not announced")
            stop = elements["stop"]
            self.orcas_own = {stop.name, stop.description}
            self.start = time.time()
            if by_key:
                session.output("xdotool", "key", "space")  # Start has the focus
            else:
                self.press(elements["start"])
            # The units moved, polled through the counts the program shows.
            session.wait(lambda: self.cpu_count(elements) <= 10 - units,
                         30 + 5 * units * pace / 1000, f"the run did not move {units} units")
            self.stop_key = None
            if by_key:
                # A moment after the count shows, as a student's hand would take: a key pressed as
                # the program announces that step would drop the announcement unheard.
                time.sleep(0.5)
                session.output("xdotool", "key", "Tab")
                time.sleep(1.5)
                self.stop_key = time.time()
                session.output("xdotool", "key", "space")
            else:
                self.press(stop)
            session.wait(lambda: elements["status"].name.startswith(language.stopped), 30,
                         "the run did not stop")
            # Until the final announcement has been heard: a fast run may stop after a silence.
            stopped = time.time()
            session.wait(lambda: session.quiet_since(stopped, 1.5), 60, "the speech went on")
        finally:
            session.stop(program)
        self.sounds = [s for s in session.sounds() if s[1] > self.start]
        self.said = session.lines(SAY, self.start)
        # The program's announcements, without Orca's echo of the keys and its speech of the focus
        # ("Stop push button.", the button's description).
        self.announced = [(at, text) for at, text in self.said
                          if text.strip().rstrip(".").lower() not in KEY_ECHO
                          and not any(own and (text.startswith(own + " ")
                                               or text.rstrip(".") == own.rstrip("."))
                                      for own in self.orcas_own)]
        self.brailled = [text for _, text in session.lines(BRAILLE, self.start)]
        self.read_states(session)
        print(self.transcript(), file=sys.stderr)

    @staticmethod
    def frame(pyatspi, program):
        if program.poll() is not None:
            raise AssertionError(f"the program exited with status {program.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount)):
            if app is not None and app.name == "vebra" and app.childCount > 0:
                return app.getChildAtIndex(0)
        return None

    @staticmethod
    def elements(pyatspi, frame):
        """Start and Stop (Start above), the slider, the run's status line and the CPU's count
        display (the leftmost)."""
        found = {"buttons": [], "displays": []}

        def place(obj):
            extents = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return extents.x, extents.y

        def visit(obj):
            role = obj.getRole()
            if role == pyatspi.ROLE_PUSH_BUTTON:
                found["buttons"].append((place(obj)[1], obj))
            elif role == pyatspi.ROLE_TEXT:
                found["displays"].append((place(obj)[0], obj))
            elif role == pyatspi.ROLE_SLIDER:
                found["slider"] = obj
            elif role == pyatspi.ROLE_STATUS_BAR:
                found["status"] = obj
            for i in range(obj.childCount):
                visit(obj.getChildAtIndex(i))

        visit(frame)
        (_, found["start"]), (_, found["stop"]) = sorted(found.pop("buttons"), key=lambda b: b[0])
        found["cpu"] = min(found.pop("displays"), key=lambda d: d[0])[1]
        return found

    @staticmethod
    def press(button):
        action = button.queryAction()
        action.doAction(0)

    @staticmethod
    def cpu_count(elements):
        text = elements["cpu"].queryText()
        return int(text.getText(0, text.characterCount) or 10)

    def read_states(self, session):
        """The lesson as the program told Orca of it: (time, lit signals, counts, run state)
        after each change, from the name changes in Orca's log: of the signal elements ("KB on",
        "STB(b) off"), the counts line and the status line."""
        lit, counts, run = set(), None, None
        self.states = [(self.start, frozenset(), (10, 0), None)]
        for at, role, name in session.lines(NAMED, self.start - 1):
            language = self.language
            if role == "status bar":
                run = name
            elif language.counts.fullmatch(name):
                match = language.counts.fullmatch(name)
                counts = (int(match["cpu"]), int(match["object"]))
            elif language.lit.fullmatch(name):
                lit |= set(signal_names(language.lit.fullmatch(name)["names"]))
            elif language.dark.fullmatch(name):
                lit -= set(signal_names(language.dark.fullmatch(name)["names"]))
            else:
                continue
            self.states.append((at, frozenset(lit), counts or self.states[-1][2], run))
        self.ended = next((at for at, _, _, run in reversed(self.states)
                           if run and run.startswith(self.language.stopped)), None)

    def state_at(self, at):
        return ([s for s in self.states if s[0] <= at] or self.states)[-1]

    def free_after_stop_key(self):
        """When the listener has heard the echo of the Stop key and Orca's pause after it: Orca
        queues all it says, and cuts short what it was saying only when a key is pressed, to say
        the key's name first. The start of the run, where Stop was not pressed by keyboard."""
        if self.stop_key is None:
            return self.start
        echoed = [at for at, text in self.said if at >= self.stop_key - 0.05
                  and text.strip().rstrip(".").lower() in KEY_ECHO]
        if not echoed:
            return self.start
        # The echo's sound: the first to end after it began (what the key cut short ends at once,
        # or runs into the echo with no pause).
        ends = [end for _, end in self.sounds if end > echoed[0] + 0.1]
        return (ends[0] if ends else echoed[0]) + ORCA_PAUSE

    def onsets(self):
        """When each announcement began to be heard: at the first sound after it was queued and
        after the one before it had been said (its length by espeak-ng), or cut short by a key.
        None for one that a key pressed before it began cut away unheard."""
        echoes = [at for at, text in self.said if text.strip().rstrip(".").lower() in KEY_ECHO]
        onsets, free = [], 0.0
        for queued, text in self.said:
            if text.strip().rstrip(".").lower() in KEY_ECHO:
                free = queued  # a key press cuts short whatever Orca was saying
            frames = [s[0] for s in self.sounds if s[0] >= max(queued, free) - 0.05]
            inside = [s for s in self.sounds if s[0] < max(queued, free) < s[1]]
            onset = max(queued, free) if inside else (frames[0] if frames else queued)
            if any(queued < echo < onset for echo in echoes):
                onsets.append(None)  # still queued when a key cut Orca's speech
                continue
            onsets.append(onset)
            free = onset + spoken_length(text, self.language.voice)
        return onsets

    def transcript(self):
        rows = [(at, f"SAY {text!r}") for at, text in self.said]
        rows += [(a, f"HEARD {a - self.start:.2f}-{b - self.start:.2f}") for a, b in self.sounds]
        rows += [(self.ended or self.start, "RUN ENDED")]
        lines = [f"  {at - self.start:7.2f}  {row}" for at, row in sorted(rows)]
        return f"\n{self.language.lang} at {self.pace} ms per step, seconds from Start:\n" + \
            "\n".join(lines)


class ScreenReader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def check_heard(self, run):
        """No role word, braille for each, no backlog at the end; returns the announcements."""
        texts = [text for _, text in run.announced]
        self.assertTrue(run.ended, "the program never said that the run stopped")
        self.assertTrue(any(run.language.running in text for text in texts), texts)
        for text in texts:
            self.assertNotRegex(text.lower(), r"^(notification|уведомление)\b", "a role word")
            # Orca's braille line holds the text without the full stop its speech adds.
            self.assertIn(text.rstrip("."), run.brailled, "not in braille")
        final_at, final = run.announced[-1]
        self.assertTrue(final.startswith(run.language.stopped), texts)
        self.assertGreaterEqual(final_at, run.ended - 0.05, "the final announcement came early")
        length = spoken_length(final, run.language.voice)
        free = max(run.ended, run.free_after_stop_key())
        bound = free + length + max(run.pace / 1000, 0.5)
        self.assertLessEqual(run.sounds[-1][1], bound,
                             f"a backlog: the last sound ended {run.sounds[-1][1] - run.ended:.2f} s "
                             f"after the run's end, the listener free of the Stop key's echo "
                             f"{free - run.ended:.2f} s after it; the final announcement takes "
                             f"{length:.2f} s")

    def check_fresh(self, run):
        """Each announcement is true, as it begins to be heard, of the lesson then or of the
        step before."""
        period = run.pace / 1000
        for (queued, text), onset in zip(run.said, run.onsets()):
            if (queued, text) not in run.announced or onset is None:
                continue
            # The states the listener may be told of: the one at the onset, and each one since a
            # step period before it.
            allowed = [run.state_at(onset - period)]
            allowed += [s for s in run.states if onset - period < s[0] <= onset]
            stale = f"{text!r} heard at {onset - run.start:.2f} s is stale"
            for name in told_lit(text):
                self.assertTrue(any(spoken_signals(name) & s[1] for s in allowed), stale)
            for part in text.rstrip(".").split(". "):
                dark = run.language.dark.fullmatch(part)
                if dark:
                    names = set(signal_names(dark["names"]))
                    self.assertTrue(any(not names & s[1] for s in allowed), stale)
            said = told_cpu_count(text)
            if said is not None:
                self.assertTrue(any(said == s[2][0] for s in allowed), stale)

    def check_handshake(self, run):
        """Each whole pass (from one data line's lighting to the next) heard: its data line,
        strobe and acknowledge named in nine passes of ten, its counts in every one."""
        starts = [at for i, (at, lit, _, _) in enumerate(run.states)
                  if i and {"KB", "KA"} & (lit - run.states[i - 1][1])]
        passes = list(zip(starts, starts[1:]))
        self.assertGreaterEqual(len(passes), 9, "too few passes to hear")
        heard = {"data": 0, "strobe": 0, "acknowledge": 0, "counts": 0}
        cut = {said for said, onset in zip(run.said, run.onsets()) if onset is None}
        for begin, end in passes:
            texts = [text for at, text in run.announced
                     if begin - 0.1 <= at < end - 0.1 and (at, text) not in cut]
            names = {name for text in texts for name in told_lit(text)}
            heard["data"] += bool({"K B", "K A"} & names)
            heard["strobe"] += "S T B" in names
            heard["acknowledge"] += "AC K" in names
            heard["counts"] += any(told_cpu_count(text) is not None for text in texts)
        for what, count in heard.items():
            needed = len(passes) if what == "counts" else -(-9 * len(passes) // 10)
            self.assertGreaterEqual(count, needed, f"the {what} heard in {count} of "
                                    f"{len(passes)} passes")

    def test_english_at_1000_ms_per_step_by_keyboard(self):
        run = Run(self.session, ENGLISH, 1000, units=10, by_key=True)
        self.check_heard(run)
        self.check_fresh(run)
        self.check_handshake(run)

    def test_english_at_100_ms_per_step(self):
        run = Run(self.session, ENGLISH, 100)
        self.check_heard(run)
        self.check_fresh(run)
        self.assertRegex(run.announced[-1][1], r"\bCPU \d+, object \d+\b", "the counts at the end")

    def test_english_at_100_ms_per_step_by_keyboard(self):
        # The run ends at the end of the pass in which Space pressed Stop, while Orca still says
        # "space": the final announcement comes once that has been heard, with no wait on top.
        run = Run(self.session, ENGLISH, 100, by_key=True)
        self.check_heard(run)
        self.check_fresh(run)
        self.assertRegex(run.announced[-1][1], r"\bCPU \d+, object \d+\b", "the counts at the end")

    def test_russian_at_1000_ms_per_step_by_keyboard(self):
        run = Run(self.session, RUSSIAN, 1000, units=10, by_key=True)
        self.check_heard(run)
        self.check_fresh(run)
        self.check_handshake(run)


def main():
    if not VEBRA:
        print(__doc__, file=sys.stderr)
        return 2
    require_tools()
    return run_in_session(__file__, VEBRA)


def require_tools():
    """Skips the test (exit 77), saying which, where Orca, its speech or its session's tools are
    missing."""
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print(f"SKIPPED: no {', '.join(missing)} (scripts/setup --screen-reader installs them)")
        sys.exit(SKIPPED)


def run_in_session(script, argument):
    """Runs the unittest cases of `script` (called with `argument` and this program's own
    options) with Orca: in a PID namespace of its own where one can be made, so that Orca sees no
    other Orca of this user, and on a session bus of its own. Returns the exit status, SKIPPED
    where Orca or the sound cannot run."""
    if os.environ.get("VEBRA_ORCA_SESSION") == "1":
        try:
            result = unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2, exit=False)
        except Skip as why:
            print(f"SKIPPED: {why}")
            return SKIPPED
        errors = [str(e) for _, e in result.result.errors]
        if not result.result.wasSuccessful() and errors and all("Skip: " in e for e in errors):
            print("SKIPPED: " + errors[0].strip().splitlines()[-1].split("Skip: ", 1)[1])
            return SKIPPED
        return 0 if result.result.wasSuccessful() else 1
    namespace = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
    if os.geteuid() != 0:
        namespace[1:1] = ["--user", "--map-current-user"]
    if subprocess.run(namespace + ["true"], capture_output=True).returncode != 0:
        if subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          capture_output=True).returncode == 0:
            print("SKIPPED: another Orca runs for this user, and no PID namespace can be made")
            return SKIPPED
        namespace = []
    command = namespace + ["dbus-run-session", "--", sys.executable, "-W",
                           "ignore::DeprecationWarning", os.path.abspath(script), argument]
    return subprocess.run(command + sys.argv[1:],
                          env=dict(os.environ, VEBRA_ORCA_SESSION="1")).returncode


if __name__ == "__main__":
    sys.exit(main())
