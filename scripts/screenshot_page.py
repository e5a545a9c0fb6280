#!/usr/bin/env python3
"""The README's pictures of the page on a phone (390 × 844 CSS px, touch, twice the pixels):
the solve screen after Решить with the answer in view, and the check screen (from its variant
field to its report) with a student's table of a worksheet's task marked, its answer lines and the
score. Run by
scripts/screenshot-page.sh, which builds the site first.

  screenshot_page.py SITE OUT-FOLDER [WIDTH]

WIDTH (390 unless given) other than 390 makes the same pictures at that width, without touch,
named after it: for looking at the page on a laptop.
"""
import base64
import json
import pathlib
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

ROOT = pathlib.Path(__file__).resolve().parent.parent
TOOL = ['node', str(ROOT / 'build-web' / 'trivekta-table.mjs')]
VARIANT = '2026-2'


def tool(*args):
    return subprocess.run([*TOOL, *args], capture_output=True, text=True, check=True).stdout


def student_table():
    """The task of VARIANT worked by hand with one slip (row 5, column x3, carried on) and its answer."""
    system = tool('generate', '--count', '2', '--seed', '2026', '--separator', ',', '--format', 'lines').splitlines()[1]
    rows = [line.split(';')[1:] for line in
            tool('--format', 'csv', '--separator', ',', '--', *system.split(';')).splitlines()[1:13]]
    rows[4][2] = '-9,1437'
    return rows, ['0,9131', '-2,1032', '']


def driver_for(width, height, touch):
    options = webdriver.ChromeOptions()
    for arg in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--hide-scrollbars',
                f'--window-size={width},{height}', '--lang=ru-RU'):
        options.add_argument(arg)
    options.add_experimental_option('prefs', {'intl.accept_languages': 'ru-RU,ru'})
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                           {'width': width, 'height': height, 'deviceScaleFactor': 2, 'mobile': touch})
    if touch:
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
    return driver


def save(driver, path, between=None):
    """The screen as PNG; with `between` (two selectors), the page from the top of the first element
    to the foot of the second, across the whole width."""
    params = {'format': 'png'}
    if between:
        top, bottom = driver.execute_script("""const [a, b] = [...arguments].map((s) => document.querySelector(s).getBoundingClientRect());
            return [a.top + scrollY, b.bottom + scrollY];""", *between)
        params.update(captureBeyondViewport=True,
                      clip={'x': 0, 'y': top - 8, 'width': driver.execute_script('return innerWidth'),
                            'height': bottom - top + 16, 'scale': 1})
    path.write_bytes(base64.b64decode(driver.execute_cdp_cmd('Page.captureScreenshot', params)['data']))
    print(path)


def main():
    site, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    width = int(sys.argv[3]) if len(sys.argv) > 3 else 390
    phone = width == 390
    suffix = 'phone' if phone else str(width)
    out.mkdir(parents=True, exist_ok=True)
    rows, answers = student_table()
    server = subprocess.Popen([sys.executable, str(ROOT / 'scripts/web_serve.py'), '--port', '0', str(site)],
                              stdout=subprocess.PIPE, text=True)
    driver = driver_for(width, 844 if phone else 900, phone)
    try:
        url = server.stdout.readline().strip()
        driver.get(url)
        driver.execute_script('localStorage.clear()')
        driver.refresh()
        WebDriverWait(driver, 30).until(lambda d: d.execute_script('return document.documentElement.dataset.ready'))
        driver.find_element(By.ID, 'solve').click()
        WebDriverWait(driver, 30).until(lambda d: d.find_elements(By.CSS_SELECTOR, '[data-answer]'))
        time.sleep(0.5)  # the answer's face and the scroll to the answer
        save(driver, out / f'web-{suffix}-solve.png')

        # A worksheet's task, opened on the check screen from the sheet, and the student's table.
        driver.get(url + '#sheets')
        WebDriverWait(driver, 30).until(lambda d: d.execute_script('return document.documentElement.dataset.ready'))
        count = driver.find_element(By.ID, 'sheet-count')
        count.clear()
        count.send_keys('2')
        driver.find_element(By.ID, 'sheet-make').click()
        WebDriverWait(driver, 30).until(lambda d: d.find_elements(By.CSS_SELECTOR, '#sheet button.check-variant'))
        driver.execute_script("document.querySelectorAll('#sheet button.check-variant')[1].click()")
        WebDriverWait(driver, 30).until(lambda d: d.find_elements(By.NAME, 'x3'))
        driver.execute_script("""const [rows, answers] = arguments;
            rows.forEach((row, r) => row.forEach((text, c) => {
              const input = document.querySelector(`[name="c${c + 1}r${r + 1}"]`);
              if (input) input.value = text;
            }));
            answers.forEach((text, i) => { document.querySelector(`[name="x${i + 1}"]`).value = text; });
            document.querySelector('[name="x1"]').dispatchEvent(new Event('input', {bubbles: true}));""", rows, answers)
        WebDriverWait(driver, 30).until(lambda d: d.find_elements(By.CSS_SELECTOR, '#check-report p.score'))
        driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0)")
        time.sleep(0.3)
        save(driver, out / f'web-{suffix}-check.png', between=('.check-actions', '#check-report'))
        assert VARIANT in driver.find_element(By.ID, 'check-variant').get_attribute('value')
    finally:
        driver.quit()
        server.terminate()
        server.wait(timeout=10)
        server.stdout.close()


if __name__ == '__main__':
    main()
