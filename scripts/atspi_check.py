"""Drives a running Тривекта through the desktop's accessibility bus (AT-SPI), as a screen reader
or a test tool does, and checks what it reads: the fields by name, typing, the Solve button, every
cell of the table and the answer lines (against trivekta-table for the same system), the keyboard
walk through the table, the message box of a refused system, the error box of a stopped solve,
the back button and the About window.

Started by atspi-check.sh, which gives it a display, a session bus and the accessibility bus.
Arguments: the program's process id and the path of trivekta-table. Exit status 1 on a mismatch.
"""
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

FIELD_NAMES = ["a11", "a12", "a13", "b1", "a21", "a22", "a23", "b2", "a31", "a32", "a33", "b3"]
KEY_DOWN, KEY_RIGHT = 0xFF54, 0xFF53  # X keysyms

failures = []


def check(what, ok, detail=""):
    print(("ok    " if ok else "FAIL  ") + what + (f": {detail}" if detail else ""))
    if not ok:
        failures.append(what)


def pump(seconds):
    """Lets events arrive while waiting."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(condition, what, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        result = condition()
        if result:
            return result
        pump(0.1)
    check(f"waiting for {what}", False, "timed out")
    sys.exit(1)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def descendant(root, role, name=None, prefix=None):
    def matches(a):
        return a.getRole() == role and (name is None or a.name == name) and (prefix is None or a.name.startswith(prefix))
    return pyatspi.findDescendant(root, matches)


def print_table(cells):
    for row in cells:
        print("      " + " | ".join(f"{text:>10}" for text in row))


def main():
    pid, tool = int(sys.argv[1]), sys.argv[2]
    def find_app():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    app = wait_for(find_app, "the program on the bus")
    # Qt sends only the events that someone listens to, and learns of a listener from the registry
    # once it is on the bus itself; so listen from here on, and give the news a moment to arrive.
    name_events = []
    focus_events = []
    pyatspi.Registry.registerEventListener(name_events.append, "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(
        lambda e: focus_events.append(e.source) if e.detail1 else None, "object:state-changed:focused")
    pump(0.5)
    window = app.getChildAtIndex(0)
    check("main window", window.name == "Тривекта. Сверхточное решение систем уравнений.", repr(window.name))

    fields = {name: descendant(window, pyatspi.ROLE_TEXT, name) for name in FIELD_NAMES}
    check("twelve fields found by name", all(fields.values()), ", ".join(n for n, f in fields.items() if f))
    solve = descendant(window, pyatspi.ROLE_PUSH_BUTTON, "Решить систему")
    back = descendant(window, pyatspi.ROLE_PUSH_BUTTON, prefix="<-")
    table_object = descendant(window, pyatspi.ROLE_TABLE, "Расчетная таблица")
    table = table_object.queryTable()
    check("table 13 × 8, 104 children", (table.nRows, table.nColumns, table_object.childCount) == (13, 8, 104))
    check("table hidden at start", not showing(table_object))

    def field_texts():
        return [fields[name].queryText().getText(0, -1) for name in FIELD_NAMES]

    def read_table():
        return [[table.getAccessibleAt(r, c).name for c in range(table.nColumns)] for r in range(table.nRows)]

    def answer_lines():
        labels = pyatspi.findAllDescendants(window, lambda a: a.getRole() == pyatspi.ROLE_LABEL)
        by_prefix = {label.name[:3]: label for label in labels}
        return [(by_prefix[p].name, showing(by_prefix[p])) if p in by_prefix else None for p in ("x1=", "x2=", "x3=")]

    def expected(texts):
        out = subprocess.run([tool, "--separator", ",", "--format", "json", "--", *texts],
                             capture_output=True, text=True, check=True).stdout
        return json.loads(out)

    def solve_and_compare(title):
        texts = field_texts()
        name_events.clear()
        press(solve)
        wait_for(lambda: showing(table_object) and answer_lines()[0] is not None, "the table and the answer")
        pump(0.5)
        cells = read_table()
        reference = expected(texts)
        print(f"      {title}: fields {texts}")
        print_table(cells)
        lines = answer_lines()
        print(f"      answer lines: {lines}")
        check(f"{title}: every cell as trivekta-table has it", cells == reference["cells"])
        check(f"{title}: answer lines", [line for line, _ in lines] == reference["answer"])
        check(f"{title}: answer lines in view", all(shown for _, shown in lines))
        cell_events = [e for e in name_events if e.source.getRole() == pyatspi.ROLE_TABLE_CELL]
        check(f"{title}: cells told the reader of their new texts", len(cell_events) > 0, f"{len(cell_events)} events")
        return cells

    print("== the example system, as the fields hold it at start")
    solve_and_compare("example")
    description = table.getAccessibleAt(4, 2).description
    print(f"      description of cell (2, 4): {description}")
    check("a cell's description explains how the solve got it",
          description.startswith("Строка 4 (блок A, уравнение 1, делённое на a11), столбец x2: "
                                 "a′12 = a12 / a11 = -2,15 / 1,14 = -1,8859649122807 → -1,8860"),
          repr(description))

    print("== a new system: eleven fields set through the bus, b3 typed key by key")
    # No window manager here: give the window the keyboard, as activating it would.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "trivekta", "windowfocus", "--sync"], check=True)
    pump(0.3)
    system = ["2", "1", "-1", "8", "-3", "-1", "2", "-11", "-2", "1", "2"]
    for name, text in zip(FIELD_NAMES, system):
        fields[name].queryEditableText().setTextContents(text)
    b3 = fields["b3"]
    b3.queryEditableText().setTextContents("")
    b3.queryComponent().grabFocus()
    pump(0.3)
    for character in "-a.3":  # the field keeps digits, "," and "-" only
        pyatspi.Registry.generateKeyboardEvent(0, character, pyatspi.KEY_STRING)
        pump(0.1)
    pump(0.3)
    check("typed '-a.3' into b3 reads '-3'", b3.queryText().getText(0, -1) == "-3", repr(b3.queryText().getText(0, -1)))
    cells = solve_and_compare("integer system")

    print("== the keyboard in the table")
    focus_events.clear()
    table_object.queryComponent().grabFocus()
    pump(0.3)
    for key in (KEY_DOWN, KEY_RIGHT):
        pyatspi.Registry.generateKeyboardEvent(key, None, pyatspi.KEY_SYM)
        pump(0.3)
    walked = [(a.getRoleName(), a.name) for a in focus_events]
    print(f"      focus went to {walked}")
    last = focus_events[-1] if focus_events else None
    if last is not None and last.getRole() == pyatspi.ROLE_TABLE_CELL:
        index = last.getIndexInParent()
        place = (table.getRowAtIndex(index), table.getColumnAtIndex(index))
        check("Down, Right: the focus is on cell (2, 2)", place == (2, 2) and last.name == cells[2][2],
              f"row {place[0]}, column {place[1]}, {last.name!r}")
    else:
        check("Down, Right: the focus is on a cell", False, repr(walked))

    def error_box():
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.getRole() == pyatspi.ROLE_ALERT and showing(child):
                return child
        return None

    def box_texts(box):
        return [a.name for a in pyatspi.findAllDescendants(box, lambda a: a.getRole() == pyatspi.ROLE_LABEL)]

    print("== an empty field")
    fields["a32"].queryEditableText().setTextContents("")
    press(solve)
    box = wait_for(error_box, "the message box")
    check("message box says so", "Не все поля заполнены!!!" in box_texts(box), repr(box_texts(box)))
    press(descendant(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    wait_for(lambda: error_box() is None, "the message box to close")
    fields["a32"].queryEditableText().setTextContents("1")

    print("== a zero first pivot")
    fields["a11"].queryEditableText().setTextContents("0,0")
    press(solve)
    box = wait_for(error_box, "the error box")
    texts = box_texts(box)
    check("error box says so", "Floating point division by zero." in texts, repr(texts))
    reached = [table.getAccessibleAt(r, c).name for r, c in ((4, 1), (4, 2), (1, 1), (1, 5))]
    print(f"      while it is open: (1,4) (2,4) (1,1) (5,1) read {reached}")
    check("the table as far as the solve got", reached == ["1,0000", cells[4][2], "0", "8,0000"])
    press(descendant(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    wait_for(lambda: error_box() is None, "the error box to close")
    lines = answer_lines()
    check("answer lines as before the stop", [line for line, _ in lines] == ["x1= 2,0000", "x2= 3,0000", "x3= -1,0000"],
          repr(lines))

    print("== back to the entry state")
    press(back)
    wait_for(lambda: not showing(table_object), "the table to hide")
    check("answer lines hidden", not any(shown for _, shown in answer_lines()))

    print("== the About window from the logo")
    press(descendant(window, pyatspi.ROLE_IMAGE, "О программе"))

    def about():
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.name == "О программе" and showing(child):
                return child
        return None

    dialog = wait_for(about, "the About window")
    texts = [a.name for a in pyatspi.findAllDescendants(
        dialog, lambda a: a.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_PUSH_BUTTON))]
    print(f"      it reads {texts}")
    check("About window texts", texts[:3] == ['"Тривекта" ', "Программа решает систему из трех", "уравнений  с не нулевыми"])
    press(descendant(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    wait_for(lambda: about() is None, "the About window to close")
    check("About window closed by its OK", True)

    print(f"{len(failures)} failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
