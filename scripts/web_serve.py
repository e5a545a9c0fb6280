#!/usr/bin/env python3
"""Serves build-web/site on 127.0.0.1 with the site's security headers (its file _headers, which
scripts/web_site.py writes and which is not served itself).

  web_serve.py [--port N] [--cache-seconds S [--cache-only SUFFIX]...] [--native-tool PATH]
              [--response-log FILE] [--latency-ms MS --down-kbps K] [--only-page] [--fail-first PATH]
              SITE

Prints the site's address on the first line.

--native-tool is for the page's tests on a machine without the WebAssembly build: worker.mjs, the
solver's worker, is then answered by a stand-in that hands each run to the native trivekta-table
through POST /__tool, so that the page can be tested before the module exists. The site itself
never uses it. Since that endpoint runs a program, it answers only the page itself: a same-origin
request to this server's own host name, with Content-Type application/json and the token printed
on the second line at start ("token: …"). The page's worker gets the token inside the stand-in, a
same-origin script that another site can neither start as its worker nor load or read as a module
(workers must be same-origin, module scripts need CORS, which this server never grants, and every
answer carries Cross-Origin-Resource-Policy: same-origin).

A file with a precompressed neighbour (NAME.br, NAME.gz, made by scripts/web_site.py) is sent as
that neighbour, with Content-Encoding and Vary: Accept-Encoding, to a request whose
Accept-Encoding takes it (brotli first); any other request gets the file as it is.

--response-log FILE appends a line for each file sent or found unchanged (304): "PATH STATUS
ENCODING HEADER-BYTES BODY-BYTES ASKED-MS DONE-MS", as they went out (the tests add up what a visit
costs); the two times are when the request came and when its last byte went, in milliseconds
since the server started.

--latency-ms MS and --down-kbps K make the server a slow line, as a phone's: each answer waits MS
before its first byte, and all answers share K kilobits a second downstream, whichever connection
or thread sends them. A browser's own throttling slows the page's fetches but not those a worker
makes itself; this slows everything the browser asks alike.

--fail-first PATH answers the first request for PATH with 503 and the later ones as usual: the
tests see what the page does when a file it fetched ahead of need did not come.

--only-page answers the page itself (/ and /index.html) and leaves every other request waiting
until the server stops: the tests see what the page does with its own file alone.

--cache-seconds S makes the site's files cacheable for S seconds (Cache-Control: max-age), as a
host may (with --cache-only, only the files whose names end so); the tests use it to see that a
new build still replaces the old one in the browser.
"""
import argparse
import email.utils
import functools
import hmac
import http.server
import json
import os
import secrets
import subprocess
import sys
import threading
import time
import urllib.parse

TOKEN_HEADER = 'X-Trivekta-Token'
# A run's arguments and standard input; a table of nine equations is a few kilobytes.
MAX_TOOL_REQUEST = 4 * 1024 * 1024

SHIM = """// Test stand-in: the native trivekta-table behind the test server, in the solver's worker's place
// (the page's runs come as the worker's messages, and go to the server one by one, in their order).
const TOKEN = @TOKEN@;
let queue = Promise.resolve();
self.addEventListener('message', (event) => {
  const { id, kind, args, stdin } = event.data;
  if (kind !== 'run') return;
  queue = queue.then(async () => {
    try {
      const response = await fetch('/__tool', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', '@HEADER@': TOKEN },
        body: JSON.stringify({ args, stdin }),
      });
      const text = await response.text();
      if (!response.ok) throw new Error(`test server: ${response.status} ${text}`);
      postMessage({ id, result: JSON.parse(text) });
    } catch (error) {
      postMessage({ id, error: String(error.message) });
    }
  });
});
postMessage({ ready: true });
"""


# The precompressed neighbours, in the order preferred.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted_encodings(header):
    """The content codings that an Accept-Encoding header takes: those it names with a q above 0,
    and, through "*", those it does not name. No header: none (the file as it is)."""
    qualities = {}
    for part in (header or '').split(','):
        name, *params = part.split(';')
        name = name.strip().lower()
        if not name:
            continue
        q = 1.0
        for param in params:
            key, _, value = param.partition('=')
            if key.strip().lower() == 'q':
                try:
                    q = float(value.strip())
                except ValueError:
                    q = 0.0
        qualities[name] = q
    star = qualities.get('*', 0.0)
    return {coding for coding, _ in ENCODINGS if qualities.get(coding, star) > 0}


class Link:
    """One downstream line shared by every connection: bytes leave in turn at `rate` bytes a second.
    Each write books its slot on the line's one clock and waits for it outside the lock, so that
    parallel answers divide the rate between them instead of each getting all of it."""
    CHUNK = 1460  # about a TCP segment: parallel answers interleave finely, as on a real line

    def __init__(self, rate):
        self.rate = rate
        self.lock = threading.Lock()
        self.free_at = 0.0

    def send(self, write, data):
        view = memoryview(data)
        for start in range(0, len(view), self.CHUNK):
            piece = view[start:start + self.CHUNK]
            with self.lock:
                begin = max(time.monotonic(), self.free_at)
                self.free_at = begin + len(piece) / self.rate
                until = self.free_at
            delay = until - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            write(piece)


class LinkWriter:
    """A connection's output through the shared line."""

    def __init__(self, raw, link):
        self.raw = raw
        self.link = link

    def write(self, data):
        self.link.send(self.raw.write, data)
        return len(data)

    def __getattr__(self, name):
        return getattr(self.raw, name)  # flush, close, closed: the connection's own


STARTED = time.monotonic()


def since_start():
    return (time.monotonic() - STARTED) * 1000


class BadRequest(Exception):
    pass


def tool_request(body):
    """The run asked for: (args, stdin) from the JSON body, or BadRequest."""
    try:
        request = json.loads(body)
    except (UnicodeDecodeError, ValueError) as error:
        raise BadRequest(f'not JSON: {error}') from None
    if not isinstance(request, dict):
        raise BadRequest('not a JSON object')
    args, stdin = request.get('args'), request.get('stdin', '')
    if not isinstance(args, list) or not all(isinstance(a, str) for a in args):
        raise BadRequest('"args" must be a list of strings')
    if not isinstance(stdin, str):
        raise BadRequest('"stdin" must be a string')
    if any('\0' in a for a in args):
        raise BadRequest('an argument holds a NUL character')
    try:
        return [a.encode() for a in args], stdin.encode()
    except UnicodeEncodeError:
        raise BadRequest('a lone surrogate in the text') from None


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.mjs': 'text/javascript', '.js': 'text/javascript', '.wasm': 'application/wasm',
        '.webmanifest': 'application/manifest+json', '.woff': 'font/woff', '.woff2': 'font/woff2', '.svg': 'image/svg+xml',
    }
    native_tool = None
    token = None
    cache_seconds = 0
    cache_only = ()
    response_log = None
    vary = False
    latency = 0.0
    link = None
    site_headers = {}
    only_page = False
    fail_first = None  # the path whose first request fails (--fail-first), until it has
    fail_lock = threading.Lock()

    def setup(self):
        super().setup()
        if self.link is not None:
            self.wfile = LinkWriter(self.wfile, self.link)

    def end_headers(self):
        path = self.path.split('?', 1)[0]
        for name, value in self.site_headers.get('/*', ()) + self.site_headers.get(path, ()):
            self.send_header(name, value)
        cacheable = self.cache_seconds > 0 and self.command in ('GET', 'HEAD') and not path.startswith('/__') and \
            (not self.cache_only or path.endswith(tuple(self.cache_only)))
        self.send_header('Cache-Control', f'max-age={self.cache_seconds}' if cacheable else 'no-cache')
        if self.vary:
            self.send_header('Vary', 'Accept-Encoding')
        self.header_bytes = sum(len(line) for line in getattr(self, '_headers_buffer', [])) + 2
        super().end_headers()
        if self.logged_status == 304:
            self.log_response(0)

    def parse_request(self):
        # One handler serves every request of a kept-alive connection: what one request chose is
        # not the next one's.
        self.vary = False
        self.logged_encoding = 'identity'
        self.logged_status = None
        self.asked_at = since_start()
        parsed = super().parse_request()
        if parsed and self.latency:
            time.sleep(self.latency)
        if parsed and self.only_page and self.path.split('?', 1)[0] not in ('/', '/index.html'):
            threading.Event().wait()
        return parsed

    def file_path(self):
        """The site's file that the request names (a folder's index.html), or None."""
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].split('#', 1)[0].endswith('/'):
                return None  # the base class redirects
            path = os.path.join(path, 'index.html')
        return path if os.path.isfile(path) else None

    def send_head(self):
        if os.path.basename(self.translate_path(self.path)) == HEADERS_FILE:
            self.send_error(404, 'File not found')  # the host's settings, not a file of the site
            return None
        path = self.file_path()
        variants = [(coding, path + suffix) for coding, suffix in ENCODINGS
                    if path is not None and os.path.isfile(path + suffix)]
        self.vary = bool(variants)
        taken = accepted_encodings(self.headers.get('Accept-Encoding'))
        chosen = next(((coding, packed) for coding, packed in variants if coding in taken), None)
        if chosen is None:
            return super().send_head()
        coding, packed = chosen
        modified = os.stat(path).st_mtime
        since = self.headers.get('If-Modified-Since')
        if since and not self.headers.get('If-None-Match'):
            try:
                if int(modified) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.logged_encoding = coding
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError, IndexError, OverflowError):
                pass
        f = open(packed, 'rb')
        try:
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', coding)
            self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
            self.send_header('Last-Modified', self.date_time_string(modified))
            self.end_headers()
        except BaseException:
            f.close()
            raise
        self.logged_encoding = coding
        return f

    def send_response(self, code, message=None):
        self.logged_status = code
        super().send_response(code, message)

    def copyfile(self, source, outputfile):
        sent = os.fstat(source.fileno()).st_size
        super().copyfile(source, outputfile)
        self.log_response(sent)

    def log_response(self, sent):
        if self.response_log:
            with open(self.response_log, 'a', encoding='utf-8') as log:
                log.write(f'{self.path.split("?", 1)[0]} {self.logged_status} {self.logged_encoding} {self.header_bytes} {sent} '
                          f'{self.asked_at:.0f} {since_start():.0f}\n')

    def log_message(self, *args):
        pass

    def own_hosts(self):
        port = self.server.server_address[1]
        return {f'127.0.0.1:{port}', f'localhost:{port}'}

    def path_is_sound(self):
        """Refuses (400) a path that holds a NUL byte, a backslash or a ".." step, or that is not a
        path at all, instead of guessing what was meant."""
        raw = self.path.split('?', 1)[0].split('#', 1)[0]
        try:
            path = urllib.parse.unquote(raw, errors='strict')
        except UnicodeDecodeError:
            path = None
        if path is None or not path.startswith('/') or '\0' in path or '\\' in path or '..' in path.split('/'):
            self.send_error(400, 'Bad request path')
            return False
        return True

    def list_directory(self, path):
        # The site's folders are not for browsing.
        self.send_error(404, 'File not found')
        return None

    def do_GET(self):
        if not self.path_is_sound():
            return
        if self.fail_first is not None and self.path.split('?', 1)[0] == self.fail_first:
            with self.fail_lock:
                first = Handler.fail_first is not None
                Handler.fail_first = None
            if first:
                self.send_error(503, 'Failed on purpose')
                return
        if self.native_tool and self.path.split('?')[0] == '/worker.mjs':
            body = SHIM.replace('@TOKEN@', json.dumps(self.token)).replace('@HEADER@', TOKEN_HEADER).encode()
            self.send_response(200)
            self.send_header('Content-Type', 'text/javascript')
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            if self.command != 'HEAD':
                self.wfile.write(body)
            return
        super().do_GET()

    def do_HEAD(self):
        if self.path_is_sound():
            super().do_HEAD()

    def do_POST(self):
        if not self.native_tool or self.path != '/__tool':
            self.send_error(404, 'Not found')
            return
        # Same origin only: the page's own host name (not another name that resolves here), its
        # Origin, and the fetch's own word on it where the browser gives one.
        host = self.headers.get('Host', '')
        if host not in self.own_hosts():
            self.send_error(403, 'Not this server')
            return
        if self.headers.get('Origin') != f'http://{host}' or \
                self.headers.get('Sec-Fetch-Site', 'same-origin') != 'same-origin':
            self.send_error(403, 'Cross-origin request')
            return
        if self.headers.get_content_type() != 'application/json' or \
                not self.headers.get('Content-Type', '').lower().startswith('application/json'):
            self.send_error(415, 'Content-Type must be application/json')
            return
        if not hmac.compare_digest(self.headers.get(TOKEN_HEADER, '').encode(), self.token.encode()):
            self.send_error(403, 'Missing or wrong token')
            return
        try:
            size = int(self.headers.get('Content-Length', ''))
        except ValueError:
            self.send_error(411, 'Content-Length required')
            return
        if size < 0 or size > MAX_TOOL_REQUEST:
            self.send_error(413, 'Request too large')
            return
        try:
            args, stdin = tool_request(self.rfile.read(size))
        except BadRequest as error:
            self.send_error(400, str(error))
            return
        run = subprocess.run([self.native_tool.encode(), *args], input=stdin, capture_output=True, check=False)
        body = json.dumps({'status': run.returncode, 'stdout': run.stdout.decode(errors='replace'),
                           'stderr': run.stderr.decode(errors='replace')}).encode()
        self.send_response(200)
        self.send_header('Content-Type', 'application/json')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_OPTIONS(self):
        # No CORS preflight is ever granted.
        self.send_error(405, 'Method not allowed')


# The headers that the site asks its host to send (scripts/web_site.py writes them, as static
# hosts read them): a path ("/*" for every file, or one file's), then its "  Name: value" lines.
HEADERS_FILE = '_headers'


def site_headers(site):
    """{path: ((name, value), ...)} from the site's _headers, which must name "/*"."""
    path = os.path.join(site, HEADERS_FILE)
    try:
        with open(path, encoding='utf-8') as f:
            lines = f.read().splitlines()
    except OSError as error:
        sys.exit(f'web_serve.py: {path}: {error.strerror} (a site built by scripts/web_site.py has it)')
    headers = {}
    current = None
    for line in lines:
        if line.startswith('/') and line not in headers:
            current = line
            headers[current] = ()
        elif current is not None and line.startswith('  ') and ': ' in line:
            headers[current] += (tuple(line.strip().split(': ', 1)),)
        else:
            current = None
            break
    if current is None or '/*' not in headers:
        sys.exit(f'web_serve.py: {path}: not the headers of every file ("/*", then "  Name: value" lines, '
                 'then other paths\' own)')
    # The tool's stand-in is guarded by this one whatever the site asks.
    if not any(name.lower() == 'cross-origin-resource-policy' for name, _ in headers['/*']):
        headers['/*'] += (('Cross-Origin-Resource-Policy', 'same-origin'),)
    return headers


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--port', type=int, default=8023)
    parser.add_argument('--native-tool')
    parser.add_argument('--cache-seconds', type=int, default=0)
    parser.add_argument('--cache-only', action='append', default=[])
    parser.add_argument('--response-log')
    parser.add_argument('--latency-ms', type=float, default=0)
    parser.add_argument('--down-kbps', type=float, default=0)
    parser.add_argument('--only-page', action='store_true')
    parser.add_argument('--fail-first', metavar='PATH')
    parser.add_argument('site')
    args = parser.parse_args()
    Handler.site_headers = site_headers(args.site)
    Handler.only_page = args.only_page
    Handler.fail_first = args.fail_first
    Handler.native_tool = args.native_tool
    Handler.cache_seconds = args.cache_seconds
    Handler.cache_only = tuple(args.cache_only)
    Handler.response_log = args.response_log
    Handler.latency = args.latency_ms / 1000
    if args.down_kbps > 0:
        Handler.link = Link(args.down_kbps * 1000 / 8)
    Handler.token = secrets.token_urlsafe(32)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), functools.partial(Handler, directory=args.site))
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    if args.native_tool:
        print(f'token: {Handler.token}', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        sys.exit(0)


if __name__ == '__main__':
    main()
