#!/usr/bin/python3
"""The window's split and join against the command line's, on a cached 1 GiB file: the real
parvenel under Xvfb, driven as tests/e2e drives it (AT-SPI), interleaved in rounds with
parvenel-cli doing the same work. Both go through the same engines, so the times should match.

The window's run is timed from the key that presses its start control (Space on "分割", Enter in
the save dialog's name box) to the mapping of its closing box on the X display, seen by xev
outside the program, so that nothing asks the window anything while it works.

Usage: bench/window_vs_cli.py [BUILD_FOLDER] (default build); ROUNDS=N (5). Needs xvfb, openbox,
at-spi2-core, python3-pyatspi, xdotool and x11-utils (the tests' packages), and about 4 GB free
below ${TMPDIR:-/tmp}."""

import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from pyatspi import ROLE_COMBO_BOX, ROLE_DIALOG, ROLE_LIST, ROLE_PUSH_BUTTON, ROLE_SPIN_BUTTON, ROLE_TEXT  # noqa: E402

import fixture  # noqa: E402
from fixture import choose, descendants, focus, one, run, type_into, wait_for  # noqa: E402

MIB = 1024 * 1024
GIB = 1024 * MIB
RUN_TIMEOUT = 120


def prepare(*cached):
    """Nothing of earlier rounds left dirty, the inputs cached, memory at hand for the output."""
    subprocess.run(["sync"], check=True)
    for path in cached:
        subprocess.run(["cat", path], stdout=subprocess.DEVNULL, check=True)
    if os.environ.get("TOUCH_MEMORY", "1") != "0":
        bytearray(3 * GIB)


class ClosingBoxes:
    """The windows mapped on the display, as xev sees them from outside the program."""

    def __init__(self):
        self.xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                    stdout=subprocess.PIPE, text=True)

    def time_to_next(self, start_key):
        """Presses `start_key` (xdotool) and returns the seconds until a window is next mapped."""
        os.set_blocking(self.xev.stdout.fileno(), False)
        while self.xev.stdout.readline():
            pass  # what was mapped before
        os.set_blocking(self.xev.stdout.fileno(), True)
        start = time.monotonic()
        run("xdotool", "key", start_key)
        deadline = start + RUN_TIMEOUT
        while time.monotonic() < deadline:
            line = self.xev.stdout.readline()
            if line.startswith("MapNotify"):
                return time.monotonic() - start
        raise AssertionError(f"no closing box within {RUN_TIMEOUT} s")

    def stop(self):
        self.xev.terminate()
        self.xev.wait()


def timed_cli(*arguments):
    start = time.monotonic()
    subprocess.run(arguments, stdout=subprocess.DEVNULL, check=True)
    return time.monotonic() - start


class Bench:
    def __init__(self, build):
        self.cli = os.path.join(build, "src", "cli", "parvenel-cli")
        self.work = tempfile.mkdtemp(prefix="parvenel-window-bench-")
        self.source = os.path.join(self.work, "source")
        with open(self.source, "wb") as out:
            for _ in range(GIB // (64 * MIB)):
                out.write(os.urandom(64 * MIB))
        self.dest = os.path.join(self.work, "dest")
        self.pieces = os.path.join(self.work, "pieces")
        os.mkdir(self.dest)
        os.mkdir(self.pieces)
        run("split", "-b", str(100 * MIB), "-d", "-a", "2", self.source,
            os.path.join(self.pieces, "Part"))
        self.piece_paths = sorted(os.path.join(self.pieces, n) for n in os.listdir(self.pieces))
        self.output = os.path.join(self.work, "joined")
        self.boxes = ClosingBoxes()
        self.parvenel = fixture.Parvenel(self.work)

    def empty_dest(self):
        run("rm", "-rf", self.dest)
        os.mkdir(self.dest)

    def window_split(self):
        self.empty_dest()
        focus(self.split_button)
        prepare(self.source)
        elapsed = self.boxes.time_to_next("space")
        self.expect_box("文件分割成功")
        return elapsed

    def cli_split(self):
        self.empty_dest()
        prepare(self.source)
        return timed_cli(self.cli, "split", "--size", "100MB", self.source, self.dest)

    def window_join(self):
        run("rm", "-f", self.output)
        prepare(*self.piece_paths)
        fixture.press(one(self.join_panel, ROLE_PUSH_BUTTON, "合成"))
        dialog = self.parvenel.dialog("the save dialog", ROLE_DIALOG)
        name_box = wait_for("the focused name box", lambda: next(iter(descendants(
            dialog, lambda a: a.getRole() == ROLE_TEXT and a.getState().contains(
                fixture.pyatspi.STATE_FOCUSED))), None))
        type_into(name_box, self.output)
        elapsed = self.boxes.time_to_next("Return")
        self.expect_box("文件组合成功")
        return elapsed

    def cli_join(self):
        run("rm", "-f", self.output)
        prepare(*self.piece_paths)
        return timed_cli(self.cli, "join", "--output", self.output, "--pieces", *self.piece_paths)

    def expect_box(self, text):
        caption, shown = self.parvenel.read_message_box()
        if shown != text:
            raise AssertionError(f"the window said {caption}: {shown}")

    def set_up_split(self):
        panel = one(self.parvenel.window, fixture.pyatspi.ROLE_FRAME, "分割")
        type_into(one(panel, ROLE_TEXT, "文件路径"), self.source)
        type_into(one(panel, ROLE_TEXT, "目标路径"), self.dest)
        one(panel, ROLE_SPIN_BUTTON, "每份大小").queryValue().currentValue = 100
        choose(one(panel, ROLE_COMBO_BOX, description="大小单位"), "MB")
        self.split_button = one(panel, ROLE_PUSH_BUTTON, "分割")

    def set_up_join(self):
        self.join_panel = self.parvenel.show_panel("组合")
        box = one(self.join_panel, ROLE_TEXT, "文件目录")
        type_into(box, self.pieces)
        focus(box)
        fixture.key(fixture.RETURN)
        names = [os.path.basename(p) for p in self.piece_paths]
        wait_for("the pieces listed", lambda: [
            item.name for item in one(self.join_panel, ROLE_LIST, "待合成文件列表")] == names)


def compare(label, rounds, ours, theirs, check):
    window, cli = [], []
    for round_number in range(rounds):
        pair = [(window, ours), (cli, theirs)]
        for times, timed in pair if round_number % 2 == 0 else reversed(pair):
            times.append(timed())
            check()
    ratios = [w / c for w, c in zip(window, cli)]
    print(f"{label}, {rounds} rounds")
    for name, times in (("window", window), ("parvenel-cli", cli)):
        print(f"  {name:12s} median {statistics.median(times):.3f} s "
              f"(min {min(times):.3f}, max {max(times):.3f})")
    print(f"  ratio window/parvenel-cli: median {statistics.median(ratios):.3f}x "
          f"(min {min(ratios):.3f}x, max {max(ratios):.3f}x)", flush=True)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    os.environ["PARVENEL_PROGRAM"] = os.path.join(build, "src", "app", "parvenel")
    rounds = int(os.environ.get("ROUNDS", "5"))
    session = fixture.Session()
    fixture._session = session
    bench = None
    try:
        session.start()
        bench = Bench(build)
        print(f"{len(os.sched_getaffinity(0))} cores, load before: {os.getloadavg()[0]:.2f}; "
              f"to the disk of {bench.work}", flush=True)

        def pieces_are_the_source():
            for result in os.listdir(bench.dest):
                folder = os.path.join(bench.dest, result)
                run("sh", "-c", 'cat "$@" | cmp - "$0"', bench.source,
                    *sorted(os.path.join(folder, p) for p in os.listdir(folder)), timeout=60)

        bench.set_up_split()
        compare("split of a cached 1 GiB file into 100 MiB pieces", rounds, bench.window_split,
                bench.cli_split, pieces_are_the_source)
        bench.set_up_join()
        compare("join of its 11 cached pieces into a new file", rounds, bench.window_join,
                bench.cli_join, lambda: run("cmp", bench.output, bench.source, timeout=60))
        print(f"load after: {os.getloadavg()[0]:.2f}")
    finally:
        if bench:
            bench.boxes.stop()
            bench.parvenel.stop()
            run("rm", "-rf", bench.work, timeout=60)
        session.stop()


if __name__ == "__main__":
    main()
