#!/usr/bin/env python3
"""Serves build-web/site on 127.0.0.1 with the site's security headers.

  web_serve.py [--port N] [--native-tool PATH] SITE

--native-tool is for the page's tests on a machine without the WebAssembly build: runtime.mjs is
then answered by a stand-in that hands each run to the native trivekta-table through POST
/__tool, so that the page can be tested before the module exists. The site itself never uses it.
"""
import argparse
import functools
import http.server
import json
import subprocess
import sys

CSP = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; "
       "font-src 'self'; connect-src 'self'; worker-src 'self'; manifest-src 'self'; base-uri 'none'; "
       "form-action 'none'; frame-ancestors 'none'")

SHIM = b"""// Test stand-in: the native trivekta-table behind the test server.
export async function loadRunTool() {
  return (args, stdin = '') => {
    const xhr = new XMLHttpRequest();
    xhr.open('POST', '/__tool', false);
    xhr.setRequestHeader('Content-Type', 'application/json');
    xhr.send(JSON.stringify({ args, stdin }));
    return JSON.parse(xhr.responseText);
  };
}
"""


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.mjs': 'text/javascript', '.js': 'text/javascript', '.wasm': 'application/wasm',
        '.webmanifest': 'application/manifest+json', '.woff': 'font/woff', '.svg': 'image/svg+xml',
    }
    native_tool = None

    def end_headers(self):
        self.send_header('Content-Security-Policy', CSP)
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.send_header('Referrer-Policy', 'no-referrer')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.native_tool and self.path.split('?')[0] == '/runtime.mjs':
            self.send_response(200)
            self.send_header('Content-Type', 'text/javascript')
            self.send_header('Content-Length', str(len(SHIM)))
            self.end_headers()
            self.wfile.write(SHIM)
            return
        super().do_GET()

    def do_POST(self):
        if not self.native_tool or self.path != '/__tool':
            self.send_error(404)
            return
        request = json.loads(self.rfile.read(int(self.headers['Content-Length'])))
        run = subprocess.run([self.native_tool, *request['args']], input=request['stdin'].encode(),
                             capture_output=True, check=False)
        body = json.dumps({'status': run.returncode, 'stdout': run.stdout.decode(),
                           'stderr': run.stderr.decode()}).encode()
        self.send_response(200)
        self.send_header('Content-Type', 'application/json')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--port', type=int, default=8023)
    parser.add_argument('--native-tool')
    parser.add_argument('site')
    args = parser.parse_args()
    Handler.native_tool = args.native_tool
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), functools.partial(Handler, directory=args.site))
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        sys.exit(0)


if __name__ == '__main__':
    main()
