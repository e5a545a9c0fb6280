// Loads the solver, compiled to WebAssembly, and hands out its one entry point: runTool(args,
// stdin) runs trivekta-table in memory with the same arguments and gives {status, stdout, stderr}.
import { load, runTool } from './api.mjs';

export async function loadRunTool() {
  await load();
  // The page always names its separator; the regional one of the tool is never used.
  return (args, stdin = '') => runTool(args, stdin, ',');
}
