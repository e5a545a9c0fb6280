"""Sends a storm of random input to a running Тривекта and checks that it survives.

Started by gui-storm.sh, which gives it a private X display and the program. Events, drawn from
a seeded generator: keys (with and without Shift and Ctrl), clicks of both buttons anywhere in the
top window and on its controls, pastes of long and invalid texts (Shift+Insert, as the fields
take pastes), typed runs of text, Solve clicks and About window cycles. Every hundred events the
main window must answer a _NET_WM_PING. At the end the example system goes back into the fields
and is solved; its answer lines must look exactly as they did after a solve at start-up.

Arguments: the program's process id, the number of events, the seed. Exit status 1 on a failure.
"""
import os
import random
import sys
import time

from Xlib import X, XK, Xatom, display, error
from Xlib.ext import xtest
from Xlib.protocol import event as xevent

XK.load_keysym_group("xkb")  # ISO_Left_Tab

EXAMPLE = ["1,14", "-2,15", "-5,11", "-4,16", "-0,71", "0,81", "-0,02", "-0,17", "0,42", "-1,13", "7,05", "6,15"]
# Client-area positions of the main window's controls.
FIELDS = [(128, 128, 49), (216, 128, 41), (296, 128, 49), (384, 128, 49),
          (128, 184, 49), (216, 184, 41), (296, 184, 49), (384, 184, 49),
          (128, 248, 49), (216, 248, 41), (296, 248, 49), (384, 248, 49)]
SOLVE = (256, 332)
BACK = (92, 372)
LOGO = (516, 444)
LINK = (470, 14)
ANSWER_AREA = (16, 390, 240, 80)  # "ОТВЕТ:" and the three answer lines
KEYS = (list("0123456789,.-+eE ") + ["a", "z", "x", "v", "BackSpace", "Delete", "Tab", "ISO_Left_Tab",
        "Return", "Escape", "Left", "Right", "Up", "Down", "Home", "End", "Insert", "Page_Up", "Menu", "F1"])
PASTES = [
    "1,14", "-0,5", "0", "", "   ", "1.14", "1E400", "1E-400", "--2,5", ",", "-", "abc", "NAN", "INF",
    "1,5E+2", "\t1", "1\n2", "\u202e12\u202c", "\u00a0", "٫", "Ж", "😀", "\x1b[2J",
    "9" * 40000, "1," + "7" * 33000, "-" * 5000, "1E" + "9" * 3000, "\u0301" * 2000,
]
PASTE_CHARS = "0123456789,-.E e+"


class Storm:
    def __init__(self, pid, seed):
        self.pid = pid
        self.random = random.Random(seed)
        self.d = display.Display()
        self.d.set_error_handler(lambda *args: None)  # requests on a window that closed meanwhile
        self.root = self.d.screen().root
        # The program answers a ping by sending it to the root window for StructureNotify.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        atom = lambda name: self.d.intern_atom(name)
        self.NET_WM_PID, self.NET_WM_NAME, self.UTF8 = atom("_NET_WM_PID"), atom("_NET_WM_NAME"), atom("UTF8_STRING")
        self.WM_PROTOCOLS, self.PING = atom("WM_PROTOCOLS"), atom("_NET_WM_PING")
        self.WM_DELETE = atom("WM_DELETE_WINDOW")
        self.CLIPBOARD, self.TARGETS = atom("CLIPBOARD"), atom("TARGETS")
        self.TEXT_PLAIN = atom("text/plain;charset=utf-8")
        self.owner = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.clipboard = b""
        self.pings = set()
        self.ping_serial = 0
        self.counts = {}
        self.seconds = {}

    # --- the program's windows -------------------------------------------------------------
    def windows(self):
        """The program's mapped top-level windows, bottom to top (no window manager: the stacking
        order of the root's children)."""
        found = []
        for w in self.root.query_tree().children:
            try:
                a = w.get_attributes()
                if a.map_state != X.IsViewable or a.override_redirect:
                    continue
                p = w.get_full_property(self.NET_WM_PID, Xatom.CARDINAL)
                if p is not None and p.value[0] == self.pid:
                    found.append(w)
            except Exception:  # gone meanwhile
                continue
        return found

    def name(self, w):
        p = w.get_full_property(self.NET_WM_NAME, self.UTF8)
        return p.value.decode("utf-8", "replace") if p is not None else ""

    def main_window(self):
        for w in self.windows():
            if self.name(w).startswith("Тривекта"):
                return w
        return None

    def top(self):
        ws = self.windows()
        return ws[-1] if ws else None

    def origin(self, w):
        g = w.get_geometry()
        return g.x, g.y, g.width, g.height

    # --- input -----------------------------------------------------------------------------
    def focus(self, w):
        try:
            w.set_input_focus(X.RevertToParent, X.CurrentTime)
        except Exception:
            pass

    def keycode(self, name):
        keysym = XK.string_to_keysym(name)
        if keysym == 0 and len(name) == 1:
            keysym = ord(name)  # Latin-1 keysyms are the characters' codes
        return self.d.keysym_to_keycode(keysym)

    def key(self, name, modifiers=()):
        codes = [self.keycode(m) for m in modifiers]
        code = self.keycode(name)
        if code == 0:
            return
        for c in codes:
            xtest.fake_input(self.d, X.KeyPress, c)
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        for c in reversed(codes):
            xtest.fake_input(self.d, X.KeyRelease, c)
        self.d.sync()

    def click(self, w, x, y, button=1):
        ox, oy, _, _ = self.origin(w)
        xtest.fake_input(self.d, X.MotionNotify, x=ox + x, y=oy + y)
        xtest.fake_input(self.d, X.ButtonPress, button)
        xtest.fake_input(self.d, X.ButtonRelease, button)
        self.d.sync()

    def keysym_name(self, ch):
        return {",": "comma", ".": "period", "-": "minus", "+": "plus", " ": "space"}.get(ch, ch)

    def type_text(self, text):
        for ch in text:
            shifted = ch in "E+"
            self.key(self.keysym_name(ch if ch != "E" else "e"), ("Shift_L",) if shifted else ())

    def set_clipboard(self, text):
        self.clipboard = text.encode("utf-8")
        self.owner.set_selection_owner(self.CLIPBOARD, X.CurrentTime)
        self.d.sync()

    # --- serving the display ----------------------------------------------------------------
    def pump(self, seconds=0.0):
        """Answers clipboard requests and collects ping replies for `seconds` (at least once)."""
        end = time.time() + seconds
        while True:
            while self.d.pending_events():
                e = self.d.next_event()
                if e.type == X.SelectionRequest:
                    self.serve_selection(e)
                elif e.type == X.ClientMessage and e.client_type == self.WM_PROTOCOLS:
                    data = e.data[1]
                    if data[0] == self.PING:
                        self.pings.discard(data[1])
            if time.time() >= end:
                return
            time.sleep(0.005)

    def serve_selection(self, e):
        prop = e.property if e.property != X.NONE else e.target
        if e.target == self.TARGETS:
            e.requestor.change_property(prop, Xatom.ATOM, 32, [self.TARGETS, self.UTF8, self.TEXT_PLAIN, Xatom.STRING])
        elif e.target in (self.UTF8, self.TEXT_PLAIN, Xatom.STRING):
            e.requestor.change_property(prop, e.target, 8, self.clipboard)
        else:
            prop = X.NONE
        reply = xevent.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                       target=e.target, property=prop)
        e.requestor.send_event(reply)
        self.d.flush()

    def answers(self, timeout=60):
        """True when the main window answers a ping within `timeout` seconds."""
        main = self.main_window()
        if main is None:
            return False
        self.ping_serial += 1
        stamp = self.ping_serial
        self.pings.add(stamp)
        message = xevent.ClientMessage(window=main, client_type=self.WM_PROTOCOLS,
                                       data=(32, [self.PING, stamp, main.id, 0, 0]))
        main.send_event(message, event_mask=X.NoEventMask)
        self.d.flush()
        end = time.time() + timeout
        while time.time() < end:
            self.pump(0.02)
            if stamp not in self.pings:
                return True
        return False

    def alive(self):
        try:
            os.kill(self.pid, 0)
            return True
        except OSError:
            return False

    # --- the events ------------------------------------------------------------------------
    def one_event(self):
        r = self.random
        w = self.top()
        if w is None:
            return
        kind = r.choices(["key", "click", "paste", "type", "solve", "about"], [40, 30, 10, 10, 5, 5])[0]
        self.counts[kind] = self.counts.get(kind, 0) + 1
        started = time.time()
        try:
            self.event_of_kind(kind, w)
        finally:
            self.seconds[kind] = self.seconds.get(kind, 0.0) + time.time() - started

    def event_of_kind(self, kind, w):
        r = self.random
        main = self.main_window()
        _, _, width, height = self.origin(w)
        if kind == "key":
            self.focus(w)
            modifiers = r.choices([(), ("Shift_L",), ("Control_L",)], [70, 20, 10])[0]
            self.key(r.choice(KEYS), modifiers)
        elif kind == "click":
            if w == main and r.random() < 0.5:
                x, y, fw = r.choice(FIELDS + [(SOLVE[0] - 20, SOLVE[1], 40), (BACK[0] - 20, BACK[1], 40),
                                              (LOGO[0] - 10, LOGO[1], 20), (LINK[0] - 20, LINK[1], 40)])
                x, y = x + r.randrange(max(fw, 1)), y + r.randrange(-4, 12)
            else:
                x, y = r.randrange(width), r.randrange(height)
            self.click(w, x, y, r.choices([1, 3, 2], [85, 12, 3])[0])
        elif kind == "paste":
            self.set_clipboard(r.choice(PASTES))
            if w == main:
                x, y, fw = r.choice(FIELDS)
                self.click(w, x + fw // 2, y + 8)
                if r.random() < 0.5:
                    self.key("Home")
                    self.key("End", ("Shift_L",))
            self.focus(w)
            self.key("Insert", ("Shift_L",))
            self.pump(0.05)  # the program asks for the text at once
        elif kind == "type":
            self.focus(w)
            self.type_text("".join(r.choice(PASTE_CHARS) for _ in range(r.randrange(1, 12))))
        elif kind == "solve" and w == main:
            self.click(w, *SOLVE)
        elif kind == "about" and w == main:
            self.about_cycle(main)
        self.pump()

    def about_cycle(self, main):
        self.answers()  # input sent before has been handled: no box is still to come
        if self.top() != main:
            return
        before = len(self.windows())
        self.click(main, *LOGO)
        end = time.time() + 10
        while time.time() < end and len(self.windows()) <= before:
            self.pump(0.05)
        about = self.top()
        if about is None or about == main:
            return
        how = self.random.choice(["ok", "Return", "space", "Escape"])
        if how == "Escape":
            # Escape leaves the About window open; only its OK button closes it.
            self.focus(about)
            self.key("Escape")
            self.pump(0.3)
            how = "ok"
        if how == "ok":
            self.click(about, 96 + 37, 176 + 12)
        else:
            self.focus(about)
            self.key(how)
        end = time.time() + 10
        while time.time() < end and len(self.windows()) > before:
            self.pump(0.05)

    # --- the end ---------------------------------------------------------------------------
    def close_boxes(self):
        """Closes whatever lies above the main window: message boxes, the About window, menus
        (a context menu is no top-level window of ours, but Escape closes it too)."""
        main = self.main_window()
        for _ in range(50):
            self.answers()  # input sent before has been handled: no box is still to come
            w = self.top()
            if w is None:
                return False
            # Escape closes menus and message boxes, Enter the About window's focused OK button.
            for key in ("Escape", "Return"):
                self.focus(w)
                self.key(key)
                self.answers()
                if self.top() == main:
                    return True
        return False

    def solve_example(self):
        main = self.main_window()
        self.click(main, *BACK)  # leaves the results state; nothing there in the entry state
        self.pump(0.5)
        # Typed over the selected old text: keys arrive in order, a paste would race with the
        # next field's clipboard.
        for (x, y, fw), text in zip(FIELDS, EXAMPLE):
            self.click(main, x + fw // 2, y + 8)
            self.key("Home")
            self.key("End", ("Shift_L",))
            self.type_text(text)
            self.answers()
        self.click(main, *SOLVE)
        xtest.fake_input(self.d, X.MotionNotify, x=0, y=0)  # no hover, no tooltip
        self.pump(3)

    def answer_pixels(self):
        """The answer area once it has stopped changing (the program may still be painting)."""
        main = self.main_window()
        x, y, w, h = ANSWER_AREA
        previous = None
        for _ in range(50):
            self.answers()
            pixels = main.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
            if pixels == previous:
                return pixels
            previous = pixels
            self.pump(0.2)
        return previous

    def save(self, pixels, path):
        """Writes the answer area (32-bit BGRX pixels) as a PPM picture."""
        _, _, w, h = ANSWER_AREA
        rgb = bytearray()
        for i in range(0, len(pixels), 4):
            rgb += bytes((pixels[i + 2], pixels[i + 1], pixels[i]))
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (w, h) + bytes(rgb))

    def close(self):
        main = self.main_window()
        if main is None:
            return
        message = xevent.ClientMessage(window=main, client_type=self.WM_PROTOCOLS,
                                       data=(32, [self.WM_DELETE, X.CurrentTime, 0, 0, 0]))
        main.send_event(message, event_mask=X.NoEventMask)
        self.d.flush()


def main():
    pid, events, seed = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    storm = Storm(pid, seed)
    end = time.time() + 120
    while storm.main_window() is None:
        if time.time() > end or not storm.alive():
            print("the main window did not appear")
            return 1
        storm.pump(0.2)
    storm.pump(1)

    # The answer of a fresh solve, to compare with at the end.
    storm.solve_example()
    expected = storm.answer_pixels()

    started = time.time()
    slowest = 0.0
    for i in range(1, events + 1):
        try:
            storm.one_event()
        except error.XError:
            storm.counts["window gone"] = storm.counts.get("window gone", 0) + 1  # closed meanwhile
        if i % 100 == 0:
            t = time.time()
            if not storm.alive() or not storm.answers():
                print(f"after {i} events the window does not answer")
                return 1
            slowest = max(slowest, time.time() - t)
        if i % 1000 == 0:
            print(f"{i} events, {time.time() - started:.0f} s", flush=True)
    print("events:", ", ".join(f"{k} {v} ({storm.seconds.get(k, 0):.0f} s)" for k, v in sorted(storm.counts.items())))
    print(f"storm: {events} events in {time.time() - started:.0f} s; slowest answer to a ping {slowest:.2f} s")

    if not storm.close_boxes():
        print("a box stays open above the main window")
        return 1
    storm.solve_example()
    found = storm.answer_pixels()
    if found != expected:
        storm.save(expected, "build-asan-gui/gui-storm-expected.ppm")
        storm.save(found, "build-asan-gui/gui-storm-found.ppm")
        print("the example system's answer differs after the storm (build-asan-gui/gui-storm-expected.ppm and -found.ppm)")
        return 1
    print("the example system solves to its answer after the storm")
    storm.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
