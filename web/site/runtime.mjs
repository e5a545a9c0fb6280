// Loads the solver, compiled to WebAssembly, and hands out its entry points: runTool(args, stdin)
// runs trivekta-table in memory with the same arguments and gives {status, stdout, stderr};
// runTool.readTable(text) reads a pasted table as the tool's check reads it.
import { load, readTable, runTool } from './api.mjs';

export async function loadRunTool() {
  await load();
  // The page always names its separator; the regional one of the tool is never used.
  const run = (args, stdin = '') => runTool(args, stdin, ',');
  run.readTable = readTable;
  return run;
}
