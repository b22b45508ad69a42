"""scripts/skipped-tests, which puts the reasons of skipped tests into scripts/test's summary, read
against a JUnit file that ctest itself writes for a small project of test cases:

    skipped_tests_test.py SKIPPED_TESTS_SCRIPT
"""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else sys.exit(__doc__)

# Each case: a ctest entry's name, what it prints (None: a program that does not exist), its exit
# status, its extra test properties, and the lines the report must give for it.
CASES = [
    ("wine", "wineboot noise\nSKIPPED: no Windows build in build/windows\n", 77,
     "SKIP_RETURN_CODE 77", ["wine: no Windows build in build/windows"]),
    ("no_skip_line", "first\nlast words\n\n", 77,
     "SKIP_RETURN_CODE 77", ["no_skip_line: last words"]),
    ("gtest_whole",
     "[ RUN      ] Orca.Speaks\nt.cpp:9: Skipped\nno orca (setup --screen-reader installs it)\n"
     "[  SKIPPED ] Orca.Speaks (0 ms)\n", 0,
     'SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]"',
     ["gtest_whole: no orca (setup --screen-reader installs it)"]),
    ("gtest_case",
     "[ RUN      ] A.One\n[       OK ] A.One (0 ms)\n[ RUN      ] A.Two\nt.cpp:3: Skipped\n"
     "needs <a> & \"b\"\n\n[  SKIPPED ] A.Two (0 ms)\n[ RUN      ] A.Three\n"
     "[       OK ] A.Three (1 ms)\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] A.Two\n", 0,
     "", ['gtest_case, case A.Two: needs <a> & "b"']),
    ("passes", "[ RUN      ] A.One\n[       OK ] A.One (0 ms)\n", 0, "", []),
    ("fails", "SKIPPED: said, but it failed\n", 1, "", []),
    # ctest reports one it cannot start as "not run", which it counts as a failure.
    ("cannot_start", None, 0, "", []),
    # The skipped case's report comes from past ctest's default limit of 1 kB of a passing test.
    ("long_output", "filler line\n" * 200 +
     "[ RUN      ] Late.Case\nt.cpp:5: Skipped\nlate reason\n[  SKIPPED ] Late.Case (0 ms)\n", 0,
     "", ["long_output, case Late.Case: late reason"]),
]


class SkippedTests(unittest.TestCase):
    def test_reports_each_skip_with_its_reason_from_ctests_own_junit_file(self):
        with tempfile.TemporaryDirectory() as work:
            lists = ["cmake_minimum_required(VERSION 3.25)", "project(cases NONE)", "enable_testing()"]
            for name, output, status, properties, _ in CASES:
                if output is None:
                    lists.append(f"add_test(NAME {name} COMMAND {work}/no-such-program)")
                    continue
                path = os.path.join(work, name + ".txt")
                with open(path, "w") as file:
                    file.write(output)
                lists.append(f'add_test(NAME {name} COMMAND sh -c "cat {path}; exit {status}")')
                if properties:
                    lists.append(f"set_tests_properties({name} PROPERTIES {properties})")
            source, build = os.path.join(work, "source"), os.path.join(work, "build")
            os.mkdir(source)
            with open(os.path.join(source, "CMakeLists.txt"), "w") as file:
                file.write("\n".join(lists) + "\n")
            subprocess.run(["cmake", "-S", source, "-B", build], check=True,
                           stdout=subprocess.DEVNULL)
            junit = os.path.join(work, "junit.xml")
            # The options scripts/test gives ctest; "fails" fails, so ctest's status is not 0.
            subprocess.run(["ctest", "--test-dir", build, "--output-junit", junit,
                            "--test-output-size-passed", "1048576"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            report = subprocess.run([SCRIPT, junit], check=True, capture_output=True,
                                    text=True).stdout.splitlines()
        for name, _, _, _, want in CASES:
            with self.subTest(name=name):
                got = [line for line in report
                       if line.startswith(name + ":") or line.startswith(name + ",")]
                self.assertEqual(got, want)
        self.assertEqual(len(report), sum(len(case[4]) for case in CASES), textwrap.indent(
            "\n".join(report), "  "))


if __name__ == "__main__":
    unittest.main(verbosity=2)
