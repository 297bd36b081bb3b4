"""The end-to-end suite's fixture: the real parvenel on a private X display with a window manager,
a private D-Bus session and the accessibility bus, found and driven through AT-SPI as a screen
reader finds and drives it.

Every wait is bounded and fails with what it was waiting for. Everything the fixture starts runs
in one process group, which is ended and reaped when the test module ends."""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import pyatspi

WINDOW_TITLE = "TessavoParvenelV1.0"
START_TIMEOUT = 20
WAIT_TIMEOUT = 10

# The accept buttons of Qt's own dialogs, in English and in Qt's Chinese translation; a dialog's
# default button is pressed when it says so, these names are the fallback.
ACCEPT_NAMES = ("Open", "Save", "Choose", "OK", "打开", "保存", "选择", "确定")

_PR_SET_CHILD_SUBREAPER = 36


def wait_for(what, probe, timeout=WAIT_TIMEOUT):
    """Polls `probe` until it returns something true and returns that; fails naming `what` after
    `timeout` seconds. A probe that raises (an object vanishing meanwhile) counts as not yet."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            result = probe()
        except Exception:  # noqa: BLE001 - the tree changes under the probe
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not within {timeout} s")
        time.sleep(0.05)


def run(*command, timeout=WAIT_TIMEOUT, **kwargs):
    """Runs one of the independent tools (cmp, md5sum, xclip...) and returns its standard output."""
    return subprocess.run(command, check=True, capture_output=True, timeout=timeout,
                          **kwargs).stdout


# ---- the desktop session ----

class Session:
    """Xvfb, openbox, a D-Bus session bus and the accessibility bus, for one test module."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="parvenel-e2e-")
        self.log = os.path.join(self.root, "session.log")
        self.group = None
        self.processes = []

    def start(self):
        """Starts the lot; a failure says what did not come up, with the end of the servers' log."""
        try:
            self._start()
        except AssertionError as failure:
            with open(self.log, errors="replace") as log:
                tail = "".join(log.readlines()[-15:])
            raise AssertionError(f"{failure}\n--- the servers said:\n{tail}") from None

    def _start(self):
        # Orphans of the buses (the accessibility bus's own daemon, the registry) come back to us
        # to be reaped, so that nothing outlives the suite as a zombie either.
        ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        home = self._folder("home")
        os.environ.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_RUNTIME_DIR": self._folder("run"),
            "LC_ALL": "C.UTF-8",
        })
        for inherited in ("AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"):
            os.environ.pop(inherited, None)
        os.environ["DISPLAY"] = self._start_display()
        bus = os.path.join(self.root, "bus")
        self.spawn_server("dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus)
        wait_for("the D-Bus session socket", lambda: os.path.exists(bus))
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus
        ready = os.path.join(self.root, "openbox-ready")
        self.spawn_server("openbox", "--sm-disable", "--startup", "touch " + ready)
        wait_for("openbox managing the display", lambda: os.path.exists(ready))
        self.spawn_server("/usr/libexec/at-spi-bus-launcher", "--launch-immediately")
        wait_for("the accessibility bus on the session bus", self._accessibility_bus_up)

    def spawn(self, *command, **kwargs):
        """Starts `command` in the session's process group; it is ended with the session."""
        process = subprocess.Popen(command, process_group=self.group or 0,
                                   stdin=subprocess.DEVNULL, **kwargs)
        self.group = self.group or process.pid
        self.processes.append(process)
        return process

    def spawn_server(self, *command, **kwargs):
        """Like spawn, with the output kept in the session's log."""
        with open(self.log, "ab") as log:
            return self.spawn(*command, stdout=log, stderr=log, **kwargs)

    def stop(self):
        if self.group is not None:
            self._end_group()
        shutil.rmtree(self.root, ignore_errors=True)

    def _folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path, mode=0o700)
        return path

    def _start_display(self):
        # Xvfb picks a free display and writes its number, once it accepts clients, to its
        # standard output.
        read_end, write_end = os.pipe()
        with open(self.log, "ab") as log:
            self.spawn("Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten",
                       "tcp", stdout=write_end, stderr=log)
        os.close(write_end)
        # The number and its newline may come in two writes; closing early would fail the second.
        written = b""
        deadline = time.monotonic() + START_TIMEOUT
        while not written.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], deadline - time.monotonic())
            chunk = os.read(read_end, 64) if ready else b""
            if not chunk:
                break
            written += chunk
        os.close(read_end)
        if not written.endswith(b"\n"):
            raise AssertionError(f"Xvfb: no display within {START_TIMEOUT} s")
        return ":" + written.decode().strip()

    @staticmethod
    def _accessibility_bus_up():
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], capture_output=True, timeout=WAIT_TIMEOUT, check=False)
        return reply.returncode == 0

    def _end_group(self):
        for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
            try:
                os.killpg(self.group, sig)
            except ProcessLookupError:
                return
            deadline = time.monotonic() + grace
            while time.monotonic() < deadline:
                self._reap(self.processes)
                try:
                    os.killpg(self.group, 0)
                except ProcessLookupError:
                    return
                time.sleep(0.05)
        raise AssertionError(f"processes of group {self.group} still running after SIGKILL")

    @staticmethod
    def _reap(processes):
        for process in processes:
            process.poll()
        while True:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                return


_session = None


def start_session():
    """The module's setUpModule: starts the desktop session, ended when the module's tests end
    (also when the start fails half-way, or the suite is interrupted or terminated)."""
    global _session
    program = os.environ.get("PARVENEL_PROGRAM", "")
    if not os.access(program, os.X_OK):
        raise AssertionError(f"PARVENEL_PROGRAM={program!r} is not the built parvenel")
    # The accessibility library keeps its first bus connection: one session per process.
    assert _session is None, "one desktop session per test process"
    _session = Session()
    unittest.addModuleCleanup(_session.stop)
    signal.signal(signal.SIGTERM, _end_on_terminate)
    _session.start()


def _end_on_terminate(signum, _frame):
    # A plain exit would only fail the running test and go on with the next, on a dead session.
    _session.stop()
    os._exit(128 + signum)


# ---- finding things in the accessibility tree ----

def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def describe(accessible):
    return f"{accessible.getRoleName()} {accessible.name!r}"


def descendants(root, predicate, only_showing=True):
    """Every accessible below `root` for which `predicate` holds, in tree order. With
    `only_showing`, hidden parts (the panels not shown) are not entered."""
    found = []
    for child in root:
        if child is None or (only_showing and not showing(child)):
            continue
        if predicate(child):
            found.append(child)
        found.extend(descendants(child, predicate, only_showing))
    return found


def one(root, role, name=None, description=None):
    """The one showing accessible below `root` of `role` (and `name`, `description`, if given)."""
    matches = descendants(root, lambda a: a.getRole() == role
                          and (name is None or a.name == name)
                          and (description is None or a.description == description))
    if len(matches) != 1:
        raise AssertionError(
            f"{len(matches)} showing {pyatspi.Atspi.role_get_name(role)} named {name!r}, described "
            f"{description!r}, in {describe(root)}")
    return matches[0]


# ---- acting on it ----

def press(accessible):
    """Performs the accessible's press (or click, toggle) action, as a screen reader's user does."""
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "Click", "click", "Toggle", "toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise AssertionError(f"{describe(accessible)} has no press action, only {names}")


def type_into(accessible, text):
    """Replaces the box's text, as typing it after selecting everything does."""
    accessible.queryEditableText().setTextContents(text)
    wait_for(f"{text!r} in {describe(accessible)}", lambda: text_of(accessible) == text)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def focus(accessible):
    accessible.queryComponent().grabFocus()
    wait_for(f"the focus on {describe(accessible)}",
             lambda: accessible.getState().contains(pyatspi.STATE_FOCUSED))


def choose(combo, item):
    """Picks `item` in a drop-down list as from the keyboard: open the list, arrow keys, Enter."""
    items = [child.name for child in combo[0]]
    steps = items.index(item) - items.index(combo.name)
    press(combo)
    wait_for(f"the list of {describe(combo)} open", lambda: showing(combo[0]))
    for _ in range(abs(steps)):
        key(DOWN if steps > 0 else UP)
    key(RETURN)
    wait_for(f"{item!r} chosen in {describe(combo)}", lambda: combo.name == item)


def key(keysym):
    """Presses and releases one key, by X key symbol, on whatever has the focus."""
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


RETURN = 0xFF0D
UP = 0xFF52
DOWN = 0xFF54


# ---- acting as a user does with the real pointer and keyboard (X input, not AT-SPI) ----

def centre(accessible):
    """The accessible's centre on the screen."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def click_at(point):
    """Moves the pointer to `point` on the screen and clicks there."""
    run("xdotool", "mousemove", "--sync", *map(str, point), "click", "1")


def type_text(text):
    """Types `text` on the keyboard, into whatever has the focus when the keys are handled."""
    run("xdotool", "type", "--delay", "30", text)


def drag_files(paths, target):
    """Drags the files `paths` (bytes, whatever their encoding) from another program onto
    `target` and drops them there; returns the action the program answered ("copy"...). The
    other program goes on serving the drop's data for a while, then ends by itself."""
    source = _session.spawn(os.environ["PARVENEL_DRAG_SOURCE"], *paths, stdout=subprocess.PIPE,
                            env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    window = run("xdotool", "search", "--sync", "--onlyvisible", "--pid",
                 str(source.pid)).split()[0]
    geometry = dict(line.split("=") for line in run(
        "xdotool", "getwindowgeometry", "--shell", window).decode().split())
    start = (int(geometry["X"]) + 40, int(geometry["Y"]) + 40)
    end = centre(target)
    run("xdotool", "mousemove", "--sync", *map(str, start), "mousedown", "1")
    # In steps, so that both programs go through the drag's exchange as with a hand on a mouse.
    for step in range(1, 11):
        time.sleep(0.05)
        run("xdotool", "mousemove", *(str(a + (b - a) * step // 10) for a, b in zip(start, end)))
    # Released once the target said it takes the drop, as a hand waits for the cursor to change:
    # a busy target answers late, and a drop before its answer is refused by the source.
    answer = _line_from(source, WAIT_TIMEOUT)
    run("xdotool", "mouseup", "1")
    return _line_from(source, WAIT_TIMEOUT) if answer == "accepted" else answer


def _line_from(process, timeout):
    ready, _, _ = select.select([process.stdout], [], [], timeout)
    return process.stdout.readline().decode().strip() if ready else "no answer"


# ---- the program ----

class Parvenel:
    """The running program and its window, as found through the accessibility tree."""

    def __init__(self, workdir):
        self.process = _session.spawn(
            os.environ["PARVENEL_PROGRAM"], cwd=workdir,
            env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb"))
        self.app = wait_for("parvenel in the accessibility tree", self._find_application,
                            START_TIMEOUT)
        self.window = wait_for(f"the window {WINDOW_TITLE}", lambda: next(
            (w for w in self.app if w.name == WINDOW_TITLE and showing(w)), None), START_TIMEOUT)

    def _find_application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        return next((a for a in desktop if a is not None
                     and a.get_process_id() == self.process.pid and a.childCount > 0), None)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(WAIT_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(WAIT_TIMEOUT)

    # -- the window's parts, by the names a screen reader announces --

    def show_panel(self, caption):
        """Presses the strip button `caption` and returns the panel it shows."""
        strip = one(self.window, pyatspi.ROLE_FRAME, "导航")
        press(one(strip, pyatspi.ROLE_PUSH_BUTTON, caption))
        return wait_for(f"the panel {caption}", lambda: one(self.window, pyatspi.ROLE_FRAME,
                                                            caption))

    def status_label(self):
        """The status line's label; reading its name again is one call, where finding it walks
        the window, which a window that answers only between the steps of its work makes slow."""
        status = one(self.window, pyatspi.ROLE_STATUS_BAR, "状态栏")
        return one(status, pyatspi.ROLE_LABEL, description="状态")

    def status_line(self):
        return self.status_label().name

    @staticmethod
    def clipboard():
        return run("xclip", "-selection", "clipboard", "-o").decode()

    def set_clipboard(self, text):
        """Puts `text` on the clipboard from outside the program (xclip holds it until replaced)."""
        source = os.path.join(_session.root, "clipboard.txt")
        with open(source, "w") as out:
            out.write(text)
        _session.spawn("xclip", "-selection", "clipboard", "-i", source,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(f"{text!r} on the clipboard", lambda: self.clipboard() == text)

    # -- the program's other windows: boxes and dialogs --

    def dialog(self, what, role=None):
        """The one top-level window besides the main window, once it is shown."""
        def find():
            others = [w for w in self.app if w is not None and w.name != WINDOW_TITLE
                      and showing(w) and (role is None or w.getRole() == role)]
            return others[0] if len(others) == 1 else None
        return wait_for(what, find)

    def wait_closed(self, dialog):
        wait_for(f"{describe(dialog)} to close", lambda: dialog not in list(self.app)
                 or not showing(dialog))

    def accept(self, dialog):
        """Presses the dialog's default button (or its accept button by name) once enabled."""
        def button():
            buttons = descendants(dialog, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
            default = [b for b in buttons if b.getState().contains(pyatspi.STATE_IS_DEFAULT)]
            named = [b for b in buttons if b.name.split("(")[0] in ACCEPT_NAMES]
            chosen = (default or named or [None])[0]
            return chosen if chosen and chosen.getState().contains(
                pyatspi.STATE_SENSITIVE) else None
        press(wait_for(f"an enabled accept button in {describe(dialog)}", button))
        self.wait_closed(dialog)

    def answer_file_dialog(self, path, what="the file dialog"):
        """Types `path` into the shown file dialog or folder picker and accepts it."""
        dialog = self.dialog(what, pyatspi.ROLE_DIALOG)
        name_box = wait_for(f"the focused name box of {describe(dialog)}", lambda: next(
            iter(descendants(dialog, lambda a: a.getRole() == pyatspi.ROLE_TEXT
                             and a.getState().contains(pyatspi.STATE_FOCUSED))), None))
        type_into(name_box, path)
        self.accept(dialog)
        return dialog.name

    def read_message_box(self):
        """Caption and text of the shown message box, which is then closed with its button."""
        box = self.dialog("a message box")
        texts = [label.name for label in descendants(
            box, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name)]
        caption = box.name
        self.accept(box)
        return caption, "\n".join(texts)


class ParvenelTest(unittest.TestCase):
    """A fresh program per test, started in a fresh working folder that the test may fill."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="work-", dir=_session.root)
        self.parvenel = Parvenel(self.work)
        self.addCleanup(self.parvenel.stop)

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    def write(self, name, data):
        path = self.path(name)
        with open(path, "wb") as out:
            out.write(data)
        return path
