// Put before the module's loader. Under Node the loader reads files through CommonJS's require
// and __dirname, which an ES module does not have; these give it both. In a browser or a worker
// they stay undefined, as the loader expects there.
const trivektaInNode = typeof process === 'object' && typeof process.versions === 'object' &&
                       typeof process.versions.node === 'string';
const require = trivektaInNode ? (await import('node:module')).createRequire(import.meta.url) : undefined;
const __dirname = trivektaInNode ? require('node:path').dirname(require('node:url').fileURLToPath(import.meta.url)) : undefined;
