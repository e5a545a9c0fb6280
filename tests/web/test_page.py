#!/usr/bin/env python3
"""The web page in a real headless Chromium, against the native trivekta-table.

Run by scripts/test-web-page.sh, which builds the tool and the site and names them in
TRIVEKTA_TABLE and TRIVEKTA_SITE. When build-web/site has no solver module (trivekta.wasm), the
page's solver is answered by the native tool through the test server (web_serve.py
--native-tool); the tests that need the module itself (offline solving, speed) then skip, saying so.
"""
import hashlib
import json
import os
import pathlib
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from contextlib import contextmanager

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = os.environ.get('TRIVEKTA_TABLE', str(ROOT / 'build/cli/trivekta-table'))
SITE = pathlib.Path(os.environ.get('TRIVEKTA_SITE', str(ROOT / 'build-web/site')))
SHOTS = ROOT / 'build-web' / 'shots'
AXE = ROOT / 'tests/web/node_modules/axe-core/axe.min.js'
HAS_MODULE = (SITE / 'trivekta.wasm').exists()
# The page's module as built, in its two parts with its loader, from which the site is made.
PAGE_MODULE = SITE.parent / 'page'

EXAMPLE = ['1,14', '-2,15', '-5,11', '-4,16', '-0,71', '0,81', '-0,02', '-0,17', '0,42', '-1,13', '7,05', '6,15']
NAMES = ['a11', 'a12', 'a13', 'b1', 'a21', 'a22', 'a23', 'b2', 'a31', 'a32', 'a33', 'b3']


def tool(args, stdin=''):
    return subprocess.run([TOOL, *args], input=stdin.encode(), capture_output=True, check=False)


def paste_into(driver, selector, text):
    """A paste of `text` into the element, as the browser sends one."""
    driver.execute_script("""const dt = new DataTransfer(); dt.setData('text/plain', arguments[1]);
        document.querySelector(arguments[0]).dispatchEvent(new ClipboardEvent('paste', {clipboardData: dt, bubbles: true, cancelable: true}));""",
                          selector, text)


def check_verdicts(driver):
    """The check screen's verdicts: {"c,r": verdict}."""
    return driver.execute_script("""const out = {};
        document.querySelectorAll('#check-body td[data-verdict]').forEach((td) => { out[td.dataset.cell] = td.dataset.verdict; });
        return out;""")


def verdict_marks(check_json):
    """The verdicts of `check --format json` as the check screen marks them: {"c,r": verdict}."""
    return {f'{v["cell"][0]},{v["cell"][1]}': v['verdict'] for v in check_json['verdicts']}


def tool_json(fields, sep=','):
    run = tool(['--format', 'json', '--explain', '--exact', '--separator', sep, '--', *fields])
    return json.loads(run.stdout.decode().splitlines()[0]), run.stderr.decode()


def shape_system(n):
    """A system of n equations that the scheme solves to the end: 2 on the diagonal, 1 elsewhere."""
    return ['2' if k % (n + 1) == k // (n + 1) else '1' for k in range(n * (n + 1))]


def grid_of(cells):
    """The check screen's entries that the table `cells` (rows of texts, row 0 the headings) fills:
    every place past the headings that a solve writes, "c,r" -> text."""
    return {f'{c},{r}': text for r, row in enumerate(cells) for c, text in enumerate(row)
            if r > 0 and c > 0 and text != ''}


def overlaps(a, b):
    return a['left'] < b['right'] and b['left'] < a['right'] and a['top'] < b['bottom'] and b['top'] < a['bottom']


def interruptible():
    """A server is stopped by SIGINT, which a shell ignores for a job it starts in the background
    (the halves of these tests side by side): the server gets it back."""
    signal.signal(signal.SIGINT, signal.SIG_DFL)


class Server:
    def __init__(self):
        self.proc = None
        self.url = None

    def start(self, port=0, extra=()):
        args = [sys.executable, str(ROOT / 'scripts/web_serve.py'), '--port', str(port), *extra]
        if not HAS_MODULE:
            args += ['--native-tool', TOOL]
        self.proc = subprocess.Popen([*args, str(SITE)], stdout=subprocess.PIPE, text=True,
                                     preexec_fn=interruptible)
        self.url = self.proc.stdout.readline().strip()
        return self.url

    def stop(self):
        if self.proc:
            self.proc.send_signal(signal.SIGINT)
            self.proc.wait(timeout=10)
            self.proc.stdout.close()
            self.proc = None


def make_driver(width=1280, height=800, scale=1, wait_for_load=True):
    options = webdriver.ChromeOptions()
    if not wait_for_load:
        options.page_load_strategy = 'none'  # get() returns at once: the test watches the load itself
    for arg in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                f'--window-size={width},{height}', '--lang=ru-RU', '--hide-scrollbars'):
        options.add_argument(arg)
    options.add_experimental_option('prefs', {'intl.accept_languages': 'ru-RU,ru'})
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                           {'width': width, 'height': height, 'deviceScaleFactor': scale, 'mobile': False})
    return driver


class PageTest(unittest.TestCase):
    server = Server()
    driver = None

    @classmethod
    def setUpClass(cls):
        cls.url = cls.server.start()
        cls.driver = make_driver()
        if not HAS_MODULE:
            print('\nNOTE: build-web/site has no trivekta.wasm: the page runs on the native tool through '
                  'the test server', file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()

    # ---- helpers -----------------------------------------------------------------------------

    def open(self, hash_='', clear=True):
        d = self.driver
        d.get('about:blank')  # a change of the hash alone would not load the page again
        if clear:
            # The page's stored choices go before it loads, rather than by a second load.
            d.execute_cdp_cmd('Storage.clearDataForOrigin', {'origin': self.url.rstrip('/'), 'storageTypes': 'local_storage'})
        d.get(self.url + 'index.html' + hash_)
        WebDriverWait(d, 20).until(lambda d: d.execute_script('return document.documentElement.dataset.ready'))
        self.assertNotEqual(d.execute_script('return document.documentElement.dataset.ready'), 'failed')

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def set_fields(self, texts):
        self.js("""const texts = arguments[0];
                   document.querySelectorAll('#equation-rows input').forEach((e, k) => { e.value = texts[k]; });""", texts)

    def solve_by_dom(self):
        before = self.js('return document.documentElement.dataset.solved || "0"')
        self.js("document.getElementById('solve').click()")
        return before

    def wait_solved(self, before):
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script('return document.documentElement.dataset.solved || "0"') != before
            or d.execute_script("return !document.getElementById('message-backdrop').hidden"))

    def cells(self):
        return self.js("""const rows = [];
            for (const tr of document.querySelectorAll('#calc-body tr'))
              rows.push([...tr.cells].map((c) => c.querySelector('.t').textContent));
            return rows;""")

    def answers(self):
        return self.js("return [...document.querySelectorAll('[data-answer]')].map((e) => [e.dataset.answer, e.textContent])")

    def dialog(self):
        """The open message or error box: (text, is_error), or None."""
        if self.js("return document.getElementById('message-backdrop').hidden"):
            return None
        return (self.js("return document.getElementById('message-text').textContent"),
                not self.js("return document.getElementById('message-icon').hidden"))

    def close_dialog(self, key=Keys.ENTER):
        self.driver.switch_to.active_element.send_keys(key)
        WebDriverWait(self.driver, 5).until(lambda d: self.dialog() is None)

    def wait_hints(self):
        # A page just opened has neither mark: that is no solve yet, not its hints written.
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script(
            'const marks = document.documentElement.dataset; return marks.solved !== undefined && marks.hints === marks.solved'))

    def hint_shown(self):
        return self.js("const h = document.getElementById('cell-hint'); return h.hidden ? null : h.textContent")

    def axe(self, context):
        self.js(AXE.read_text(encoding='utf-8'))
        result = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document).then((r) => done(r.violations.map((v) => ({id: v.id, help: v.help, nodes: v.nodes.map((n) => n.target.join(' '))}))))"
            ".catch((e) => done([{id: 'axe-error', help: String(e), nodes: []}]));")
        self.assertEqual(result, [], f'axe-core on {context}')

    # ---- solve ---------------------------------------------------------------------------------

    def test_example_typed_key_by_key_matches_tool(self):
        self.open()
        d = self.driver
        for name, text in zip(NAMES, EXAMPLE):
            field = d.find_element(By.NAME, name)
            field.click()
            field.send_keys(Keys.CONTROL, 'a')  # select all: typing replaces
            field.send_keys(Keys.DELETE)
            for ch in text:
                field.send_keys(ch)
            self.assertEqual(field.get_attribute('value'), text)
        # Found as a script finds it by role and name ("Решить" as in getByRole): the accessible
        # name is the visible caption, which begins with it.
        button = next(b for b in d.find_elements(By.TAG_NAME, 'button') if b.accessible_name.startswith('Решить'))
        self.assertEqual(button.accessible_name, 'Решить систему')
        button.click()
        expected, _ = tool_json(EXAMPLE)
        self.assertEqual(self.cells(), expected['cells'])
        self.assertEqual(self.answers(), [[str(i + 1), line] for i, line in enumerate(expected['answer'])])
        self.assertEqual(self.js("return document.getElementById('table-caption').hidden"), False)
        # The answer is announced.
        WebDriverWait(d, 5).until(lambda d: 'x1= 0,2266' in d.find_element(By.ID, 'live').text
                                  or 'x1= 0,2266' in d.execute_script("return document.getElementById('live').textContent"))
        # Back to the fields: they kept their texts; the table is out of view.
        d.find_element(By.ID, 'back').click()
        self.assertTrue(self.js("return document.getElementById('results').hidden"))
        self.assertEqual(self.js("return [...document.querySelectorAll('#equation-rows input')].map((e) => e.value)"), EXAMPLE)

    def test_separator_follows_the_language_and_can_be_switched(self):
        self.open()
        d = self.driver
        self.assertEqual(self.js("return document.getElementById('separator').value"), ',')  # ru-RU
        self.js("const s = document.getElementById('separator'); s.value = '.'; s.dispatchEvent(new Event('change'))")
        fields = [t.replace(',', '.') for t in EXAMPLE]
        self.assertEqual(self.js("return [...document.querySelectorAll('#equation-rows input')].map((e) => e.value)"), fields)
        d.find_element(By.ID, 'solve').click()
        want, _ = tool_json(fields, '.')
        self.assertEqual(self.cells(), want['cells'])
        # The choice stays over a reload; a comma is then refused by the parse, as in the window.
        self.open(clear=False)
        self.assertEqual(self.js("return document.getElementById('separator').value"), '.')
        self.set_fields(EXAMPLE)
        d.find_element(By.ID, 'solve').click()
        self.assertEqual(self.dialog(), ("'1,14' is not a valid floating point value.", True))
        self.close_dialog()

    def test_size_switch_offers_the_sizes_the_tool_takes(self):
        self.open()
        taken = [n for n in range(2, 10)
                 if tool(['--format', 'json', '--separator', ',', '--', *[str(i + 1) for i in range(n * (n + 1))]]).returncode != 2]
        self.assertIn(3, taken)
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script('return document.documentElement.dataset.sizes'))
        self.assertEqual(self.js('return document.documentElement.dataset.sizes'), ' '.join(map(str, taken)))
        for n in taken:
            self.js("const s = document.getElementById('size'); s.value = arguments[0]; s.dispatchEvent(new Event('change'))", str(n))
            names = self.js("return [...document.querySelectorAll('#equation-rows input')].map((e) => e.name)")
            self.assertEqual(len(names), n * (n + 1))
            self.assertEqual(names[n], 'b1')
            self.assertEqual(names[-1], f'b{n}')

    def test_keyboard_alone(self):
        self.open()
        d = self.driver
        active = lambda: d.switch_to.active_element
        # At start a11 has the focus with its text selected: typing replaces it.
        self.assertEqual(active().get_attribute('name'), 'a11')
        active().send_keys('2')
        for _ in range(12):
            active().send_keys(Keys.TAB)
        self.assertEqual(active().get_attribute('id'), 'solve')
        active().send_keys(Keys.ENTER)
        fields = ['2'] + EXAMPLE[1:]
        want, _ = tool_json(fields)
        self.assertEqual([a for _, a in self.answers()], want['answer'])
        # The focus is in the table, with no hint opened by itself; Tab leads on to the back
        # button, Enter goes back to the fields.
        self.assertEqual(active().get_attribute('data-cell'), '1,1')
        self.assertIsNone(self.hint_shown())
        active().send_keys(Keys.TAB)
        self.assertEqual(active().get_attribute('id'), 'back')
        active().send_keys(Keys.ENTER)
        self.assertFalse(self.js("return document.getElementById('entry').hidden"))
        self.assertEqual(active().get_attribute('id'), 'solve')

    def test_key_rules_of_the_fields(self):
        self.open()
        d = self.driver
        field = d.find_element(By.NAME, 'a22')
        # Entering by keyboard selects the whole text, so typing replaces it.
        d.find_element(By.NAME, 'a21').click()
        d.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(d.switch_to.active_element.get_attribute('name'), 'a22')
        d.switch_to.active_element.send_keys('7')
        self.assertEqual(field.get_attribute('value'), '7')
        note = lambda: self.js("return document.getElementById('field-note').textContent")
        cases = [  # (keys typed at the end of the text, text afterwards, what the note beside the fields says)
            ('a+ E', '7', 'Поле a22: «E» не вводится'),     # letters, plus and blanks are dropped, and said to be
            ('.', '7,', 'Поле a22: точка записана как «,»'),  # the point is the separator chosen
            ('5-', '7,5-', 'Поле a22: точка'),                # digits and minus pass; the note stays
            (Keys.BACKSPACE, '7,5', 'Поле a22: точка'),       # Backspace deletes
        ]
        for keys, after, said in cases:
            field.send_keys(Keys.END, keys)
            self.assertEqual(field.get_attribute('value'), after, repr(keys))
            self.assertTrue(note().startswith(said), (keys, note()))
        field.send_keys(Keys.HOME, Keys.DELETE)  # Delete works
        self.assertEqual(field.get_attribute('value'), ',5')
        d.find_element(By.NAME, 'a23').click()  # the note goes with the field it was about
        self.assertEqual(note(), '')
        # The clipboard and undo shortcuts are discarded as typed control characters, by the key's
        # place (a Russian layout gives "с", "м", "ч", "я"); select-all and Shift+Insert are not.
        for key, code, shift, discarded in (('c', 'KeyC', False, True), ('с', 'KeyC', False, True), ('м', 'KeyV', False, True),
                                            ('x', 'KeyX', False, True), ('я', 'KeyZ', False, True),
                                            ('a', 'KeyA', False, False), ('Insert', 'Insert', True, False)):
            prevented = self.js("""const e = new KeyboardEvent('keydown', {key: arguments[1], code: arguments[2], ctrlKey: !arguments[3],
                                       shiftKey: arguments[3], bubbles: true, cancelable: true});
                                     arguments[0].dispatchEvent(e); return e.defaultPrevented;""", field, key, code, shift)
            self.assertEqual(prevented, discarded, key)

    def test_random_systems_through_the_page_match_the_tool_byte_for_byte(self):
        self.open()
        rng = random.Random(2026)

        def number():
            decimals = rng.choice([0, 1, 2, 3, 4])
            value = rng.randint(1, 10 ** (decimals + 2)) * rng.choice([1, -1])
            text = f'{abs(value) / 10 ** decimals:.{decimals}f}'.replace('.', ',')
            # Now and then a form that only pasting brings: an exponent, a plus, blanks around.
            form = rng.random()
            if form < 0.05:
                text = f'{abs(value)}E-{decimals}'
            elif form < 0.08:
                text = '+' + text
            elif form < 0.1:
                text = f' {text}  '
            return ('-' if value < 0 else '') + text

        systems = [[number() for _ in range(12)] for _ in range(300)]
        run = tool(['--format', 'json', '--separator', ','], ''.join(';'.join(s) + '\n' for s in systems))
        expected = [json.loads(line) for line in run.stdout.decode().splitlines()]
        self.assertEqual(len(expected), 300)
        for fields, want in zip(systems, expected):
            self.set_fields(fields)
            before = self.solve_by_dom()
            self.wait_solved(before)
            got = self.cells()
            if want['error']:
                # A stopped solve leaves unwritten cells with their earlier texts.
                for r, row in enumerate(want['cells']):
                    for c, text in enumerate(row):
                        if text:
                            self.assertEqual(got[r][c], text, (fields, c, r))
                self.close_dialog()
            else:
                self.assertEqual(got, want['cells'], fields)
                self.assertEqual([a for _, a in self.answers()], want['answer'], fields)

    def test_each_message_through_the_page(self):
        cases = [
            # (field overrides, message kind, table shown afterwards)
            ({'b3': ''}, 'refused', False),
            ({'a22': '0'}, 'refused', False),
            ({'a11': '1.14'}, 'error', False),
            ({'b1': '-'}, 'error', False),
            ({'b1': '1E400'}, 'error', False),
            ({'a11': '0,0'}, 'error', True),
            ({'a11': '1', 'a12': '2', 'a13': '3', 'b1': '4', 'a21': '2', 'a22': '4', 'a23': '6', 'b2': '8',
              'a31': '1', 'a32': '1', 'a33': '1', 'b3': '1'}, 'error', True),
            ({'a11': '1E308', 'a12': '1E308'}, 'error', True),
        ]
        for overrides, kind, table in cases:
            with self.subTest(overrides=overrides):
                self.open()
                fields = [overrides.get(n, t) for n, t in zip(NAMES, EXAMPLE)]
                self.set_fields(fields)
                self.driver.find_element(By.ID, 'solve').click()
                WebDriverWait(self.driver, 5).until(lambda d: self.dialog() is not None)
                text, is_error = self.dialog()
                want, stderr = tool_json(fields)
                self.assertEqual(text, stderr.strip())  # the tool's message, the period included
                self.assertEqual(is_error, kind == 'error')
                self.assertEqual(self.js("return document.getElementById('message').getAttribute('role')"), 'alertdialog')
                self.assertEqual(self.driver.switch_to.active_element.text, 'OK')
                self.close_dialog(Keys.ESCAPE)
                self.assertEqual(not self.js("return document.getElementById('results').hidden"), table)
                if table:
                    got = self.cells()
                    for r, row in enumerate(want['cells']):
                        for c, cell in enumerate(row):
                            if cell:
                                self.assertEqual(got[r][c], cell)
                    self.assertTrue(self.js("return document.getElementById('answer').hidden"))

    def test_stopped_solve_keeps_earlier_texts_and_their_hints_marked(self):
        self.open()
        self.driver.find_element(By.ID, 'solve').click()
        self.wait_hints()  # the first table read once it is there, not while the solve runs
        first = self.cells()
        fields = list(EXAMPLE)
        fields[0] = '0,0'
        self.driver.find_element(By.ID, 'back').click()
        self.set_fields(fields)
        self.driver.find_element(By.ID, 'solve').click()
        self.close_dialog()
        self.wait_hints()
        got = self.cells()
        self.assertEqual(got[4][1], '1,0000')
        self.assertEqual(got[1][1], '0')
        self.assertEqual(got[9], first[9])  # row 9 still the first system's
        earlier = self.js("return document.querySelector('[data-cell=\"4,9\"]').getAttribute('aria-description')")
        self.assertTrue(earlier.endswith(' (из предыдущего расчёта)'), earlier)
        fault = self.js("return document.querySelector('[data-cell=\"2,4\"]').getAttribute('aria-description')")
        # The fault is told in Russian, naming the zero pivot.
        self.assertIn('расчёт остановлен: ведущий элемент a11', fault)
        # The answer of the first solve is still shown, its hints and its copy marked as earlier.
        self.assertEqual([a for _, a in self.answers()], ['x1= 0,2266', 'x2= 0,0100', 'x3= 0,8604'])
        hint = self.js("return document.querySelector('[data-answer=\"1\"]').getAttribute('aria-description')")
        self.assertTrue(hint.endswith('0,0001. (из предыдущего расчёта)'), hint)
        self.js("""window.__copied = [];
            window.addEventListener('copy', (e) => { window.__copied.push(e.clipboardData.getData('text/plain')); });""")
        self.driver.find_element(By.ID, 'copy-table').click()
        tail = self.js('return window.__copied')[0].split('\n\n')[1]
        self.assertTrue(tail.startswith('ОТВЕТ: (из предыдущего расчёта)\nx1= 0,2266\n'), tail)

    def test_one_run_of_the_tool_per_solve(self):
        self.open()
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script('return document.documentElement.dataset.sizes'))
        stopped = list(EXAMPLE)
        stopped[0] = '0,0'
        cases = [  # (fields, what the run ends in)
            (EXAMPLE, 'solved'),
            (stopped, 'stopped'),
            (['1,14', '', *EXAMPLE[2:]], 'refused'),
            (['1.14', *EXAMPLE[1:]], 'refused by the parse'),
        ]
        for fields, kind in cases:
            self.js("document.getElementById('back').click()")
            self.set_fields(fields)
            runs = int(self.js('return document.documentElement.dataset.toolRuns'))
            self.wait_solved(self.solve_by_dom())
            time.sleep(0.3)  # a second run, if any, would have started by now
            self.assertEqual(int(self.js('return document.documentElement.dataset.toolRuns')) - runs, 1, kind)
            if self.dialog():
                self.close_dialog()

    # ---- read each cell ------------------------------------------------------------------------

    def test_hints_of_every_kind_on_hover_focus_and_tap(self):
        self.open()
        d = self.driver
        d.find_element(By.ID, 'solve').click()
        self.wait_hints()
        want, _ = tool_json(EXAMPLE)
        hint_of = {tuple(e['cell']): e['hint'] for e in want['explain']}
        kinds = [(1, 1), (4, 3), (5, 1), (2, 4), (6, 4), (6, 5), (3, 10), (4, 12), (7, 1), (7, 12)]
        for c, r in kinds:
            cell = d.find_element(By.CSS_SELECTOR, f'[data-cell="{c},{r}"]')
            self.assertEqual(cell.get_attribute('aria-description'), hint_of[(c, r)])
            ActionChains(d).move_to_element(cell).perform()
            self.assertEqual(self.hint_shown(), hint_of[(c, r)], ('hover', c, r))
        self.assertIn('E′1 − S′1 = 0,0001', hint_of[(6, 4)])
        # Keyboard: the current cell moves with the arrows and shows its hint.
        ActionChains(d).move_by_offset(0, 0).perform()
        d.execute_script("document.querySelector('[data-cell=\"1,1\"]').focus()")
        d.switch_to.active_element.send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ARROW_RIGHT)
        self.assertEqual(d.switch_to.active_element.get_attribute('data-cell'), '2,4')
        d.execute_script("document.body.dispatchEvent(new MouseEvent('mouseleave'))")
        self.assertEqual(self.hint_shown(), hint_of[(2, 4)])
        # Tap (a click) on a cell.
        d.find_element(By.CSS_SELECTOR, '[data-cell="5,7"]').click()
        self.assertEqual(self.hint_shown(), hint_of[(5, 7)])
        # Headings and block labels say what their column or block holds, as the window's do.
        for e in want['headings']:
            c, r = e['cell']
            self.assertEqual(d.find_element(By.CSS_SELECTOR, f'[data-cell="{c},{r}"]').get_attribute('aria-description'),
                             e['hint'], (c, r))
        heading = d.find_element(By.CSS_SELECTOR, '[data-cell="3,0"]')
        ActionChains(d).move_to_element(heading).perform()
        self.assertTrue(self.hint_shown().startswith('Столбец x3'), self.hint_shown())
        # The answer lines: x, its correction, the exact solution and the error.
        for k, hint in enumerate(want['answer_hints'], start=1):
            line = d.find_element(By.CSS_SELECTOR, f'[data-answer="{k}"]')
            self.assertEqual(line.get_attribute('aria-description'), hint)
            line.click()
            self.assertEqual(self.hint_shown(), hint)
        self.assertIn('Точное решение: x1 = 0,2265790551…; погрешность ответа 0,00002094491828… — меньше 0,0001.',
                      want['answer_hints'][0])
        exact = self.js("return [...document.querySelectorAll('#exact-body p')].map((p) => p.textContent)")
        self.assertEqual(exact, want['exact_lines'])

    def test_copy_table_as_text_and_html(self):
        self.open()
        d = self.driver
        d.find_element(By.ID, 'solve').click()
        want, _ = tool_json(EXAMPLE)
        # The table, then after an empty line the answer and the exact solution, as the window's copy.
        appendix = ['ОТВЕТ:', *want['answer'], want['exact_line']]
        text = ''.join('\t'.join(row) + '\n' for row in want['cells']) + '\n' + ''.join(line + '\n' for line in appendix)
        record = """window.__copied = [];
            window.addEventListener('copy', (e) => {
              window.__copied.push([e.clipboardData.getData('text/plain'), e.clipboardData.getData('text/html')]); });"""
        self.js(record)
        d.find_element(By.ID, 'copy-table').click()
        d.find_element(By.CSS_SELECTOR, '[data-cell="3,3"]').click()
        d.switch_to.active_element.send_keys(Keys.CONTROL, 'c')
        # Shortcuts go by the key's place: Ctrl+C under a Russian layout ("с"), and Ctrl+Insert.
        for key, code in (('с', 'KeyC'), ('Insert', 'Insert')):
            self.js("""arguments[0].dispatchEvent(new KeyboardEvent('keydown', {key: arguments[1], code: arguments[2],
                         ctrlKey: true, bubbles: true, cancelable: true}));""", d.switch_to.active_element, key, code)
        copied = self.js('return window.__copied')
        self.assertEqual(len(copied), 4)
        for plain, html in copied:
            self.assertEqual(plain, text)
            self.assertTrue(html.startswith('<table><tr><td></td><td>x1</td>'), html[:60])
            self.assertIn('<td>-10,2800</td>', html)
            self.assertTrue(html.endswith(''.join(f'<p>{line}</p>' for line in appendix)), html[-200:])

    # ---- check my table ------------------------------------------------------------------------

    def paste_into(self, selector, text):
        paste_into(self.driver, selector, text)

    def check_verdicts(self):
        return check_verdicts(self.driver)

    def test_check_my_table_planted_slip_gets_the_tools_verdicts(self):
        self.open('#check')
        d = self.driver
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r1'))
        csv = tool(['--format', 'csv', '--separator', ',', '--', *EXAMPLE]).stdout.decode().splitlines()[1:13]
        rows = [line.split(';')[1:] for line in csv]
        rows[4][1] = '-0,5219'      # the slip: (2,5) with two digits swapped
        rows[6][2] = '6,0530'       # one unit off in the fourth decimal
        for r in (10, 11):          # rows 11 and 12 left blank
            rows[r] = [''] * 7
        self.paste_into('[name="c1r1"]', '\n'.join('\t'.join(row) for row in rows) + '\n')
        student = ''.join(';'.join(row) + '\n' for row in rows)
        want = json.loads(tool(['check', '--format', 'json', '--separator', ','], student).stdout)
        expected = verdict_marks(want)
        WebDriverWait(d, 10).until(lambda d: self.check_verdicts())
        self.assertEqual(self.check_verdicts(), expected)
        self.assertIn('wrong', expected.values())
        self.assertIn('missing', expected.values())
        report = d.find_element(By.ID, 'check-report').text
        self.assertIn(want['first_error']['hint'], report)
        for row in want['rows']:
            flag = d.find_element(By.CSS_SELECTOR, f'[data-es-row="{row["row"]}"]').text
            self.assertTrue(flag.startswith(row['e_minus_s']), (row, flag))
        # The entries survive a reload, until cleared.
        self.open('#check', clear=False)
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c2r5'))
        self.assertEqual(d.find_element(By.NAME, 'c2r5').get_attribute('value'), '-0,5219')
        WebDriverWait(d, 10).until(lambda d: self.check_verdicts() == expected)
        d.find_element(By.ID, 'check-clear').click()
        d.find_element(By.ID, 'check-wipe-yes').click()
        self.open('#check', clear=False)
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c2r5'))
        self.assertEqual(d.find_element(By.NAME, 'c2r5').get_attribute('value'), '')

    def fill_check(self, rows, answers, variant):
        """Types a whole table, its answer lines and a variant code into the check screen at once."""
        before = self.js("return document.getElementById('check-report').dataset.marked || ''")
        self.js("""const [rows, answers, variant] = arguments;
            rows.forEach((row, r) => row.forEach((text, c) => {
              const input = document.querySelector(`[name="c${c + 1}r${r + 1}"]`);
              if (input) input.value = text;
            }));
            answers.forEach((text, i) => { document.querySelector(`[name="x${i + 1}"]`).value = text; });
            const code = document.getElementById('check-variant');
            code.value = variant;
            code.dispatchEvent(new Event('input', {bubbles: true}));""", rows, answers, variant)
        WebDriverWait(self.driver, 10).until(
            lambda d: self.js("return document.getElementById('check-report').dataset.marked || ''") != before)

    def test_check_report_and_score_are_the_tools(self):
        # The worksheet's task 2026-2 worked without a slip, then with the slips a student makes.
        system = tool(['generate', '--count', '2', '--seed', '2026', '--separator', ',', '--format', 'lines']
                      ).stdout.decode().splitlines()[1].split(';')
        key = [line.split(';')[1:] for line in
               tool(['--format', 'csv', '--separator', ',', '--', *system]).stdout.decode().splitlines()[1:13]]
        right = ['0,9131', '-2,1032', '-0,2688']

        def changed(cells=(), answers=right):
            rows = [list(row) for row in key]
            for (c, r), text in cells:
                rows[r - 1][c - 1] = text
            return rows, list(answers)
        cases = {
            'faultless': changed(),
            'slip in E, an answer wrong and one blank': changed([((5, 2), '11,9300')], ['0,9131', '-2,1', '']),
            'a given number miscopied': changed([((1, 1), '7,68')]),
            'control sums left disagreeing': changed([((6, 4), '2,7345')]),
            'rows left blank, no answer': changed([((c, r), '') for r in (11, 12) for c in range(1, 8)], ['', '', '']),
            'a cell that is no number': changed([((3, 5), '9,1x')]),
        }
        self.open('#check')
        d = self.driver
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'x3'))
        for name, (rows, answers) in cases.items():
            with self.subTest(name):
                self.fill_check(rows, answers, '2026-2')
                student = 'Вариант 2026-2\n' + ''.join(';'.join(row) + '\n' for row in rows)
                student += ''.join(f'x{i + 1}= {a}\n' for i, a in enumerate(answers) if a)
                text = tool(['check', '--separator', ','], student).stdout.decode()
                want = text.split('\n\n')[0].splitlines()
                shown = self.js("return [...document.querySelectorAll('#check-report p')].map((p) => p.textContent)")
                self.assertEqual(shown, want)
                self.assertTrue(want[-1].startswith('Баллы: '))
                marked = json.loads(tool(['check', '--format', 'json', '--separator', ','], student).stdout)
                for a in marked['answers']:
                    self.assertEqual(self.js("return document.querySelector(`[name='x${arguments[0]}']`).parentElement.dataset.verdict",
                                             a['x']), a['verdict'])
        # Another variant's task: the tool's refusal, said as it says it.
        self.fill_check(key, right, '2026-2-n4')
        report = d.find_element(By.ID, 'check-report').text
        self.assertIn('2026-2-n4', report)
        self.assertNotIn('Баллы', report)

    def test_a_worksheets_task_is_checked_by_its_variant(self):
        self.open('#sheets')
        d = self.driver
        self.make_sheet({'count': '3', 'seed': '2026', 'size': '4'})
        codes = self.js("return [...document.querySelectorAll('#check-variants option')].map((o) => o.value)")
        self.assertEqual(codes, ['2026-1-n4', '2026-2-n4', '2026-3-n4'])
        buttons = d.find_elements(By.CSS_SELECTOR, '#sheet button.check-variant')
        self.assertEqual(len(buttons), 3)
        buttons[1].click()
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r18') and d.find_elements(By.NAME, 'x4'))
        self.assertEqual(d.find_element(By.ID, 'check-variant').get_attribute('value'), '2026-2-n4')
        self.assertEqual(d.find_element(By.ID, 'check-size').get_attribute('value'), '4')
        # A wide number stays whole in its cell and in an answer line.
        wide = '-1,23457E0308'
        self.js("""for (const name of ['c5r9', 'x2']) {
                     const input = document.querySelector(`[name="${name}"]`);
                     input.value = arguments[0];
                     input.dispatchEvent(new Event('input', {bubbles: true}));
                   }""", wide)
        for name in ('c5r9', 'x2'):
            self.assertLessEqual(self.js("const e = document.querySelector(`[name='${arguments[0]}']`); return e.scrollWidth - e.clientWidth", name), 0, name)

    def test_check_my_table_of_four_equations(self):
        self.open('#check')
        d = self.driver
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r1'))
        self.js("const s = document.getElementById('check-size'); s.value = '4'; s.dispatchEvent(new Event('change'))")
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r18'))  # block B's last row
        self.assertEqual(self.js("return document.querySelectorAll('#check-body tr').length"), 19)
        four = ['4', '1', '3', '-2', '-5', '-2', '2', '3', '-1', '7', '-2', '-3', '1', '-4', '5', '2', '-3', '1', '4', '5']
        csv = tool(['--format', 'csv', '--separator', ',', '--', *four]).stdout.decode().splitlines()[1:19]
        rows = [line.split(';')[1:] for line in csv]
        rows[5][1] = '2,6000'       # the slip: (2,6), the pivot of block A1
        self.paste_into('[name="c1r1"]', '\n'.join('\t'.join(row) for row in rows) + '\n')
        student = ''.join(';'.join(row) + '\n' for row in rows)
        want = json.loads(tool(['check', '--format', 'json', '--separator', ','], student).stdout)
        self.assertEqual(want['size'], 4)
        expected = verdict_marks(want)
        WebDriverWait(d, 10).until(lambda d: self.check_verdicts() == expected)
        self.assertEqual(expected['2,6'], 'wrong')
        self.assertIn(want['first_error']['hint'], d.find_element(By.ID, 'check-report').text)
        # The size and its entries survive a reload; the three-equation grid keeps its own.
        self.open('#check', clear=False)
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r18'))
        self.assertEqual(d.find_element(By.NAME, 'c2r6').get_attribute('value'), '2,6000')
        self.assertEqual(d.find_element(By.ID, 'check-size').get_attribute('value'), '4')
        self.js("const s = document.getElementById('check-size'); s.value = '3'; s.dispatchEvent(new Event('change'))")
        WebDriverWait(d, 10).until(lambda d: not d.find_elements(By.NAME, 'c1r18') and d.find_elements(By.NAME, 'c1r12'))
        self.assertEqual(d.find_element(By.NAME, 'c2r6').get_attribute('value'), '')

    def entries(self):
        return self.js("""const out = {};
            document.querySelectorAll('#check-body input').forEach((e) => { if (e.value !== '') out[e.closest('td').dataset.cell] = e.value; });
            return out;""")

    def page_copy(self, fields):
        """What the solve screen's "Копировать таблицу" puts on the clipboard for `fields`."""
        self.open()
        self.set_fields(fields)
        self.driver.find_element(By.ID, 'solve').click()
        WebDriverWait(self.driver, 10).until(lambda d: self.answers())
        self.js("""window.__copied = [];
            window.addEventListener('copy', (e) => { window.__copied.push(e.clipboardData.getData('text/plain')); });""")
        self.driver.find_element(By.ID, 'copy-table').click()
        return self.js('return window.__copied')[0]

    def test_pasted_whole_tables_land_in_their_cells(self):
        if not HAS_MODULE:
            self.skipTest('no solver module in build-web/site: a whole table is read by the module\'s readTable')
        d = self.driver
        four = ['4', '1', '3', '-2', '-5', '-2', '2', '3', '-1', '7', '-2', '-3', '1', '-4', '5', '2', '-3', '1', '4', '5']
        example, _ = tool_json(EXAMPLE)
        of_four, _ = tool_json(four)
        csv = tool(['--format', 'csv', '--separator', ',', '--', *EXAMPLE]).stdout.decode()
        copied = self.page_copy(EXAMPLE)
        self.assertIn('\nОТВЕТ:\n', copied)  # the copy ends with the answer and the exact solution
        cases = [  # (what is pasted, the cell pasted into, the table it holds)
            ('the tool\'s text output', tool(['--separator', ',', '--', *EXAMPLE]).stdout.decode(), 'c4r9', example),
            ('the tool\'s csv output', csv, 'c2r5', example),
            ('the page\'s own copy', copied, 'c1r1', example),
            ('csv rows without headings', ''.join(line.split(';', 1)[1] + '\n' for line in csv.splitlines()[1:13]), 'c7r12', example),
            ('a spreadsheet\'s tabs with headings', ''.join('\t'.join(row) + '\n' for row in of_four['cells']), 'c3r3', of_four),
            ('the text output of four equations', tool(['--separator', ',', '--', *four]).stdout.decode(), 'c1r2', of_four),
        ]
        for what, text, into, table in cases:
            with self.subTest(what):
                self.open('#check')
                WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r12'))
                self.paste_into(f'[name="{into}"]', text)
                want = grid_of(table['cells'])
                WebDriverWait(d, 10).until(lambda d: self.entries() == want)
                self.assertEqual(d.find_element(By.ID, 'check-note').text, 'Таблица вставлена.')
                # Marked as the tool marks that table: every cell correct.
                WebDriverWait(d, 10).until(lambda d: self.check_verdicts() and set(self.check_verdicts().values()) == {'correct'})
        # What the reader cannot take is said in Russian, and the grid keeps what it had.
        unreadable = [
            'первая строка\nвторая строка\n',
            'x1;x2;x3\n1;2\n',
            '\n'.join(['1 2 3'] * 5) + '\n',
        ]
        self.open('#check')
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r12'))
        d.find_element(By.ID, 'check-from-fields').click()
        WebDriverWait(d, 10).until(lambda d: self.check_verdicts())
        before = self.entries()
        for text in unreadable:
            with self.subTest(text=text[:20]):
                self.paste_into('[name="c2r5"]', text)
                # Said just above the grid, where the student pasted.
                WebDriverWait(d, 10).until(lambda d: 'не прочитан' in d.find_element(By.ID, 'check-note').text)
                report = d.find_element(By.ID, 'check-note').text
                self.assertTrue(report.startswith('Вставленный текст не прочитан как таблица: строка файла '), report)
                self.assertIsNone(re.search('[A-Za-z]{3,}', report), report)
                self.assertEqual(self.entries(), before)

    def test_wiping_the_table_asks_first_and_can_be_undone(self):
        self.open('#check')
        d = self.driver
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r1'))
        self.js("window.__asked = 0; window.confirm = () => { window.__asked++; return true; };")
        d.find_element(By.ID, 'check-from-fields').click()
        WebDriverWait(d, 10).until(lambda d: self.check_verdicts())
        typed = self.entries()
        stored = self.js("return localStorage.getItem('trivekta.check')")
        self.assertTrue(stored)
        wipe = d.find_element(By.ID, 'check-wipe')
        # Asked inside the page; "Не стирать" keeps everything.
        d.find_element(By.ID, 'check-clear').click()
        self.assertTrue(wipe.is_displayed())
        self.assertEqual(d.switch_to.active_element.get_attribute('id'), 'check-wipe-no')
        self.assertEqual(self.entries(), typed)
        d.switch_to.active_element.click()
        self.assertFalse(wipe.is_displayed())
        self.assertEqual(self.entries(), typed)
        # Escape is "Не стирать" too, the focus back on the button.
        d.find_element(By.ID, 'check-clear').click()
        d.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertFalse(wipe.is_displayed())
        self.assertEqual(d.switch_to.active_element.get_attribute('id'), 'check-clear')
        self.assertEqual(self.entries(), typed)
        # "Стереть" wipes the grid and the stored entries, then offers them back.
        d.find_element(By.ID, 'check-clear').click()
        d.find_element(By.ID, 'check-wipe-yes').click()
        self.assertEqual(self.entries(), {})
        self.assertIsNone(self.js("return localStorage.getItem('trivekta.check')"))
        undo = d.find_element(By.ID, 'check-undo-button')
        self.assertTrue(undo.is_displayed())
        undo.click()
        self.assertEqual(self.entries(), typed)
        WebDriverWait(d, 10).until(lambda d: self.check_verdicts())
        self.assertEqual(self.js("return localStorage.getItem('trivekta.check')"), stored)
        self.assertFalse(undo.is_displayed())
        # Editing after a wipe ends the offer: what was typed since is not overwritten.
        d.find_element(By.ID, 'check-clear').click()
        d.find_element(By.ID, 'check-wipe-yes').click()
        d.find_element(By.NAME, 'c1r1').send_keys('5')
        self.assertFalse(undo.is_displayed())
        self.assertEqual(self.entries(), {'1,1': '5'})
        self.assertEqual(self.js('return window.__asked'), 0, 'window.confirm, which some phones block, is not used')

    @contextmanager
    def metrics(self, width, height, scale=1, mobile=False):
        d = self.driver
        d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                          {'width': width, 'height': height, 'deviceScaleFactor': scale, 'mobile': mobile})
        try:
            yield
        finally:
            d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                              {'width': 1280, 'height': 800, 'deviceScaleFactor': 1, 'mobile': False})

    def choose_size(self, n):
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script('return document.documentElement.dataset.sizes'))
        self.js("const s = document.getElementById('size'); s.value = arguments[0]; s.dispatchEvent(new Event('change'))", str(n))

    def test_wide_systems_fit_or_say_that_they_scroll(self):
        """Nothing hides past the right edge without a sign: the equations fit their box, or the
        line under them says that they scroll and the side with more fades."""
        d = self.driver
        cases = [(390, 844, 3, n) for n in range(3, 10)] + [(1366, 768, 1, n) for n in (3, 6, 9)]
        for width, height, scale, n in cases:
            with self.subTest(width=width, n=n), self.metrics(width, height, scale, width < 500):
                self.open()
                if n != 3:
                    self.choose_size(n)
                    self.set_fields(shape_system(n))
                state = lambda: self.js("""const b = document.getElementById('equations-box');
                    const cue = document.getElementById('equations-cue'); const r = cue.getBoundingClientRect();
                    const wrap = document.getElementById('equations-wrap');
                    return {over: b.scrollWidth - b.clientWidth, cue: !cue.hidden && r.height > 0 && r.right <= innerWidth,
                            left: wrap.classList.contains('more-left'), right: wrap.classList.contains('more-right')};""")
                WebDriverWait(d, 5).until(lambda d: state()['cue'] == (state()['over'] > 1))
                got = state()
                if got['over'] <= 1:
                    self.assertFalse(got['right'] or got['left'], got)
                    continue
                self.assertEqual((got['left'], got['right']), (False, True), got)
                self.js("const b = document.getElementById('equations-box'); b.scrollLeft = b.scrollWidth")
                WebDriverWait(d, 5).until(lambda d: state()['left'] and not state()['right'])
                if width == 390 and n == 6:
                    SHOTS.mkdir(parents=True, exist_ok=True)
                    d.save_screenshot(str(SHOTS / 'fields-6-390x844.png'))

    def test_answer_is_in_sight_after_solving(self):
        d = self.driver
        for width, height, scale, n in ((1366, 768, 1, 3), (1366, 768, 1, 6), (390, 844, 3, 3), (390, 844, 3, 6)):
            with self.subTest(width=width, n=n), self.metrics(width, height, scale, width < 500):
                self.open()
                if n != 3:
                    self.choose_size(n)
                    self.set_fields(shape_system(n))
                d.find_element(By.ID, 'solve').click()
                WebDriverWait(d, 10).until(lambda d: self.answers())
                # The table appears under the resting pointer: no hint opens by itself.
                self.assertIsNone(self.hint_shown())
                rect = self.js("const r = document.getElementById('answer').getBoundingClientRect(); "
                               "return {top: r.top, bottom: r.bottom, height: innerHeight};")
                # Within the screen, to the fraction of a pixel that scroll positions round away.
                self.assertGreaterEqual(rect['top'], -1, rect)
                self.assertLessEqual(rect['bottom'], rect['height'] + 1, rect)
                # The table's column headings are in sight with it.
                heading = self.js("return document.querySelector('#calc [data-cell=\"1,0\"]').getBoundingClientRect().top")
                self.assertGreaterEqual(heading, -1)
                SHOTS.mkdir(parents=True, exist_ok=True)
                d.save_screenshot(str(SHOTS / f'answer-{n}-{width}x{height}.png'))

    def test_any_value_in_storage_leaves_the_page_working(self):
        d = self.driver
        junk = ['2.5', '', 'null', '{', '[]', '"x"', '{"__proto__": {"a": 1}}', '{"1,1": {"x": 1}}', '1e999', '-3',
                ' 4', '4 ', '0x4', '10', 'NaN', '9' * 100000, '{"1,1": "' + 'x' * 100000 + '"}']
        keys = ['trivekta.check.size', 'trivekta.check', 'trivekta.check.4', 'trivekta.separator']
        self.open('#check')
        for value in junk:
            with self.subTest(value=value[:40]):
                # Put in from the page of the site left open (the last value's), then a load reads it.
                self.js("localStorage.clear(); for (const key of arguments[0]) localStorage.setItem(key, arguments[1]);", keys, value)
                self.open('#check', clear=False)
                # The grid of three equations, empty, and a separator the page offers.
                WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r12'))
                self.assertEqual(self.js("return document.querySelectorAll('#check-body tr').length"), 13)
                self.assertEqual(d.find_element(By.ID, 'check-size').get_attribute('value'), '3')
                self.assertIn(self.js("return document.getElementById('separator').value"), [',', '.'])
                self.assertEqual(d.find_element(By.NAME, 'c1r1').get_attribute('value'), '')
                # Another size is built, and the check marks what is typed in it.
                self.js("const s = document.getElementById('check-size'); s.value = '4'; s.dispatchEvent(new Event('change'))")
                WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r18'))
                self.js("const s = document.getElementById('check-size'); s.value = '3'; s.dispatchEvent(new Event('change'))")
                WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r12') and not d.find_elements(By.NAME, 'c1r18'))
                d.find_element(By.ID, 'check-from-fields').click()
                WebDriverWait(d, 10).until(lambda d: self.check_verdicts())
                # And the solve screen solves (the same load: the page read its storage once).
                self.js("location.hash = '#solve'")
                WebDriverWait(d, 10).until(lambda d: d.find_element(By.ID, 'solve').is_displayed())
                d.find_element(By.ID, 'solve').click()
                WebDriverWait(d, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, '[data-answer]'))

    # ---- worksheets ----------------------------------------------------------------------------

    def make_sheet(self, settings, blank=False):
        d = self.driver
        for name, value in settings.items():
            field = d.find_element(By.ID, f'sheet-{name}')
            field.clear()
            field.send_keys(value)
        if blank:
            d.find_element(By.ID, 'sheet-blank').click()
        before = self.js("return document.getElementById('sheet').innerHTML")
        d.find_element(By.ID, 'sheet-make').click()
        WebDriverWait(d, 20).until(lambda d: self.js("return document.getElementById('sheet').innerHTML") != before)

    def assert_sheet_is_the_tools(self, args):
        """The sheet in the page is the body of `generate --format html`, parsed as a browser parses it."""
        html = tool(['generate', '--format', 'html', '--separator', ',', *args])
        self.assertEqual(html.returncode, 0, html.stderr)
        want = self.js("""const t = document.createElement('template');
                          t.innerHTML = arguments[0];
                          t.content.querySelectorAll('style, title, meta').forEach((e) => e.remove());
                          const div = document.createElement('div');
                          div.append(t.content);
                          return div.innerHTML;""", html.stdout.decode())
        # Less what the page adds: names of the headers that print empty, each task's "Проверить".
        got = self.js("""const sheet = document.getElementById('sheet').cloneNode(true);
                         sheet.querySelectorAll('[data-page]').forEach((e) => e.remove());
                         return sheet.innerHTML;""")
        self.assertEqual(got, want)
        self.assertIn('Вариант', want)

    def test_worksheet_is_the_tools_and_prints_tasks_then_key_on_new_pages(self):
        self.open('#sheets')
        d = self.driver
        self.make_sheet({'count': '3', 'seed': '77', 'decimals': '1', 'range': '9'})
        self.assert_sheet_is_the_tools(['--count', '3', '--seed', '77', '--size', '3', '--decimals', '1', '--range', '9'])
        # The tool's style reaches the sheet (through the object model: the page refuses <style>).
        self.assertEqual(self.js("return getComputedStyle(document.querySelector('#sheet table.trivekta')).borderCollapse"),
                         'collapse')
        pdf = d.execute_cdp_cmd('Page.printToPDF', {'preferCSSPageSize': True, 'printBackground': True})['data']
        with tempfile.TemporaryDirectory() as tmp:
            path = pathlib.Path(tmp) / 'sheet.pdf'
            import base64
            path.write_bytes(base64.b64decode(pdf))
            SHOTS.mkdir(parents=True, exist_ok=True)
            (SHOTS / 'worksheet.pdf').write_bytes(path.read_bytes())
            text = subprocess.run(['pdftotext', '-layout', str(path), '-'], capture_output=True, check=True).stdout.decode()
        pages = text.split('\f')
        task_pages = [i for i, p in enumerate(pages) if 'Задача 1' in p and 'Решите' in p]
        key_pages = [i for i, p in enumerate(pages) if 'Ответы' in p]
        self.assertEqual(task_pages, [0])
        self.assertTrue(key_pages and key_pages[0] > 0, 'the key starts on a new page')
        self.assertNotIn('ОТВЕТ', pages[0])
        self.assertNotIn('Проверить мою таблицу', text)  # only the sheet is printed

    def test_worksheet_of_four_equations_with_blank_tables(self):
        self.open('#sheets')
        self.make_sheet({'count': '2', 'seed': '2026', 'size': '4'}, blank=True)
        self.assert_sheet_is_the_tools(['--count', '2', '--seed', '2026', '--size', '4', '--decimals', '2', '--range', '10',
                                        '--blank-tables'])

    def test_sheet_count_stays_within_the_tools_bound_for_each_size(self):
        self.open('#sheets')
        for n in range(2, 10):
            self.js("const s = document.getElementById('sheet-size'); s.value = arguments[0]; s.dispatchEvent(new Event('input'))", str(n))
            bound = int(self.js("return document.getElementById('sheet-count').max"))
            over = tool(['generate', '--size', str(n), '--count', str(bound + 1)])
            self.assertEqual(over.returncode, 2, (n, bound))
            self.assertEqual(tool(['generate', '--size', str(n), '--count', str(bound)]).returncode, 0, (n, bound))
        # A count above the bound is not sent to the tool: the form says so.
        self.js("const s = document.getElementById('sheet-size'); s.value = '9'; s.dispatchEvent(new Event('input'))")
        self.make_sheet_invalid('121')

    def make_sheet_invalid(self, count):
        d = self.driver
        field = d.find_element(By.ID, 'sheet-count')
        field.clear()
        field.send_keys(count)
        runs = self.js('return document.documentElement.dataset.toolRuns')
        d.find_element(By.ID, 'sheet-make').click()
        self.assertFalse(self.js("return document.getElementById('sheet-count').checkValidity()"))
        self.assertEqual(self.js('return document.documentElement.dataset.toolRuns'), runs)

    def test_no_sideways_scroll_from_360_px_to_1920_px_and_at_200_percent_zoom(self):
        d = self.driver
        for width, height, scale in ((360, 740, 3), (390, 844, 3), (640, 400, 2), (1920, 1080, 1)):
            d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                              {'width': width, 'height': height, 'deviceScaleFactor': scale, 'mobile': width < 500})
            try:
                for screen in ('#solve', '#check', '#sheets'):
                    self.open(screen)
                    if screen == '#solve':
                        # The three equations fit without scrolling their own box.
                        box = self.js("const b = document.querySelector('.equations-box'); return b.scrollWidth - b.clientWidth")
                        self.assertLessEqual(box, 0, (width, 'equations'))
                        d.find_element(By.ID, 'solve').click()
                    overflow = self.js('return document.documentElement.scrollWidth - document.documentElement.clientWidth')
                    self.assertLessEqual(overflow, 0, (width, screen))
            finally:
                d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                  {'width': 1280, 'height': 800, 'deviceScaleFactor': 1, 'mobile': False})

    def test_axe_finds_no_violation_on_any_screen(self):
        d = self.driver
        self.open()
        self.axe('the entry state')
        d.find_element(By.ID, 'solve').click()
        self.wait_hints()
        self.axe('the results state')
        d.find_element(By.ID, 'logo').click()
        self.axe('the About box')
        d.switch_to.active_element.send_keys(Keys.ENTER)
        self.set_fields([''] + EXAMPLE[1:])
        d.find_element(By.ID, 'back').click()
        d.find_element(By.ID, 'solve').click()
        self.axe('the message box')
        self.close_dialog()
        self.open('#check')
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.NAME, 'c1r1'))
        d.find_element(By.ID, 'check-from-fields').click()
        WebDriverWait(d, 10).until(lambda d: self.check_verdicts())
        self.axe('check my table')
        d.find_element(By.ID, 'check-clear').click()
        self.axe('the question before wiping')
        d.find_element(By.ID, 'check-wipe-yes').click()
        self.axe('the offer to undo the wipe')
        self.open('#sheets')
        d.find_element(By.ID, 'sheet-make').click()
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, '#sheet .key'))
        self.axe('worksheets')

    def test_no_console_error_nor_security_policy_violation(self):
        d = self.driver
        d.get_log('browser')  # drop what earlier tests left
        self.open()
        d.find_element(By.ID, 'solve').click()
        self.wait_hints()
        for screen in ('#check', '#sheets'):
            self.open(screen)
        d.find_element(By.ID, 'sheet-make').click()
        WebDriverWait(d, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, '#sheet .key'))
        errors = [e['message'] for e in d.get_log('browser') if e['level'] == 'SEVERE']
        self.assertEqual(errors, [])

    def test_about_box_opens_from_the_logo_and_closes_only_with_ok(self):
        self.open()
        d = self.driver
        d.find_element(By.ID, 'logo').click()
        self.assertFalse(self.js("return document.getElementById('about-backdrop').hidden"))
        self.assertEqual(d.switch_to.active_element.get_attribute('id'), 'about-ok')
        d.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertFalse(self.js("return document.getElementById('about-backdrop').hidden"))
        text = d.find_element(By.ID, 'about').text
        for line in ('"Тривекта"', 'Программа решает систему из трех', 'точностью до 0.0001', 'и ответ с учетом невязок.'):
            self.assertIn(line, text)
        d.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertTrue(self.js("return document.getElementById('about-backdrop').hidden"))

    def test_screenshots(self):
        SHOTS.mkdir(parents=True, exist_ok=True)
        for name, width, height, scale in (('solve-1280x800', 1280, 800, 1), ('solve-1280x800@2x', 1280, 800, 2),
                                           ('solve-390x844', 390, 844, 3)):
            driver = make_driver(width, height, scale)
            try:
                self.driver, saved = driver, self.driver
                self.open()
                driver.find_element(By.ID, 'solve').click()
                self.wait_hints()
                driver.execute_script("document.querySelector('[data-cell=\"2,4\"]').focus()")
                driver.save_screenshot(str(SHOTS / f'{name}.png'))
                self.open('#check')
                WebDriverWait(driver, 10).until(lambda d: d.find_elements(By.NAME, 'c1r1'))
                driver.find_element(By.ID, 'check-from-fields').click()
                WebDriverWait(driver, 10).until(lambda d: self.check_verdicts())
                driver.save_screenshot(str(SHOTS / f'check-{name[6:]}.png'))
            finally:
                self.driver = saved
                driver.quit()

    # ---- offline and speed (the module itself) --------------------------------------------------

    def test_installable_and_offline_reload_still_works(self):
        server = Server()
        url = server.start()
        driver = make_driver()
        try:
            driver.get(url)
            WebDriverWait(driver, 20).until(lambda d: d.execute_script(
                'return navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null)'))
            if not driver.execute_script('return navigator.serviceWorker.controller !== null'):
                driver.refresh()  # the first load is not yet under the worker's control
            self.assertEqual(driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})['installabilityErrors'], [])
            # The solver's worker script is kept with the rest: solving offline starts it from the cache.
            self.assertTrue(driver.execute_script("return caches.match('worker.mjs').then((r) => r !== undefined)"))
            server.stop()
            driver.refresh()
            WebDriverWait(driver, 20).until(lambda d: d.execute_script('return document.documentElement.dataset.ready'))
            self.assertEqual(driver.execute_script("return document.querySelectorAll('#equation-rows input').length"), 12)
            font = driver.execute_script("return document.fonts.load('bold 20px \"Trivekta Comic\"').then((f) => f.length)")
            self.assertEqual(font, 1, 'the answer face comes from the cache')
            if not HAS_MODULE:
                self.skipTest('no solver module in build-web/site: the page loaded offline, solving offline needs the module')
            driver.find_element(By.ID, 'solve').click()
            WebDriverWait(driver, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, '[data-answer]'))
            got = driver.execute_script("return [...document.querySelectorAll('[data-answer]')].map((e) => e.textContent)")
            self.assertEqual(got, ['x1= 0,2266', 'x2= 0,0100', 'x3= 0,8604'])
        finally:
            driver.quit()
            server.stop()

    def test_a_new_build_behind_a_caching_host_replaces_the_old_one_whole(self):
        """A host that lets browsers keep .mjs files (Cache-Control: max-age) must not leave the
        new build's cache with the old build's module beside the new one's."""
        if not HAS_MODULE:
            self.skipTest('no solver module in build-web/site: the builds differ in their module')
        with tempfile.TemporaryDirectory() as tmp:
            tmp = pathlib.Path(tmp)
            served = tmp / 'served'
            shutil.copytree(SITE, served)
            # The second build: the same site around a module whose files differ (the loader's
            # text, inside the worker's file, and a custom section in each part), with its own
            # digests and version.
            module = tmp / 'module'
            (module / 'page').mkdir(parents=True)
            mark = b'second build'
            (module / 'page' / 'trivekta.mjs').write_bytes(b'const secondBuild = 1;\n' + (PAGE_MODULE / 'trivekta.mjs').read_bytes())
            section = bytes([len(b'trivekta')]) + b'trivekta' + mark
            for part in ('trivekta.wasm', 'trivekta.deferred.wasm'):
                (module / 'page' / part).write_bytes((PAGE_MODULE / part).read_bytes() + b'\0' + bytes([len(section)]) + section)
            second = tmp / 'second'
            subprocess.run([sys.executable, str(ROOT / 'scripts/web_site.py'), str(second), str(module)],
                           check=True, capture_output=True)
            version = re.search(r'const VERSION = "([0-9a-f]+)"', (second / 'sw.js').read_text(encoding='utf-8')).group(1)
            server = subprocess.Popen([sys.executable, str(ROOT / 'scripts/web_serve.py'), '--port', '0',
                                       '--cache-seconds', '3600', '--cache-only', '.mjs', str(served)],
                                      stdout=subprocess.PIPE, text=True, preexec_fn=interruptible)
            url = server.stdout.readline().strip()
            driver = make_driver()
            try:
                driver.get(url)
                WebDriverWait(driver, 20).until(lambda d: d.execute_script('return document.documentElement.dataset.ready'))
                driver.execute_async_script('const done = arguments[arguments.length - 1]; navigator.serviceWorker.ready.then(() => done())')
                # The browser's HTTP cache now holds the first build's modules. The host gets the second.
                for path in second.rglob('*'):
                    if path.is_file():
                        target = served / path.relative_to(second)
                        target.parent.mkdir(parents=True, exist_ok=True)
                        shutil.copy2(path, target)
                driver.refresh()
                WebDriverWait(driver, 30).until(lambda d: d.execute_script(
                    'return caches.keys().then((keys) => JSON.stringify(keys))') == json.dumps([f'trivekta-{version}']))
                driver.refresh()
                WebDriverWait(driver, 20).until(lambda d: d.execute_script('return document.documentElement.dataset.ready'))
                self.assertNotEqual(driver.execute_script('return document.documentElement.dataset.ready'), 'failed')
                # Every file the page gets is the second build's, byte for byte.
                names = ['./', *json.loads(re.search(r'const FILES = (.*?);\n', (second / 'sw.js').read_text(encoding='utf-8'), re.S).group(1))]
                got = driver.execute_async_script("""const done = arguments[arguments.length - 1];
                    Promise.all(arguments[0].map((name) => fetch(name).then((r) => r.arrayBuffer())
                      .then((b) => crypto.subtle.digest('SHA-256', b))
                      .then((d) => [name, Array.from(new Uint8Array(d), (x) => x.toString(16).padStart(2, '0')).join('')])))
                    .then(done, (e) => done(String(e)));""", sorted(set(names)))
                want = {name: hashlib.sha256((second / ('index.html' if name == './' else name)).read_bytes()).hexdigest()
                        for name in set(names)}
                self.assertEqual(dict(got), want)
                driver.find_element(By.ID, 'solve').click()
                WebDriverWait(driver, 10).until(lambda d: d.find_elements(By.CSS_SELECTOR, '[data-answer]'))
                got = driver.execute_script("return [...document.querySelectorAll('[data-answer]')].map((e) => e.textContent)")
                self.assertEqual(got, ['x1= 0,2266', 'x2= 0,0100', 'x3= 0,8604'])
            finally:
                driver.quit()
                server.send_signal(signal.SIGINT)
                server.wait(timeout=10)
                server.stdout.close()

    def test_speed_figures(self):
        if not HAS_MODULE:
            self.skipTest('no solver module in build-web/site: the figures would time the test server')
        ready = []
        live = []
        for _ in range(5):
            self.driver.get(self.url + 'index.html')
            WebDriverWait(self.driver, 20).until(lambda d: d.execute_script('return document.documentElement.dataset.ready'))
            ready.append(float(self.js('return document.documentElement.dataset.ready')))
            live.append(float(self.js('return document.documentElement.dataset.live')))
        solves = []
        for _ in range(50):
            before = self.solve_by_dom()
            self.wait_solved(before)
            solves.append(float(self.js('return document.documentElement.dataset.solveMs')))
            self.js("document.getElementById('back').click()")
        solves.sort()
        print(f'\nnavigation to a Solve button that takes a press: median {sorted(live)[2]:.0f} ms; '
              f'to the solver loaded in its worker: median {sorted(ready)[2]:.0f} ms (runs {", ".join(f"{t:.0f}" for t in ready)}); '
              f'one solve with the table update: median {solves[25]:.2f} ms, worst {solves[-1]:.2f} ms', file=sys.stderr)


# Chrome DevTools' "Fast 3G": 562,5 ms of latency, 1,6 Mbit/s down and 750 kbit/s up at 90 %.
# Chrome DevTools' "Fast 3G", played by the test server itself (562.5 ms before each answer's first
# byte, 1.6 Mbit/s at 90 % shared by all answers): the browser's own throttling leaves alone what a
# worker fetches, and the solver's worker fetches most of the visit's bytes. The requests, a few
# hundred bytes each, go up unslowed.
FAST_3G = ['--latency-ms', '562.5', '--down-kbps', str(1600 * 0.9)]
# What a first visit may cost, compressed: the page, the solver and the service worker's copy.
COLD_VISIT_BUDGET = 350 * 1000


class ColdVisitTest(unittest.TestCase):
    def test_first_visit_on_fast_3g_takes_a_press_at_once_and_stays_within_its_bytes(self):
        if not HAS_MODULE:
            self.skipTest('no solver module in build-web/site: nothing of the real first visit to weigh')
        with tempfile.TemporaryDirectory() as tmp:
            log = pathlib.Path(tmp) / 'responses'
            server = Server()
            url = server.start(extra=['--response-log', str(log), *FAST_3G])
            driver = make_driver(390, 844, wait_for_load=False)
            try:
                driver.get(url)
                WebDriverWait(driver, 60, poll_frequency=0.05).until(
                    lambda d: d.execute_script('return document.documentElement?.dataset.live'))
                # Решить pressed as soon as the page takes it, before the solver has come.
                pressed = driver.execute_script("""const root = document.documentElement;
                    const early = root.dataset.ready === undefined;
                    document.getElementById('solve').click();
                    return {early, at: performance.now(), live: Number(root.dataset.live),
                            busy: !document.getElementById('solve-busy').hidden,
                            label: document.getElementById('solve').textContent};""")
                self.assertTrue(pressed['early'], 'the solver came before the page took a press')
                self.assertTrue(pressed['busy'])
                self.assertTrue(pressed['label'].startswith('Решить'))
                self.assertIn('считаю…', pressed['label'])
                WebDriverWait(driver, 60).until(lambda d: d.find_elements(By.CSS_SELECTOR, '[data-answer]'))
                got = driver.execute_script("return [...document.querySelectorAll('[data-answer]')].map((e) => e.textContent)")
                want = json.loads(tool(['--format', 'json', '--separator', ',', '--', *EXAMPLE]).stdout)['answer']
                self.assertEqual(got, want)
                self.assertTrue(driver.execute_script("return document.getElementById('solve-busy').hidden"))
                answered = pressed['at'] + float(driver.execute_script('return document.documentElement.dataset.solveMs'))
                ready = float(driver.execute_script('return document.documentElement.dataset.ready'))
                # The visit is over when the service worker has its copy of the site.
                WebDriverWait(driver, 120).until(lambda d: d.execute_script('return navigator.serviceWorker.controller !== null'))
            finally:
                driver.quit()
                server.stop()
            lines = [line.split() for line in log.read_text(encoding='utf-8').splitlines()]
        body = sum(int(line[4]) for line in lines)
        headers = sum(int(line[3]) for line in lines)
        plain = [line[0] for line in lines if line[1] == '200' and line[2] == 'identity' and re.search(r'\.(mjs|js|wasm|css|html)$|/$', line[0])]
        # When each of the solver's files was asked for and done, from the page's own request on
        # (the server's clock): the line slows them as it slows the page.
        start = min(float(line[5]) for line in lines)
        solver = ', '.join(f'{name[1:]} {float(asked) - start:.0f}–{float(done) - start:.0f}'
                           for name, _, _, _, _, asked, done in lines
                           if name in ('/worker.mjs', '/trivekta.wasm', '/trivekta.deferred.wasm'))
        print(f'\nfirst visit on Fast 3G: {len(lines)} responses, {body} bytes of bodies and {headers} of headers '
              f'({(body + headers) / 1000:.1f} kB compressed); Решить takes a press at {pressed["live"]:.0f} ms, '
              f'the solver ready at {ready:.0f} ms, the first answer (pressed at {pressed["at"]:.0f} ms) at {answered:.0f} ms; '
              f'the solver\'s files on the line (ms): {solver}',
              file=sys.stderr)
        self.assertEqual(plain, [], 'every text file and the module come compressed')
        self.assertLessEqual(body + headers, COLD_VISIT_BUDGET)

    def test_a_table_pasted_and_checked_when_the_rest_of_the_module_did_not_come(self):
        # The worker's own fetch of the module's rest (behind the first answer) fails: the table
        # reader and the check, which are in that rest, fetch it there and then, and answer as the
        # tool does.
        if not HAS_MODULE:
            self.skipTest('no solver module in build-web/site: the test server answers every run')
        csv = tool(['--format', 'csv', '--separator', ',', '--', *EXAMPLE]).stdout.decode().splitlines()[1:13]
        rows = [line.split(';')[1:] for line in csv]
        rows[4][1] = '-0,5219'  # one slip, so that not every verdict is the same
        want = json.loads(tool(['check', '--format', 'json', '--separator', ','], ''.join(';'.join(row) + '\n' for row in rows)).stdout)
        server = Server()
        url = server.start(extra=['--fail-first', '/trivekta.deferred.wasm'])
        driver = make_driver(390, 844)
        try:
            driver.get(url + 'index.html#check')
            WebDriverWait(driver, 30).until(lambda d: d.find_elements(By.NAME, 'c1r12'))
            paste_into(driver, '[name="c1r1"]', '\n'.join('\t'.join(row) for row in rows) + '\n')
            WebDriverWait(driver, 30).until(check_verdicts)
            got = check_verdicts(driver)
        finally:
            driver.quit()
            server.stop()
        self.assertEqual(got, verdict_marks(want))
        self.assertIn('wrong', got.values())

    def test_the_page_alone_shows_the_fields_and_takes_a_press(self):
        # Nothing but index.html ever comes, not even the solver's worker: the page's look, its
        # fields and a kept press of Решить are in that one file, the first answer on a slow line.
        server = Server()
        url = server.start(extra=['--only-page'])
        driver = make_driver(390, 844, wait_for_load=False)
        try:
            driver.get(url)
            WebDriverWait(driver, 30, poll_frequency=0.05).until(
                lambda d: d.execute_script('return document.documentElement?.dataset.live'))
            state = driver.execute_script("""const solve = document.getElementById('solve');
                solve.click();
                return {fields: [...document.querySelectorAll('#equation-rows input')].map((f) => f.value),
                        busy: !document.getElementById('solve-busy').hidden, label: solve.textContent,
                        styled: getComputedStyle(solve).display, ready: document.documentElement.dataset.ready ?? null};""")
        finally:
            driver.quit()
            server.stop()
        self.assertEqual(state['fields'], EXAMPLE)
        self.assertTrue(state['busy'])
        self.assertIn('считаю…', state['label'])
        self.assertEqual(state['styled'], 'block', 'the style sheet did not come with the page')
        self.assertIsNone(state['ready'])


class PhoneTest(unittest.TestCase):
    """The solve screen on a phone: 390 × 844 CSS px, touch, the keyboard's own characters."""
    server = Server()
    driver = None
    open = PageTest.open
    js = PageTest.js
    set_fields = PageTest.set_fields
    dialog = PageTest.dialog
    close_dialog = PageTest.close_dialog
    hint_shown = PageTest.hint_shown
    answers = PageTest.answers

    @classmethod
    def setUpClass(cls):
        cls.url = cls.server.start()
        cls.driver = make_driver(390, 844)
        cls.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                   {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True})
        cls.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()

    def type_into(self, name, text):
        field = self.driver.find_element(By.NAME, name)
        self.js("arguments[0].value = ''; arguments[0].focus()", field)
        for ch in text:
            field.send_keys(ch)
        return field

    def note(self):
        return self.js("return document.getElementById('field-note').textContent")

    def test_typed_separators_and_dashes_keep_the_number_meant_and_say_so(self):
        self.open()
        cases = [  # (separator, typed, text afterwards, note)
            (',', '1.14', '1,14', 'Поле a11: точка записана как «,».'),
            (',', '−0,02', '-0,02', 'Поле a11: «−» записан как минус «-».'),
            (',', '–5', '-5', 'Поле a11: «–» записан как минус «-».'),
            (',', '‐5', '-5', 'Поле a11: «‐» записан как минус «-».'),
            ('.', '1,5', '1.5', 'Поле a11: запятая записана как «.».'),
            (',', '7x', '7', 'Поле a11: «x» не вводится: только цифры, «,» и «-».'),
        ]
        for separator, typed, after, said in cases:
            self.js("const s = document.getElementById('separator'); s.value = arguments[0]; s.dispatchEvent(new Event('change'))",
                    separator)
            field = self.type_into('a11', typed)
            self.assertEqual(field.get_attribute('value'), after, typed)
            self.assertEqual(self.note(), said, typed)
        # "1.14" typed is solved as 1,14, not as 114.
        self.js("const s = document.getElementById('separator'); s.value = ','; s.dispatchEvent(new Event('change'))")
        self.set_fields(EXAMPLE)
        self.type_into('a11', '1.14')
        self.type_into('a32', '−1,13')
        self.driver.find_element(By.ID, 'solve').click()
        want, _ = tool_json(EXAMPLE)
        WebDriverWait(self.driver, 10).until(lambda d: self.answers())
        self.assertEqual([a for _, a in self.answers()], want['answer'])

    def test_backspace_and_delete_as_input_on_any_keyboard(self):
        self.open()
        field = self.type_into('b1', '-4,16')
        # A phone keyboard sends no key, only the input: nothing of the page may refuse it.
        for kind in ('deleteContentBackward', 'deleteContentForward', 'deleteWordBackward'):
            prevented = self.js("""const e = new InputEvent('beforeinput', {inputType: arguments[1], bubbles: true, cancelable: true});
                                   arguments[0].dispatchEvent(e); return e.defaultPrevented;""", field, kind)
            self.assertFalse(prevented, kind)
        self.js("arguments[0].dispatchEvent(new KeyboardEvent('keydown', {key: 'Unidentified', keyCode: 229, bubbles: true}))", field)
        field.send_keys(Keys.BACKSPACE)
        self.assertEqual(field.get_attribute('value'), '-4,1')
        field.send_keys(Keys.HOME, Keys.DELETE)
        self.assertEqual(field.get_attribute('value'), '4,1')

    def test_plus_minus_key_clear_and_example(self):
        self.open()
        d = self.driver
        minus = d.find_element(By.ID, 'minus')
        self.assertTrue(minus.is_displayed(), 'the ± key is shown on a touch screen')
        field = d.find_element(By.NAME, 'a12')
        field.click()
        minus.click()
        self.assertEqual(field.get_attribute('value'), '2,15')
        minus.click()
        self.assertEqual(field.get_attribute('value'), '-2,15')
        d.find_element(By.ID, 'clear').click()
        self.assertEqual(self.js("return [...document.querySelectorAll('#equation-rows input')].map((e) => e.value)"), [''] * 12)
        d.find_element(By.ID, 'example').click()
        self.assertEqual(self.js("return [...document.querySelectorAll('#equation-rows input')].map((e) => e.value)"), EXAMPLE)

    def test_a_refused_field_is_named_and_gets_the_focus(self):
        self.open()
        cases = [  # (field overrides, the field named)
            ({'a22': '0'}, 'a22'),
            ({'b3': '', 'a13': '0'}, 'b3'),  # an empty field goes before a "0"
            ({'a11': '1.14'}, 'a11'),        # pasted: the parse refuses it
        ]
        for overrides, name in cases:
            self.set_fields([overrides.get(n, t) for n, t in zip(NAMES, EXAMPLE)])
            self.driver.find_element(By.ID, 'solve').click()
            WebDriverWait(self.driver, 10).until(lambda d: self.dialog())
            self.assertEqual(self.js("return document.getElementById('message-field').textContent"), f'Поле {name}.')
            self.close_dialog()
            self.assertEqual(self.driver.switch_to.active_element.get_attribute('name'), name)
            self.assertEqual(self.driver.switch_to.active_element.get_attribute('aria-invalid'), 'true')

    def test_touch_targets_and_field_text_at_390_px(self):
        self.open()
        d = self.driver
        measure = """return [...document.querySelectorAll(arguments[0])]
            .filter((e) => e.offsetParent !== null && !e.closest('[hidden]'))
            .map((e) => { const r = e.getBoundingClientRect();
                          return [e.id || e.name || e.dataset.cell || e.dataset.answer || e.textContent.trim().slice(0, 20),
                                  Math.round(r.width), Math.round(r.height)]; });"""
        targets = 'button, input, select, a[href], [data-cell], [data-answer]'
        small = [t for t in self.js(measure, targets) if t[1] < 44 or t[2] < 44]
        self.assertEqual(small, [], 'entry')
        sizes = self.js("return [...document.querySelectorAll('#equation-rows input')].map((e) => parseFloat(getComputedStyle(e).fontSize))")
        self.assertTrue(all(size >= 16 for size in sizes), sizes)
        # Each field shows its whole text.
        overflow = self.js("return [...document.querySelectorAll('#equation-rows input')].filter((e) => e.scrollWidth > e.clientWidth).map((e) => e.name)")
        self.assertEqual(overflow, [])
        self.type_into('a11', '-123456,7891')
        self.assertFalse(self.js("const e = document.querySelector('[name=a11]'); return e.scrollWidth > e.clientWidth"))
        self.set_fields(EXAMPLE)
        d.find_element(By.ID, 'solve').click()
        WebDriverWait(d, 10).until(lambda d: self.answers())
        small = [t for t in self.js(measure, targets) if t[1] < 44 or t[2] < 44]
        self.assertEqual(small, [], 'results')

    def test_hints_open_only_when_asked_and_close_on_scroll(self):
        self.open()
        d = self.driver
        d.find_element(By.ID, 'solve').click()
        WebDriverWait(d, 10).until(lambda d: self.answers())
        self.assertIsNone(self.hint_shown())
        d.find_element(By.CSS_SELECTOR, '[data-cell="2,4"]').click()
        self.assertIsNotNone(self.hint_shown())
        self.js("window.scrollBy(0, 40)")
        WebDriverWait(d, 5).until(lambda d: self.hint_shown() is None)
        d.find_element(By.CSS_SELECTOR, '[data-cell="3,5"]').click()
        self.assertIsNotNone(self.hint_shown())
        self.js("const box = document.getElementById('table-box'); box.scrollLeft += 30; box.dispatchEvent(new Event('scroll'))")
        WebDriverWait(d, 5).until(lambda d: self.hint_shown() is None)


    # ---- check my table on a phone ---------------------------------------------------------------

    entries = PageTest.entries
    check_verdicts = PageTest.check_verdicts
    axe = PageTest.axe

    def tap(self, element):
        """A tap where a person would tap: the element scrolled clear of the sticky headings first
        (a scroll closes any hint, so before the tap)."""
        self.js("arguments[0].scrollIntoView({block: 'center', inline: 'center'})", element)
        element.click()

    def open_check(self, n=3):
        self.open('#check')
        WebDriverWait(self.driver, 10).until(lambda d: d.find_elements(By.NAME, 'c1r1'))
        if n != 3:
            self.js("const s = document.getElementById('check-size'); s.value = arguments[0]; s.dispatchEvent(new Event('change'))", str(n))
        rows = 1 + n * (n + 1) // 2 + 2 * n
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script("return document.querySelectorAll('#check-body tr').length") == rows)

    def compose(self, element, steps):
        """An input method's composition, as the browser sends it: compositionstart, each step's text
        as beforeinput and input with isComposing (inputType insertText, as some keyboards send it),
        then compositionend with the last step. Gives what the field held after each step and at
        the end, and whether it kept the focus."""
        return self.js("""const [input, steps] = arguments;
            input.focus();
            input.value = '';
            input.dispatchEvent(new CompositionEvent('compositionstart', {bubbles: true, data: ''}));
            const seen = [];
            for (const step of steps) {
              const data = step.slice(-1);
              const taken = input.dispatchEvent(new InputEvent('beforeinput', {bubbles: true, cancelable: true,
                inputType: 'insertText', data, isComposing: true}));
              if (taken) {
                input.value = step;
                input.setSelectionRange(step.length, step.length);
              }
              input.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertText', data, isComposing: true}));
              seen.push([input.value, document.activeElement === input]);
            }
            input.dispatchEvent(new CompositionEvent('compositionend', {bubbles: true, data: steps[steps.length - 1]}));
            return {seen, value: input.value, focused: document.activeElement === input};""", element, steps)

    def test_input_method_composition_is_taken_when_it_ends(self):
        self.open()
        # (steps of the composition, the field's text at its end, a word of the note beside the fields)
        cases = [
            (['１', '１２', '１２．', '１２．５'], '12,5', 'точка'),     # a full-width IME
            (['-', '-0', '-0,', '-0,5'], '-0,5', None),                # a phone keyboard composing plain digits
            (['−', '−3'], '-3', '«−» записан как минус'),
            (['x', 'xy'], '', '«x» не вводится'),
        ]
        for steps, want, noted in cases:
            with self.subTest(steps=steps):
                self.js("document.getElementById('field-note').textContent = ''")
                got = self.compose(self.driver.find_element(By.NAME, 'a11'), steps)
                # While composing, the text is the input method's own.
                self.assertEqual(got['seen'], [[step, True] for step in steps])
                self.assertEqual(got['value'], want)
                if noted:
                    self.assertIn(noted, self.note())
                else:
                    self.assertEqual(self.note(), '')
        # The check grid: a number of four decimals composed is not moved on from, nor marked,
        # until the composition ends; then it is marked, and the focus stays.
        self.open_check()
        self.js("""EXAMPLE_ROWS.forEach((row, i) => row.forEach((text, j) => {
                     document.querySelector(`[name="c${j + 1}r${i + 1}"]`).value = text;
                   }));
                   document.querySelector('[name="c1r1"]').dispatchEvent(new Event('input', {bubbles: true}));"""
                .replace('EXAMPLE_ROWS', json.dumps([EXAMPLE[k:k + 4] for k in (0, 4, 8)])))
        WebDriverWait(self.driver, 10).until(lambda d: self.js("return document.getElementById('check-report').dataset.marked"))
        time.sleep(0.3)  # the marking of the first cell is done
        marked = self.js("return document.getElementById('check-report').dataset.marked")
        cell = self.driver.find_element(By.NAME, 'c1r4')
        steps = ['1', '1,', '1,0', '1,00', '1,000', '1,0000']
        got = self.js("""const [input, steps] = arguments;
            input.focus();
            input.dispatchEvent(new CompositionEvent('compositionstart', {bubbles: true, data: ''}));
            const seen = [];
            for (const step of steps) {
              input.value = step;
              input.setSelectionRange(step.length, step.length);
              input.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertText', data: step.slice(-1), isComposing: true}));
              seen.push(document.activeElement === input);
            }
            return seen;""", cell, steps)
        self.assertEqual(got, [True] * len(steps))
        time.sleep(0.4)  # longer than the marking's wait after a change
        self.assertEqual(self.js("return document.getElementById('check-report').dataset.marked"), marked)
        self.js("arguments[0].dispatchEvent(new CompositionEvent('compositionend', {bubbles: true, data: '1,0000'}))", cell)
        WebDriverWait(self.driver, 10).until(
            lambda d: self.js("return document.getElementById('check-report').dataset.marked") != marked)
        self.assertEqual(self.js("return document.activeElement.name"), 'c1r4')
        self.assertEqual(self.js("return document.querySelector('[data-cell=\"1,4\"]').dataset.verdict"), 'correct')

    def test_a_whole_table_typed_with_enter_and_filled_cells(self):
        """3 × 3 typed row by row: a number of four decimals moves on by itself, any other by Enter."""
        self.open_check()
        d = self.driver
        want, _ = tool_json(EXAMPLE)
        order = self.js("return [...document.querySelectorAll('#check-body input')].map((e) => e.name)")
        texts = {f'c{c}r{r}': text for r, row in enumerate(want['cells']) for c, text in enumerate(row) if r and c and text}
        self.assertEqual(sorted(order), sorted(texts))
        # Row by row, as a person writes.
        self.assertEqual(order, sorted(order, key=lambda name: tuple(map(int, name[1:].split('r')))[::-1]))
        d.find_element(By.NAME, order[0]).click()
        moved_by_itself = 0
        for name in order:
            self.assertEqual(d.switch_to.active_element.get_attribute('name'), name)
            d.switch_to.active_element.send_keys(texts[name])
            if re.fullmatch(r'-?\d+,\d{4}', texts[name]):
                moved_by_itself += 1
            else:
                self.assertEqual(d.switch_to.active_element.get_attribute('name'), name, 'only a filled cell moves on')
                d.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertGreater(moved_by_itself, 40)
        self.assertEqual(self.entries(), grid_of(want['cells']))
        WebDriverWait(d, 10).until(lambda d: self.check_verdicts() and set(self.check_verdicts().values()) == {'correct'})
        # An edit inside a filled number keeps the focus; so does a deletion that leaves four decimals.
        cell = d.find_element(By.NAME, 'c2r5')
        self.tap(cell)
        cell.send_keys(Keys.END, Keys.ARROW_LEFT, Keys.BACKSPACE, '9')
        self.assertEqual(cell.get_attribute('value'), '-0,5291')
        self.assertEqual(d.switch_to.active_element.get_attribute('name'), 'c2r5')
        cell.send_keys(Keys.END, '7', Keys.BACKSPACE)
        self.assertEqual(d.switch_to.active_element.get_attribute('name'), 'c2r5')
        # The arrows: up and down in the column over the gaps, left and right at the ends of the text.
        moves = [  # (from, keys, to)
            ('c2r5', [Keys.ARROW_DOWN], 'c2r6'),
            ('c2r5', [Keys.ARROW_UP], 'c2r4'),
            ('c3r8', [Keys.ARROW_UP, Keys.ARROW_UP], 'c3r6'),
            ('c2r7', [Keys.ARROW_DOWN], 'c2r11'),   # c2r8 to c2r10 are not written
            ('c2r5', [Keys.HOME, Keys.ARROW_LEFT], 'c7r4'),
            ('c7r4', [Keys.END, Keys.ARROW_RIGHT], 'c2r5'),
            ('c1r1', [Keys.END, Keys.ARROW_LEFT], 'c1r1'),  # inside the text the caret moves
            ('c4r12', [Keys.SHIFT, Keys.ENTER], 'c1r12'),
        ]
        for start, keys, end in moves:
            self.js("const e = document.querySelector(`[name=${arguments[0]}]`); e.focus(); e.setSelectionRange(1, 1);", start)
            d.switch_to.active_element.send_keys(*keys)
            self.assertEqual(d.switch_to.active_element.get_attribute('name'), end, (start, keys))

    def test_headings_and_row_labels_stay_in_sight_while_the_table_scrolls(self):
        d = self.driver
        rect = "const r = document.querySelector(arguments[0]).getBoundingClientRect(); return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};"
        on_top = "const e = document.querySelector(arguments[0]); const r = e.getBoundingClientRect(); " \
                 "return e.contains(document.elementFromPoint(r.left + 5, r.top + 5));"
        for screen, n, box in (('#check', 5, '#check-box'), ('#solve', 3, '#table-box'), ('#solve', 6, '#table-box')):
            with self.subTest(screen=screen, n=n):
                if screen == '#check':
                    self.open_check(n)
                else:
                    self.open()
                    if n != 3:
                        WebDriverWait(d, 10).until(lambda d: d.execute_script('return document.documentElement.dataset.sizes'))
                        self.js("const s = document.getElementById('size'); s.value = arguments[0]; s.dispatchEvent(new Event('change'))", str(n))
                        self.set_fields(shape_system(n))
                    d.find_element(By.ID, 'solve').click()
                    WebDriverWait(d, 10).until(lambda d: self.answers())
                self.js("document.querySelector(arguments[0]).scrollIntoView()", box)
                self.js("const b = document.querySelector(arguments[0]); b.scrollLeft = b.scrollWidth; b.scrollTop = b.scrollHeight;", box)
                scrolled = self.js("const b = document.querySelector(arguments[0]); return [b.scrollLeft, b.scrollTop];", box)
                self.assertGreater(scrolled[0], 0, 'the table is wider than a phone')
                outer = self.js(rect, box)
                rows = self.js("return document.querySelectorAll(arguments[0] + ' tr').length", box)
                last = rows - 1
                # A column heading far to the right is at the box's top; the last row's label at its left.
                heading = self.js(rect, f'{box} [data-cell="{n + 4},0"]')
                label = self.js(rect, f'{box} [data-cell="0,{last}"]')
                if scrolled[1] > 0:
                    self.assertAlmostEqual(heading['top'], outer['top'], delta=1.5)
                else:  # the whole height in the box: the headings at the top of the table itself
                    self.assertGreaterEqual(heading['top'], outer['top'])
                    self.assertLessEqual(heading['bottom'], outer['bottom'])
                self.assertAlmostEqual(label['left'], outer['left'], delta=1.5)
                self.assertTrue(self.js(on_top, f'{box} [data-cell="{n + 4},0"]'), 'the heading is not covered')
                self.assertTrue(self.js(on_top, f'{box} [data-cell="0,{last}"]'), 'the row label is not covered')
                # Each label shows its row's number, which the hints name.
                numbers = self.js("return [...document.querySelectorAll(arguments[0] + ' .row-no')].map((e) => e.textContent)", box)
                self.assertEqual(numbers, [str(r) for r in range(1, rows)])
                if screen == '#check' or n == 6:
                    SHOTS.mkdir(parents=True, exist_ok=True)
                    d.save_screenshot(str(SHOTS / f'sticky-{screen[1:]}-{n}-390x844.png'))

    def test_hint_short_first_beside_its_row_whole_on_request(self):
        self.open()
        d = self.driver
        d.find_element(By.ID, 'solve').click()
        WebDriverWait(d, 10).until(lambda d: self.answers())
        want, _ = tool_json(EXAMPLE)
        hint_of = {tuple(e['cell']): (e['hint'], e['text']) for e in want['explain']}
        self.assertIsNone(self.hint_shown(), 'no hint opens by itself')
        geometry = """const cell = document.querySelector(arguments[0]); const row = cell.closest('tr').getBoundingClientRect();
            const h = document.getElementById('cell-hint').getBoundingClientRect();
            const box = (r) => ({left: r.left, top: r.top, right: r.right, bottom: r.bottom});
            return {row: box(row), hint: box(h), height: innerHeight};"""
        shown = lambda: self.js("return document.getElementById('cell-hint').firstChild?.textContent ?? null")
        # Cells from the top of the table to its foot, the last one near the screen's lower edge.
        cells = [(2, 4), (1, 1), (6, 4), (7, 12), (4, 12), (3, 10)]
        for c, r in cells:
            with self.subTest(cell=(c, r)):
                hint, text = hint_of[(c, r)]
                selector = f'[data-cell="{c},{r}"]'
                self.js("document.querySelector(arguments[0]).scrollIntoView({block: arguments[1]})", selector,
                        'end' if r >= 10 else 'center')
                self.tap(d.find_element(By.CSS_SELECTOR, selector))
                WebDriverWait(d, 5).until(lambda d: self.hint_shown())
                short = shown()
                # Up to the text written; a given number (no arrow) all after the cell's place.
                self.assertTrue(short.endswith(text) or ' → ' not in hint, short)
                self.assertIn(short, hint)
                self.assertNotIn('Строка', short)
                self.assertLess(len(short), len(hint))
                g = self.js(geometry, selector)
                self.assertFalse(overlaps(g['hint'], g['row']), g)
                self.assertGreaterEqual(g['hint']['top'], 0, g)
                self.assertLessEqual(g['hint']['bottom'], g['height'], g)
                more = d.find_element(By.CSS_SELECTOR, '#cell-hint .hint-more')
                self.assertEqual(more.text, 'подробнее')
                if (c, r) == (2, 4):
                    self.axe('a short hint on a phone')
                if (c, r) == (3, 10):
                    SHOTS.mkdir(parents=True, exist_ok=True)
                    d.save_screenshot(str(SHOTS / 'hint-short-390x844.png'))
                more.click()
                self.assertEqual(shown(), hint)
                self.assertEqual(more.text, 'короче')
                g = self.js(geometry, selector)
                self.assertFalse(overlaps(g['hint'], g['row']), g)
                if (c, r) == (3, 10):
                    d.save_screenshot(str(SHOTS / 'hint-whole-390x844.png'))
                # Closed on scroll.
                self.js("window.scrollBy(0, scrollY > 40 ? -40 : 40)")
                WebDriverWait(d, 5).until(lambda d: self.hint_shown() is None)
        # The formula with its numbers and the text written, as the tool writes them.
        self.tap(d.find_element(By.CSS_SELECTOR, '[data-cell="2,4"]'))
        self.assertEqual(shown(), 'a′12 = a12 / a11 = -2,15 / 1,14 = -1,8859649122807 → -1,8860')
        # A given number has no arrow: its short form is what follows the cell's place.
        self.tap(d.find_element(By.CSS_SELECTOR, '[data-cell="1,1"]'))
        self.assertEqual(shown(), 'a11 = 1,14 (коэффициент системы; дальше в расчёте используется само это число)')
        SHOTS.mkdir(parents=True, exist_ok=True)
        self.open_check()
        d.find_element(By.ID, 'check-from-fields').click()
        WebDriverWait(d, 10).until(lambda d: self.check_verdicts())
        d.save_screenshot(str(SHOTS / 'check-touch-390x844.png'))

def tests_of(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from tests_of(test)
        else:
            yield test


if __name__ == '__main__':
    # GoogleTest's shard variables (GTEST_TOTAL_SHARDS=n, GTEST_SHARD_INDEX=i, as scripts/halves.sh
    # sets them) run every n-th test from the i-th on (each in its own browser), so that n processes
    # side by side run them all: the tests mostly wait on the page.
    if 'GTEST_TOTAL_SHARDS' not in os.environ:
        unittest.main(verbosity=2)
    index, count = int(os.environ['GTEST_SHARD_INDEX']), int(os.environ['GTEST_TOTAL_SHARDS'])
    every = list(tests_of(unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])))
    chosen = unittest.TestSuite(test for k, test in enumerate(every) if k % count == index)
    sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(chosen).wasSuccessful() else 1)
