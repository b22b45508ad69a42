"""scripts/lib/heartbeat, which keeps scripts/test's long silent steps talking, run on small shell
commands:

    heartbeat_test.py HEARTBEAT_SCRIPT
"""
import os
import signal
import subprocess
import sys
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
