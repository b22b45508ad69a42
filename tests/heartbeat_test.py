"""scripts/lib/heartbeat, which keeps scripts/test's long silent steps talking, run on small shell
commands:

    heartbeat_test.py HEARTBEAT_SCRIPT
"""
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else sys.exit(__doc__)


def heartbeat(every, shell, timeout=60):
    return subprocess.run([SCRIPT, "--every", str(every), "tests", "--", "sh", "-c", shell],
                          capture_output=True, timeout=timeout)


class Heartbeat(unittest.TestCase):
    def test_a_silence_is_noted_with_the_ctest_tests_still_running(self):
        # ctest's lines as it prints them: two tests start, one ends, then nothing for a while.
        run = heartbeat(0.3, "echo '      Start  1: quick'; echo '      Start 12: windows_wine';"
                             "echo ' 1/2 Test  #1: quick ......   Passed    0.01 sec';"
                             "sleep 2; echo last >&2; exit 3")
        self.assertEqual(run.returncode, 3)
        self.assertEqual(run.stdout.decode().splitlines(), [
            "      Start  1: quick", "      Start 12: windows_wine",
            " 1/2 Test  #1: quick ......   Passed    0.01 sec"])
        notes = run.stderr.decode().splitlines()
        self.assertEqual(notes[-1], "last")
        self.assertGreaterEqual(len(notes), 2, notes)
        for note in notes[:-1]:
            self.assertRegex(note, r"^tests: still running, 0 min 0\d s, waiting for windows_wine$")

    def test_a_command_that_keeps_talking_gets_no_notes(self):
        run = heartbeat(10, "for i in 1 2 3 4 5; do echo $i; sleep 0.1; done")
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, b"1\n2\n3\n4\n5\n", b""))

    def test_standard_output_stays_the_commands_own_bytes(self):
        # As a tar stream on standard output: no note, no newline added, nothing of stderr.
        run = heartbeat(0.3, r"printf 'a\0b'; sleep 1; printf '\377c'; echo err >&2")
        self.assertEqual(run.stdout, b"a\0b\xffc")
        self.assertIn(b"tests: still running", run.stderr)
        self.assertTrue(run.stderr.endswith(b"err\n"), run.stderr)

    def test_returns_when_the_command_ends_though_its_background_child_holds_the_pipes(self):
        # Waiting for the pipes to close would take the 300 s the child sleeps.
        run = heartbeat(30, "sleep 300 & echo $!", timeout=100)
        os.kill(int(run.stdout), signal.SIGTERM)
        self.assertEqual(run.returncode, 0)

    def test_the_build_steps_are_left_out_of_the_notes_once_the_tests_have_begun(self):
        run = heartbeat(0.3, "echo '[19/19] Linking'; echo '      Start  4: long'; sleep 1")
        notes = run.stderr.decode().splitlines()
        self.assertGreaterEqual(len(notes), 2, notes)
        for note in notes:
            self.assertRegex(note, r"^tests: still running, 0 min 0\d s, waiting for long$")

    def test_apt_status_lines_become_the_notes_progress_and_are_not_shown(self):
        run = heartbeat(0.3, "echo 'pmstatus:dpkg-exec:12.5:Running dpkg' >&2; echo shown >&2;"
                             "echo 'dlstatus:1:40.2:Retrieving file 3' >&2; sleep 1")
        notes = run.stderr.decode().splitlines()
        self.assertEqual(notes[0], "shown")
        self.assertGreaterEqual(len(notes), 2, notes)
        for note in notes[1:]:
            self.assertRegex(note, r"^tests: still running, 0 min 0\d s, 40 % fetched$")

    def test_a_logged_command_is_noted_with_its_build_step_and_its_log(self):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "build.log")
            run = subprocess.run(
                [SCRIPT, "--every", "0.3", "--log", log, "qt", "--", "sh", "-c",
                 "echo '[3/400] Building x.o'; echo '[100/400] Building y.o' >&2; sleep 1"],
                capture_output=True, timeout=60)
            self.assertEqual(run.returncode, 0)
            self.assertEqual(run.stdout, b"")
            with open(log, "rb") as f:
                self.assertEqual(f.read(), b"[3/400] Building x.o\n[100/400] Building y.o\n")
            notes = run.stderr.decode().splitlines()
            self.assertGreaterEqual(len(notes), 2, notes)
            for note in notes:
                self.assertRegex(note, r"^qt: still running, 0 min 0\d s, ")
                self.assertTrue(note.endswith(f", step 100 of 400 (25 %) (log: {log})"), note)

    def test_a_logged_command_that_fails_shows_its_errors(self):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "build.log")
            run = subprocess.run(
                [SCRIPT, "--log", log, "qt", "--", "sh", "-c",
                 "echo compiling; echo 'x.cpp:1: error: no'; echo more; exit 4"],
                capture_output=True, timeout=60)
            self.assertEqual(run.returncode, 4)
            self.assertEqual(run.stderr.decode().splitlines(),
                             [f"qt: failed (exit status 4); from {log}:", "x.cpp:1: error: no"])

    def test_a_wait_is_noted_with_the_progress_of_the_log_it_watches(self):
        with tempfile.TemporaryDirectory() as folder:
            # The newest of the files matched is the one the other build writes now.
            for name, text in (("fetch.log", "[1/2] old\n"), ("build.log", "[10/20] Linking\n")):
                with open(os.path.join(folder, name), "w") as f:
                    f.write(text + "building on\n")
                time.sleep(0.05)
            run = subprocess.run([SCRIPT, "--every", "0.3", "--watch", f"{folder}/nothing-*",
                                  "--watch", f"{folder}/*.log", "waiting", "--",
                                  "sleep", "1"], capture_output=True, timeout=60)
            notes = run.stderr.decode().splitlines()
            self.assertGreaterEqual(len(notes), 2, notes)
            for note in notes:
                self.assertRegex(note, r"^waiting: still running, 0 min 0\d s, step 10 of 20 \(50 %\)$")


if __name__ == "__main__":
    unittest.main(verbosity=2)
