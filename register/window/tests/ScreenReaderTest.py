"""Ledgerow as a screen reader sees it, through the real AT-SPI bus.

Run by screen_reader_test.sh inside a private X display and D-Bus session. Starts the
program, reads the boxes' names, creates the register and loads the sample
bank file through AT-SPI actions, reads the grid's headers and a data row,
and closes the program. Exits non-zero with a message on the first fault.
"""
import os
import struct
import subprocess
import sys
import time

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
HEADERS = ["№", "Название", "Адрес", "Статус", "Проценты", "Капитал"]
LABELLED_BOXES = ["Название", "Адрес", "Статус", "Проценты", "Капитал"]
NAMED_BOXES = ["Размер массива", "Имя файла банков"]


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def wait_for(what, probe, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        if PROGRAM is not None and PROGRAM.poll() is not None:
            # Most likely the display went away under us (another Xvfb
            # raced for its number): worth another try.
            print("Ledgerow ended early with %r" % PROGRAM.returncode, flush=True)
            sys.exit(75)
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def start_bus():
    launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"])
    end = time.monotonic() + 10
    while time.monotonic() < end:
        # Asking the name's owner starts nothing, unlike a call to the bus.
        probe = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
            capture_output=True, text=True)
        if "boolean true" in probe.stdout:
            break
        time.sleep(0.1)
    else:
        fail("the accessibility bus did not start")
    subprocess.run(
        ["dbus-send", "--session", "--type=method_call", "--dest=org.a11y.Bus",
         "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
         "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"],
        check=True)
    return launcher


def read_sample(path):
    """The sample bank file's records, as the register shows them."""
    data = open(path, "rb").read()
    records = []
    for at in range(0, len(data) - len(data) % 68, 68):
        rec = data[at:at + 68]

        def text(offset, size):
            length = min(rec[offset], size)
            return rec[offset + 1:offset + 1 + length].decode("cp1251")

        name, address, status = text(0, 20), text(21, 20), text(42, 16)
        percent, capital = struct.unpack_from("<ii", rec, 60)
        if name and address and status:
            name, address, status = (t[:1].upper() + t[1:] for t in (name, address, status))
        records.append([name, address, status, str(percent), str(capital)])
    return records


def walk(node, found):
    # A node can go while the tree is walked (a box closing): it is left out,
    # and the caller's wait asks again.
    try:
        if node.getRole() == pyatspi.ROLE_TABLE:
            found.append(node)
            return  # its cells are made on demand
        count = node.childCount
    except GLib.GError:
        return
    found.append(node)
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except GLib.GError:
            continue
        if child is not None:
            walk(child, found)


def nodes(root):
    found = []
    walk(root, found)
    return found


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for i, name in enumerate(names):
        if name.lower() == "press":
            action.doAction(i)
            return
    fail("%r has no press action, only %s" % (node.name, names))


def find(root, role, name):
    for node in nodes(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def check_box_text(box, value):
    """The box's whole value is one attribute run, and every unit of text
    at its end is answered (Qt's own line edit hangs there)."""
    text = box.queryText()
    n = text.characterCount
    for offset in range(n + 1):
        attributes, start, end = text.getAttributeRun(offset, False)
        if (start, end) != (0, n):
            fail("box %r: attribute run at %d is %d-%d" % (box.name, offset, start, end))
    for boundary in (pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_SENTENCE_START):
        if text.getTextAtOffset(n, boundary)[0] != "":
            fail("box %r: a unit of text past its end" % box.name)
    if text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)[0] != value:
        fail("box %r: its line is not %r" % (box.name, value))


def dismiss_message(app, expected):
    """Presses OK in the message box that shows `expected`."""

    def box():
        for i in range(app.childCount):
            # A window can go while it is asked (the box closing).
            try:
                window = app.getChildAtIndex(i)
                if window is None or window.getRole() not in (pyatspi.ROLE_DIALOG,
                                                              pyatspi.ROLE_ALERT):
                    continue
                texts = [n.name for n in nodes(window) if n.getRole() == pyatspi.ROLE_LABEL]
            except GLib.GError:
                continue
            if expected in texts:
                return window
        return None

    window = wait_for("the message %r" % expected, box)
    ok = find(window, pyatspi.ROLE_PUSH_BUTTON, "OK")
    if ok is None:
        fail("the message box has no OK button")
    press(ok)
    wait_for("the message box to close", lambda: box() is None)


def main():
    ledgerow, examples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    global WORK_LAYOUT
    # "work": the program starts in its work layout (the caller's settings).
    WORK_LAYOUT = len(sys.argv) > 3 and sys.argv[3] == "work"
    launcher = start_bus()
    global pyatspi, GLib
    import pyatspi  # connects to the accessibility bus, so only now
    from gi.repository import GLib

    env = dict(os.environ)
    env.update({
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        # The GTK theme's bridge would replace Qt's own.
        "QT_QPA_PLATFORMTHEME": "",
    })
    for name in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID"):
        env.pop(name, None)
    global PROGRAM
    program = PROGRAM = subprocess.Popen([ledgerow], cwd=examples, env=env)
    try:
        run(program, examples)
    finally:
        if program.poll() is None:
            program.kill()
        launcher.terminate()


def run(program, examples):
    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Ledgerow":
                return app
        return None

    app = wait_for("Ledgerow on the accessibility bus", application)
    # A plain top-level widget: Qt shows it as a filler, not a frame.
    def window():
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.name == "Класс-массив: Банки города":
                return child
        return None

    frame = wait_for("the window", window)

    # Every box by what it holds; the five in "Добавить банк" by their labels.
    boxes = [n for n in nodes(frame) if n.getRole() == pyatspi.ROLE_TEXT]
    names = sorted(b.name for b in boxes)
    if names != sorted(LABELLED_BOXES + NAMED_BOXES):
        fail("the boxes are called %s" % names)
    for box in boxes:
        if box.name not in LABELLED_BOXES:
            continue
        labels = [t.name for r in box.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for t in (r.getTarget(i) for i in range(r.getNTargets()))]
        # Qt adds the group box as a second label.
        if box.name not in labels:
            fail("box %r is labelled by %s" % (box.name, labels))
    print("boxes:", ", ".join(names), flush=True)

    table = find(frame, pyatspi.ROLE_TABLE, "Массив банков города")
    if table is None:
        fail("no table named \"Массив банков города\"; tables: %s"
             % [n.name for n in nodes(frame) if n.getRole() == pyatspi.ROLE_TABLE])
    # Said when the grid takes the focus: the current cell and the way out.
    if not table.description.endswith("Выход из таблицы: Ctrl+Tab"):
        fail("the table's description is %r" % table.description)
    print("table description:", table.description, flush=True)

    # "Создать" with size 3, through the size box's text and the button's action.
    size = find(frame, pyatspi.ROLE_TEXT, "Размер массива")
    size.queryEditableText().setTextContents("3")
    wait_for("the size box to show 3", lambda: size.queryText().getText(0, -1) == "3")
    check_box_text(size, "3")
    press(find(frame, pyatspi.ROLE_PUSH_BUTTON, "Создать"))
    dismiss_message(app, "Был создан массив \"Банки города\"")
    grid = table.queryTable()
    # The table counts its data rows; the header row heads the columns.
    wait_for("three empty rows", lambda: grid.nRows == 3)

    # A cell a reader holds from before the load stays valid and reads the
    # new text.
    held = grid.getAccessibleAt(0, 1)
    if held.name != "":
        fail("row 1 of the new register is not empty: %r" % held.name)
    press(find(frame, pyatspi.ROLE_PUSH_BUTTON, "Загрузить"))
    records = read_sample(os.path.join(examples, "Banks.txt"))
    wait_for("the loaded rows", lambda: grid.nRows == len(records))
    if held.name != records[0][0]:
        fail("the cell held from before the load reads %r" % held.name)

    headers = []
    for col in range(grid.nColumns):
        header = grid.getColumnHeader(col)
        headers.append(header.name if header is not None else None)
    if headers != HEADERS:
        fail("column headers %s" % headers)
    # Every row is headed by its number.
    numbers = []
    for r in range(grid.nRows):
        header = grid.getRowHeader(r)
        numbers.append(header.name if header is not None else None)
    if numbers != [str(r + 1) for r in range(len(records))]:
        fail("row headers %s" % numbers)
    row = []
    for col in range(grid.nColumns):
        cell = grid.getAccessibleAt(0, col)
        text = cell.queryText().getText(0, -1)
        if text != cell.name:
            fail("cell (1, %d) is named %r but its text is %r" % (col, cell.name, text))
        row.append(text)
    expected = ["1"] + records[0]
    if row != expected:
        fail("row 1 reads %s, expected %s" % (row, expected))
    print("headers:", headers, flush=True)
    print("row 1:", row, flush=True)

    if WORK_LAYOUT:
        # The menu bar names its menus; the status bar's label says the count
        # of banks.
        bars = [n for n in nodes(frame) if n.getRole() == pyatspi.ROLE_MENU_BAR]
        menus = [bars[0].getChildAtIndex(i).name for i in range(bars[0].childCount)] if bars else []
        if menus != ["Файл", "Правка", "Вид", "Справка"]:
            fail("the menu bar holds %s" % menus)
        def status_texts():
            bar = [n for n in nodes(frame) if n.getRole() == pyatspi.ROLE_STATUS_BAR]
            return [n.name for n in nodes(bar[0]) if n.getRole() == pyatspi.ROLE_LABEL] if bar else []
        wait_for("the status bar's count", lambda: "Банков: %d" % len(records) in status_texts())
        print("menu bar:", menus, flush=True)
        print("status bar:", status_texts(), flush=True)

    global PROGRAM
    PROGRAM = None  # from here on it is meant to end
    press(find(frame, pyatspi.ROLE_PUSH_BUTTON, "Закрыть приложение"))
    end = time.monotonic() + 10
    while program.poll() is None and time.monotonic() < end:
        time.sleep(0.1)
    if program.returncode != 0:
        fail("Ledgerow ended with %r" % program.returncode)
    print("PASS", flush=True)


pyatspi = None
GLib = None
PROGRAM = None
WORK_LAYOUT = False

if __name__ == "__main__":
    main()
