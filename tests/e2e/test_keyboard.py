"""The real program from the keyboard alone, with the real keyboard (xdotool): Tab's order, Enter
on a focused button, Ctrl and a digit for the strip, and a maximise or full-screen request
through the window manager that leaves the fixed-size window as it is. Screenshots of the focus
go to PARVENEL_SCREENSHOTS when it names a folder."""

import os
import time
import unittest

import pyatspi
from pyatspi import ROLE_FILLER, ROLE_PUSH_BUTTON, ROLE_TEXT, STATE_FOCUSED

import fixture
from fixture import WINDOW_TITLE, describe, descendants, one, run, type_into, wait_for

setUpModule = fixture.start_session

# The split panel's stops as a screen reader announces them (name, description): the strip is
# never reached, and the drop-down list is named by its item.
SPLIT_STOPS = [
    ("文件路径", ""), ("选择", "选择待分割的文件"), ("目标路径", ""),
    ("选择", "选择存放分割结果的目录"), ("按大小", ""), ("每份大小", ""), ("MB", "大小单位"),
    ("分割份数", ""), ("分割", "开始分割"), ("停止", "停止分割"),
]
CHECKSUM_STOPS = [
    ("文件路径:", ""), ("加密后复制到剪贴板", ""), ("选择文件并校验", ""), ("校验码：", ""),
    ("明文", ""), ("加强安全", ""), ("密文", ""), ("加密", "生成明文的MD5密文"),
    ("复制", "复制密文到剪贴板"), ("MD5说明", ""),
]


def hold(what, probe, seconds=1.0):
    """Waits until `probe` has held for `seconds` on end; fails naming `what` if it never does."""
    since = [time.monotonic()]

    def held():
        if not probe():
            since[0] = time.monotonic()
        return time.monotonic() - since[0] >= seconds
    wait_for(what, held)


def keys(*names):
    """Presses and releases keys on the real keyboard, one after another."""
    run("xdotool", "key", "--delay", "50", *names)


class KeyboardTest(fixture.ParvenelTest):
    def setUp(self):
        super().setUp()
        self.xid = run("xdotool", "search", "--sync", "--onlyvisible", "--name",
                       f"^{WINDOW_TITLE}$").split()[0].decode()
        run("xdotool", "windowactivate", "--sync", self.xid)

    def focused(self):
        """Name and description of the one control that has the focus (a text box's inner
        viewport, a filler, reports it too)."""
        found = wait_for("a focused control", lambda: descendants(
            self.parvenel.window, lambda a: a.getState().contains(STATE_FOCUSED)
            and a.getRole() != ROLE_FILLER))
        self.assertEqual(len(found), 1, [describe(a) for a in found])
        return found[0].name, found[0].description

    def wait_focused(self, stop):
        wait_for(f"the focus on {stop}", lambda: self.focused() == stop)

    def screenshot(self, name, window=None):
        """The window (or `window`, "root" for the whole screen) into the screenshots' folder."""
        folder = os.environ.get("PARVENEL_SCREENSHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            run("import", "-window", window or self.xid, os.path.join(folder, name + ".png"))

    def tab_round(self, stops, picture):
        """Tabs once round the shown panel from its first stop, which has the focus."""
        reached = [self.focused()]
        for number in range(len(stops)):
            self.screenshot(f"{picture}-{number:02}")
            keys("Tab")
            # Each Tab moves the focus, so the next stop is there once it has left this one.
            wait_for(f"the focus to move on from {reached}",
                     lambda: self.focused() != reached[-1] or len(stops) == 1)
            reached.append(self.focused())
        return reached

    def geometry(self):
        shell = dict(line.split("=") for line in run(
            "xdotool", "getwindowgeometry", "--shell", self.xid).decode().split())
        return tuple(int(shell[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def window_states(self):
        return run("xprop", "-id", self.xid, "_NET_WM_STATE").decode()

    def test_tab_goes_round_the_split_panel_and_ctrl_3_round_the_checksum_panel(self):
        self.assertEqual(self.focused(), SPLIT_STOPS[0])
        self.assertEqual(self.tab_round(SPLIT_STOPS, "split"), SPLIT_STOPS + SPLIT_STOPS[:1])
        keys("ctrl+3")
        self.wait_focused(CHECKSUM_STOPS[0])
        self.assertEqual(self.tab_round(CHECKSUM_STOPS, "checksum"),
                         CHECKSUM_STOPS + CHECKSUM_STOPS[:1])

    def test_enter_on_the_focused_split_button_splits_and_keypad_enter_opens_the_dialog(self):
        source = self.write("source.bin", os.urandom(3_000_000))
        pieces = self.path("pieces")
        os.mkdir(pieces)
        panel = one(self.parvenel.window, pyatspi.ROLE_FRAME, "分割")
        type_into(one(panel, ROLE_TEXT, "文件路径"), source)
        type_into(one(panel, ROLE_TEXT, "目标路径"), pieces)
        keys(*["Tab"] * SPLIT_STOPS.index(("分割", "开始分割")))
        self.wait_focused(("分割", "开始分割"))
        self.screenshot("enter-on-split")
        keys("Return")
        self.assertEqual(self.parvenel.read_message_box(), ("提示信息", "文件分割成功"))
        (folder,) = os.listdir(pieces)
        self.assertEqual(sorted(os.listdir(os.path.join(pieces, folder))),
                         ["Part01", "Part02"])
        run("cmp", source, "-", input=b"".join(
            open(os.path.join(pieces, folder, name), "rb").read() for name in ("Part01", "Part02")))

        # The keypad's Enter on "选择" of the source opens the open dialog; Esc closes it.
        one(panel, ROLE_PUSH_BUTTON, "选择", "选择待分割的文件").queryComponent().grabFocus()
        self.wait_focused(("选择", "选择待分割的文件"))
        keys("KP_Enter")
        dialog = self.parvenel.dialog("the open dialog", pyatspi.ROLE_DIALOG)
        name = dialog.name
        keys("Escape")
        wait_for(f"{name} closed", lambda: dialog not in list(self.parvenel.app)
                 or not fixture.showing(dialog))

    def test_a_maximise_or_full_screen_request_leaves_the_window_as_it_is(self):
        actions = run("xprop", "-id", self.xid, "_NET_WM_ALLOWED_ACTIONS").decode()
        self.assertNotIn("MAXIMIZE", actions)
        before = self.geometry()
        self.assertEqual(before[2:], (452, 329))
        for request in ("maximized_vert,maximized_horz", "fullscreen"):
            with self.subTest(request):
                run("wmctrl", "-i", "-r", self.xid, "-b", "add," + request)
                # The window manager may grant the state for a moment before the window takes it
                # back: what counts is where the window stays.
                hold("the window in its normal state and place", lambda: self.geometry() == before
                     and "MAXIMIZED" not in self.window_states()
                     and "FULLSCREEN" not in self.window_states())
                self.screenshot("after-" + request.split(",")[0], "root")

if __name__ == "__main__":
    unittest.main()
