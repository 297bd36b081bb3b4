"""The real program on a virtual X server: its window appears, is photographed once painted, and
closes by its own "退出" button, found through the accessibility tree as tests/e2e finds controls.
PARVENEL_PROGRAM names the program, PARVENEL_SCREENSHOT the picture to write."""

import os
import subprocess
import sys
import unittest

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import fixture  # noqa: E402 - found through the path above
from fixture import one, press, run, wait_for  # noqa: E402

setUpModule = fixture.start_session

# A painted window shows its pictures and antialiased Chinese captions; an unpainted one is a
# flat fill. Only the window's own area counts: the window manager's frame has colours of its own.
PAINTED_COLOURS = 16


class SmokeTest(fixture.ParvenelTest):
    def photograph(self):
        """Takes the window's client area into the screenshot and returns how many colours it
        holds."""
        window = run("xdotool", "search", "--onlyvisible", "--name", f"^{fixture.WINDOW_TITLE}$")
        screenshot = os.environ["PARVENEL_SCREENSHOT"]
        run("import", "-window", window.split()[0], screenshot)
        return int(run("identify", "-format", "%k", screenshot))

    def test_the_window_shows_and_closes_by_its_quit_button(self):
        wait_for("the window painted", lambda: self.photograph() > PAINTED_COLOURS)

        strip = one(self.parvenel.window, pyatspi.ROLE_FRAME, "导航")
        press(one(strip, pyatspi.ROLE_PUSH_BUTTON, "退出"))
        try:
            status = self.parvenel.process.wait(fixture.WAIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail(f"the window did not close within {fixture.WAIT_TIMEOUT} s after 退出")
        self.assertEqual(status, 0)


if __name__ == "__main__":
    unittest.main()
