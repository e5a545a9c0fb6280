#!/usr/bin/env python3
"""Builds the static site: web/site/ with the pictures, the answer's font and the solver module, into
build-web/site/. The maker's settings come from the top CMakeLists.txt (their defaults), the
service worker gets the list of files with their digests and a version made from them."""
import hashlib
import json
import pathlib
import re
import shutil
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONT = pathlib.Path('/usr/share/fonts/woff/fantasque-sans/FantasqueSansMono-Bold.woff')
FONT_COPYRIGHT = pathlib.Path('/usr/share/doc/fonts-fantasque-sans/copyright')


# The page's own files, in web/site/ (the module's sources and its Node command are in web/module/).
SITE_FILES = ('index.html', 'style.css', 'manifest.webmanifest', 'sw.js', 'app.mjs', 'engine.mjs', 'runtime.mjs',
              'fields.mjs', 'table.mjs', 'dialogs.mjs', 'check.mjs', 'sheets.mjs', 'storage.mjs', 'worker.mjs')


def cmake_default(name):
    text = (ROOT / 'CMakeLists.txt').read_text(encoding='utf-8')
    m = re.search(r'set\(' + name + r' "([^"]*)" CACHE', text)
    if not m:
        sys.exit(f'web_site.py: no default for {name} in CMakeLists.txt')
    return m.group(1)


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / 'build-web' / 'site'
    module_dir = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / 'build-web'
    if out.exists():
        shutil.rmtree(out)
    (out / 'fonts').mkdir(parents=True)
    for name in SITE_FILES:
        shutil.copy2(ROOT / 'web' / 'site' / name, out / name)
    # The module's JavaScript API comes with the module (web/module/api.mjs, also copied to its build
    # folder).
    for api in (ROOT / 'web' / 'module' / 'api.mjs', module_dir / 'api.mjs'):
        if api.exists():
            shutil.copy2(api, out / 'api.mjs')
            break
    for name in ('brace.jpg', 'logo.png', 'icon.svg', 'icon.png'):
        shutil.copy2(ROOT / 'resources' / name, out / name)
    if not FONT.exists():
        sys.exit(f'web_site.py: {FONT} is missing (Debian package fonts-fantasque-sans)')
    shutil.copy2(FONT, out / 'fonts' / FONT.name)
    # The font's licence (SIL OFL 1.1) travels with it.
    shutil.copy2(FONT_COPYRIGHT, out / 'fonts' / 'FantasqueSansMono-COPYRIGHT.txt')
    for name in ('trivekta.mjs', 'trivekta.wasm'):
        if (module_dir / name).exists():
            shutil.copy2(module_dir / name, out / name)

    settings = {
        '@MAKER_URL@': cmake_default('TRIVEKTA_MAKER_URL'),
        '@MAKER_MARK@': cmake_default('TRIVEKTA_MAKER_MARK'),
        '@CREDIT@': cmake_default('TRIVEKTA_CREDIT'),
    }
    index = (out / 'index.html').read_text(encoding='utf-8')
    for key, value in settings.items():
        index = index.replace(key, value.replace('&', '&amp;').replace('<', '&lt;').replace('"', '&quot;'))
    # Every module of the page fetched at once, instead of one import after another. The solver
    # (worker.mjs, api.mjs, trivekta.mjs and .wasm) is the worker's to fetch: a worker has a module
    # map and preloads of its own, so a preload here would fetch it twice.
    modules = [n for n in SITE_FILES if n.endswith('.mjs') and n not in ('app.mjs', 'worker.mjs')]
    preload = [f'<link rel="modulepreload" href="{n}">' for n in modules]
    index = index.replace('<!--@PRELOAD@-->', '\n'.join(preload))
    (out / 'index.html').write_text(index, encoding='utf-8')

    # The service worker gets each file's SHA-256 (it keeps a file only when its bytes are this
    # build's) and a version made from them all.
    files = sorted(p.relative_to(out).as_posix() for p in out.rglob('*') if p.is_file() and p.name != 'sw.js')
    digests = {name: hashlib.sha256((out / name).read_bytes()).hexdigest() for name in files}
    version = hashlib.sha256(''.join(f'{name}\0{digests[name]}\0' for name in files).encode()).hexdigest()[:16]
    precache = {'./': digests['index.html']}
    precache.update({name: digests[name] for name in files if not name.endswith('COPYRIGHT.txt')})
    sw = (out / 'sw.js').read_text(encoding='utf-8')
    sw = sw.replace("'@VERSION@'", json.dumps(version)).replace('@FILES@', json.dumps(precache, indent=0))
    (out / 'sw.js').write_text(sw, encoding='utf-8')
    print(out)


if __name__ == '__main__':
    main()
