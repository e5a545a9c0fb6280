#!/usr/bin/env python3
"""The test server (scripts/web_serve.py) on 127.0.0.1: its --native-tool endpoint runs a program,
so it must answer the page alone, never another web site; and no request path gets anything but
a file of the site or a plain error.

  python3 tests/web/test_serve.py    (run by scripts/test-web-page.sh)
"""
import http.client
import json
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Stands in for trivekta-table: leaves a mark that it ran, and echoes what it got.
FAKE_TOOL = """#!/usr/bin/env python3
import json, pathlib, sys
pathlib.Path(sys.argv[0]).with_name('ran').touch()
sys.stdout.write(json.dumps({'args': sys.argv[1:], 'stdin': sys.stdin.read()}))
sys.stderr.buffer.write(b'message \\xff')
sys.exit(3)
"""


SITE_POLICY = "default-src 'none'; frame-ancestors 'none'"
PAGE_LINK = '<a.wasm>; rel=preload; as=fetch'


def with_headers(site):
    """The headers the site asks its host for, as the site script writes them (the server adds the
    one that guards the tool's stand-in)."""
    (site / '_headers').write_text(f"/*\n  Content-Security-Policy: {SITE_POLICY}\n  Referrer-Policy: no-referrer\n"
                                   f"/index.html\n  Link: {PAGE_LINK}\n", encoding='utf-8')


class ServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        tmp = pathlib.Path(cls.tmp.name)
        site = tmp / 'site'
        (site / 'fonts').mkdir(parents=True)
        (site / 'index.html').write_text('<!doctype html><title>t</title>', encoding='utf-8')
        (site / 'fonts' / 'a.woff').write_bytes(b'font')
        # Precompressed neighbours as the site script makes them: the server sends them as they are,
        # so stand-in bytes show which file went out.
        (site / 'index.html.br').write_bytes(b'brotli index')
        (site / 'app.mjs').write_text('export {};', encoding='utf-8')
        (site / 'app.mjs.br').write_bytes(b'brotli app')
        (site / 'app.mjs.gz').write_bytes(b'gzip app')
        (site / 'style.css').write_text('p {}', encoding='utf-8')
        (site / 'style.css.gz').write_bytes(b'gzip style')
        with_headers(site)
        (tmp / 'secret.txt').write_text('outside the site', encoding='utf-8')
        cls.tool = tmp / 'bin' / 'tool'
        cls.tool.parent.mkdir()
        cls.tool.write_text(FAKE_TOOL, encoding='utf-8')
        cls.tool.chmod(0o755)
        cls.marker = cls.tool.with_name('ran')
        cls.proc = subprocess.Popen([sys.executable, str(ROOT / 'scripts/web_serve.py'), '--port', '0',
                                     '--native-tool', str(cls.tool), str(site)],
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        cls.url = cls.proc.stdout.readline().strip()
        token_line = cls.proc.stdout.readline().strip()
        assert token_line.startswith('token: '), token_line
        cls.token = token_line[len('token: '):]
        cls.port = int(cls.url.rsplit(':', 1)[1].strip('/'))
        cls.origin = f'http://127.0.0.1:{cls.port}'

    @classmethod
    def tearDownClass(cls):
        cls.proc.send_signal(signal.SIGINT)
        cls.proc.wait(timeout=10)
        stderr = cls.proc.stderr.read()
        cls.proc.stdout.close()
        cls.proc.stderr.close()
        cls.tmp.cleanup()
        # No request may have left a traceback behind.
        assert 'Traceback' not in stderr, stderr

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        try:
            connection.putrequest(method, path, skip_host=True, skip_accept_encoding=True)
            headers = {'Host': f'127.0.0.1:{self.port}', **(headers or {})}
            if body is not None:
                headers.setdefault('Content-Length', str(len(body)))
            for name, value in headers.items():
                if value is not None:
                    connection.putheader(name, value)
            connection.endheaders(body)
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def page_headers(self, **overrides):
        """What the page's own XMLHttpRequest sends."""
        headers = {'Origin': self.origin, 'Content-Type': 'application/json', 'X-Trivekta-Token': self.token,
                   'Sec-Fetch-Site': 'same-origin'}
        headers.update({k.replace('_', '-'): v for k, v in overrides.items()})
        return headers

    def test_the_page_runs_the_tool_with_its_arguments_and_input(self):
        self.marker.unlink(missing_ok=True)
        body = json.dumps({'args': ['check', '-', 'ы'], 'stdin': '1;2\n'}).encode()
        status, headers, answer = self.request('POST', '/__tool', body, self.page_headers())
        self.assertEqual(status, 200, answer)
        result = json.loads(answer)
        self.assertEqual(result['status'], 3)
        self.assertEqual(json.loads(result['stdout']), {'args': ['check', '-', 'ы'], 'stdin': '1;2\n'})
        self.assertEqual(result['stderr'], 'message \ufffd')  # a byte that is no UTF-8 is no crash
        self.assertNotIn('Access-Control-Allow-Origin', headers)

    def test_the_stand_in_carries_the_token_and_no_other_site_may_load_it(self):
        status, headers, body = self.request('GET', '/worker.mjs')
        self.assertEqual(status, 200)
        self.assertIn(json.dumps(self.token), body.decode())
        self.assertEqual(headers['Cross-Origin-Resource-Policy'], 'same-origin')
        self.assertNotIn('Access-Control-Allow-Origin', headers)

    def test_requests_that_are_not_the_pages_own_never_run_the_tool(self):
        body = json.dumps({'args': ['--version'], 'stdin': ''}).encode()
        cases = [
            # (what differs from the page's own request, status)
            ({'Content_Type': 'text/plain'}, 415),            # a "simple" request: no preflight
            ({'Content_Type': 'application/x-www-form-urlencoded'}, 415),
            ({'Content_Type': 'multipart/form-data; boundary=x'}, 415),
            ({'Content_Type': None}, 415),
            ({'X_Trivekta_Token': None}, 403),
            ({'X_Trivekta_Token': 'guess'}, 403),
            ({'X_Trivekta_Token': ''}, 403),
            ({'Origin': 'http://evil.example'}, 403),
            ({'Origin': 'null'}, 403),
            ({'Origin': None}, 403),
            ({'Origin': f'http://localhost:{self.port}'}, 403),   # another origin, though the same machine
            ({'Sec_Fetch_Site': 'cross-site'}, 403),
            ({'Sec_Fetch_Site': 'same-site'}, 403),
            ({'Host': f'evil.example:{self.port}', 'Origin': f'http://evil.example:{self.port}'}, 403),  # DNS rebinding
        ]
        for overrides, want in cases:
            with self.subTest(overrides=overrides):
                self.marker.unlink(missing_ok=True)
                status, headers, _ = self.request('POST', '/__tool', body, self.page_headers(**overrides))
                self.assertEqual(status, want)
                self.assertNotIn('Access-Control-Allow-Origin', headers)
                self.assertFalse(self.marker.exists(), 'the tool ran')

    def test_no_preflight_is_granted(self):
        status, headers, _ = self.request('OPTIONS', '/__tool', headers={
            'Origin': 'http://evil.example', 'Access-Control-Request-Method': 'POST',
            'Access-Control-Request-Headers': 'content-type,x-trivekta-token'})
        self.assertNotEqual(status, 200)
        self.assertNotIn('Access-Control-Allow-Origin', headers)
        self.assertNotIn('Access-Control-Allow-Headers', headers)

    def test_malformed_runs_are_refused_with_400(self):
        cases = [
            b'not json',
            b'\xff\xfe',
            b'[]',
            b'{"stdin": ""}',
            b'{"args": "--version"}',
            b'{"args": [1, 2]}',
            b'{"args": ["a\\u0000b"]}',
            b'{"args": [], "stdin": 5}',
            b'{"args": ["\\ud800"]}',
        ]
        for body in cases:
            with self.subTest(body=body):
                self.marker.unlink(missing_ok=True)
                status, _, _ = self.request('POST', '/__tool', body, self.page_headers())
                self.assertEqual(status, 400)
                self.assertFalse(self.marker.exists())

    def test_sizes_that_cannot_be_read(self):
        for length, want in (('abc', 411), ('-5', 413), (str(1 << 40), 413)):
            with self.subTest(length=length):
                status, _, _ = self.request('POST', '/__tool', b'{}', self.page_headers(Content_Length=length))
                self.assertEqual(status, want)

    def test_paths(self):
        cases = [
            ('/', 200, b'<!doctype'),
            ('/index.html', 200, b'<!doctype'),
            ('/fonts/a.woff', 200, b'font'),
            ('/fonts/', 404, None),            # no listing of a folder
            ('/fonts', 301, None),
            ('/missing.js', 404, None),
            ('/%00', 400, None),
            ('/index.html%00.js', 400, None),
            ('/../secret.txt', 400, None),
            ('/fonts/../../secret.txt', 400, None),
            ('/%2e%2e/secret.txt', 400, None),
            ('/..%2fsecret.txt', 400, None),
            ('/fonts%5c..%5c..%5csecret.txt', 400, None),
            ('/%ff', 400, None),
            ('secret.txt', 400, None),
            ('/__tool', 404, None),
            ('/_headers', 404, None),          # the host's settings are not served
            ('/%5fheaders', 404, None),
            ('/index.html?x=%00', 200, b'<!doctype'),  # a query is not part of the path
        ]
        for path, want, start in cases:
            with self.subTest(path=path):
                status, headers, body = self.request('GET', path)
                self.assertEqual(status, want)
                self.assertNotIn(b'outside the site', body)
                self.assertNotIn(b'Directory listing', body)
                if start is not None:
                    self.assertTrue(body.startswith(start), body[:40])
                self.assertEqual(headers.get('Cross-Origin-Resource-Policy'), 'same-origin')
                self.assertEqual(headers.get('Content-Security-Policy'), SITE_POLICY)
                self.assertEqual(headers.get('Referrer-Policy'), 'no-referrer')
                # A path's own headers go with that path alone.
                self.assertEqual(headers.get('Link'), PAGE_LINK if path.startswith('/index.html') and want == 200 else None)
        status, _, _ = self.request('HEAD', '/%00')
        self.assertEqual(status, 400)


    def test_precompressed_files_go_only_to_requests_that_take_them(self):
        # (path, Accept-Encoding, the coding sent or None, the body, Content-Type)
        js, css, html = 'text/javascript', 'text/css', 'text/html'
        cases = [
            ('/app.mjs', None, None, b'export {};', js),
            ('/app.mjs', 'gzip, deflate, br, zstd', 'br', b'brotli app', js),
            ('/app.mjs', 'BR', 'br', b'brotli app', js),
            ('/app.mjs', 'gzip', 'gzip', b'gzip app', js),
            ('/app.mjs', 'br;q=0, gzip', 'gzip', b'gzip app', js),
            ('/app.mjs', 'br;q=0, gzip;q=0.0', None, b'export {};', js),
            ('/app.mjs', 'gzip;q=0.5, br;q=0.001', 'br', b'brotli app', js),
            ('/app.mjs', '*', 'br', b'brotli app', js),
            ('/app.mjs', 'gzip;q=0, *', 'br', b'brotli app', js),
            ('/app.mjs', '*;q=0', None, b'export {};', js),
            ('/app.mjs', 'br;q=zero', None, b'export {};', js),
            ('/app.mjs', 'identity', None, b'export {};', js),
            ('/app.mjs', 'deflate, compress', None, b'export {};', js),
            ('/app.mjs?v=1', 'br', 'br', b'brotli app', js),
            ('/style.css', 'br, gzip', 'gzip', b'gzip style', css),
            ('/style.css', 'br', None, b'p {}', css),
            ('/', 'br', 'br', b'brotli index', html),
            ('/index.html', 'gzip', None, b'<!doctype', html),
        ]
        for path, accept, coding, body_start, kind in cases:
            with self.subTest(path=path, accept=accept):
                status, headers, body = self.request('GET', path, headers={'Accept-Encoding': accept})
                headers = {name.lower(): value for name, value in headers.items()}
                self.assertEqual(status, 200)
                self.assertEqual(headers.get('content-encoding'), coding)
                self.assertTrue(body.startswith(body_start), body)
                self.assertEqual(int(headers['content-length']), len(body))
                self.assertEqual(headers['content-type'], kind)
                # Every answer for a file that has neighbours tells caches that it depends on the header.
                self.assertEqual(headers.get('vary'), 'Accept-Encoding')
                self.assertTrue(headers.get('content-security-policy', '').startswith("default-src 'none'"))
        # A file without neighbours is sent as it is, and says nothing of Accept-Encoding.
        status, headers, body = self.request('GET', '/fonts/a.woff', headers={'Accept-Encoding': 'br, gzip'})
        self.assertEqual((status, body, headers.get('Content-Encoding'), headers.get('Vary')), (200, b'font', None, None))
        # HEAD tells what GET would send.
        status, headers, body = self.request('HEAD', '/app.mjs', headers={'Accept-Encoding': 'br'})
        self.assertEqual((status, headers.get('Content-Encoding'), headers['Content-Length'], body), (200, 'br', '10', b''))
        # A copy still good is confirmed, not sent again.
        status, headers, body = self.request('GET', '/app.mjs', headers={
            'Accept-Encoding': 'br', 'If-Modified-Since': 'Fri, 01 Jan 2100 00:00:00 GMT'})
        self.assertEqual((status, body, headers.get('Vary')), (304, b'', 'Accept-Encoding'))
        # One connection kept alive for requests of both kinds: each gets its own answer.
        connection = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        try:
            for accept, want in (('br', b'brotli app'), ('identity', b'export {};'), ('gzip', b'gzip app')):
                connection.request('GET', '/app.mjs', headers={'Accept-Encoding': accept})
                self.assertEqual(connection.getresponse().read(), want)
            connection.request('GET', '/fonts/a.woff', headers={'Accept-Encoding': 'br'})
            response = connection.getresponse()
            response.read()
            self.assertIsNone(response.getheader('Vary'))
        finally:
            connection.close()


class CacheHeaderTest(unittest.TestCase):
    def test_files_are_cacheable_only_when_asked(self):
        with tempfile.TemporaryDirectory() as tmp:
            (pathlib.Path(tmp) / 'a.mjs').write_text('export {};', encoding='utf-8')
            with_headers(pathlib.Path(tmp))
            cases = [
                ([], 'no-cache'),
                (['--cache-seconds', '600'], 'max-age=600'),
                (['--cache-seconds', '600', '--cache-only', '.mjs'], 'max-age=600'),
                (['--cache-seconds', '600', '--cache-only', '.wasm'], 'no-cache'),
            ]
            for extra, want in cases:
                proc = subprocess.Popen([sys.executable, str(ROOT / 'scripts/web_serve.py'), '--port', '0', *extra, tmp],
                                        stdout=subprocess.PIPE, text=True)
                try:
                    url = proc.stdout.readline().strip()
                    connection = http.client.HTTPConnection('127.0.0.1', int(url.rsplit(':', 1)[1].strip('/')), timeout=10)
                    connection.request('GET', '/a.mjs')
                    response = connection.getresponse()
                    response.read()
                    connection.close()
                    self.assertEqual(response.getheader('Cache-Control'), want)
                    self.assertEqual(response.getheader('Content-Type'), 'text/javascript')
                finally:
                    proc.send_signal(signal.SIGINT)
                    proc.wait(timeout=10)
                    proc.stdout.close()


class StartTest(unittest.TestCase):
    def serve(self, site, *extra):
        return subprocess.Popen([sys.executable, str(ROOT / 'scripts/web_serve.py'), '--port', '0', *extra, str(site)],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_a_folder_without_the_sites_headers_or_with_others_is_not_served(self):
        cases = {'no _headers': None, 'not for every file': '/index.html\n  Referrer-Policy: no-referrer\n',
                 'not a header': '/*\n  nosniff\n', 'a header before any path': '  Referrer-Policy: no-referrer\n/*\n',
                 'a path twice': '/*\n  Referrer-Policy: no-referrer\n/*\n  X-Frame-Options: DENY\n'}
        for wrong, text in cases.items():
            with self.subTest(wrong), tempfile.TemporaryDirectory() as tmp:
                if text is not None:
                    (pathlib.Path(tmp) / '_headers').write_text(text, encoding='utf-8')
                proc = self.serve(tmp)
                out, err = proc.communicate(timeout=10)
                self.assertNotEqual(proc.returncode, 0)
                self.assertEqual(out, '')
                self.assertIn('_headers', err)

    def test_requests_held_back_or_failed_when_asked(self):
        cases = {  # the option: the requests in their order, and whether each is answered (or its status)
            ('--only-page',): (('/', True), ('/index.html', True), ('/a.mjs', False), ('/index.html.br', False)),
            ('--fail-first', '/a.mjs'): (('/a.mjs', 503), ('/a.mjs', True), ('/index.html', True)),
        }
        with tempfile.TemporaryDirectory() as tmp:
            site = pathlib.Path(tmp)
            (site / 'index.html').write_text('<!doctype html>', encoding='utf-8')
            (site / 'a.mjs').write_text('export {};', encoding='utf-8')
            with_headers(site)
            for option, requests in cases.items():
                proc = self.serve(site, *option)
                try:
                    port = int(proc.stdout.readline().strip().rsplit(':', 1)[1].strip('/'))
                    for k, (path, answered) in enumerate(requests):
                        with self.subTest(option=option, request=k, path=path):
                            # A second is long enough to see an answer that never comes; a busy
                            # machine may take longer for one that does.
                            connection = http.client.HTTPConnection('127.0.0.1', port, timeout=30 if answered else 1)
                            try:
                                connection.request('GET', path)
                                self.assertEqual(connection.getresponse().status, 200 if answered is True else answered)
                                self.assertTrue(answered)
                            except TimeoutError:
                                self.assertFalse(answered)
                            finally:
                                connection.close()
                finally:
                    proc.kill()
                    proc.communicate()


class SlowLineTest(unittest.TestCase):
    """--latency-ms and --down-kbps: every answer waits the latency, and all of them share the one
    downstream rate, on however many connections they go. Only lower bounds are held: a busy
    machine can make an answer later, never earlier."""
    LATENCY = 0.3
    RATE = 100_000  # bytes a second: 800 kbit/s

    def test_answers_wait_the_latency_and_share_the_rate(self):
        with tempfile.TemporaryDirectory() as tmp:
            site = pathlib.Path(tmp) / 'site'
            site.mkdir()
            files = {'small.txt': b'a few bytes', 'a.bin': os.urandom(50_000), 'b.bin': os.urandom(50_000)}
            for name, data in files.items():
                (site / name).write_bytes(data)
            with_headers(site)
            log = pathlib.Path(tmp) / 'responses'
            proc = subprocess.Popen([sys.executable, str(ROOT / 'scripts/web_serve.py'), '--port', '0',
                                     '--response-log', str(log), '--latency-ms', str(self.LATENCY * 1000),
                                     '--down-kbps', str(self.RATE * 8 / 1000), str(site)],
                                    stdout=subprocess.PIPE, text=True)
            try:
                port = int(proc.stdout.readline().strip().rsplit(':', 1)[1].strip('/'))
                cases = [  # (files asked for at once, each on its own connection; the least time for all)
                    (['small.txt'], self.LATENCY),
                    (['a.bin'], self.LATENCY + 50_000 / self.RATE),
                    # Two at once take twice as long as one: the line is shared, not each connection's.
                    (['a.bin', 'b.bin'], self.LATENCY + 100_000 / self.RATE),
                ]
                for names, least in cases:
                    got = {}

                    def fetch(name):
                        connection = http.client.HTTPConnection('127.0.0.1', port, timeout=30)
                        connection.request('GET', '/' + name)
                        got[name] = connection.getresponse().read()
                        connection.close()

                    began = time.monotonic()
                    threads = [threading.Thread(target=fetch, args=(name,)) for name in names]
                    for thread in threads:
                        thread.start()
                    for thread in threads:
                        thread.join()
                    took = time.monotonic() - began
                    self.assertEqual(got, {name: files[name] for name in names}, names)
                    self.assertGreaterEqual(took, least * 0.98, names)
            finally:
                proc.send_signal(signal.SIGINT)
                proc.wait(timeout=10)
                proc.stdout.close()
            # The log says when each was asked for and when its last byte went.
            for line in log.read_text(encoding='utf-8').splitlines():
                path, _, _, _, body, asked, done = line.split()
                self.assertGreaterEqual(float(done) - float(asked), (self.LATENCY + int(body) / self.RATE) * 1000 * 0.98, line)


if __name__ == '__main__':
    os.environ.pop('http_proxy', None)
    unittest.main(verbosity=2)
