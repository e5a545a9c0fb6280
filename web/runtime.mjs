// Loads the solver, compiled to WebAssembly, and hands out its one entry point: runTool(args,
// stdin) runs trivekta-table in memory with the same arguments and gives {status, stdout, stderr}.
import createModule from './trivekta.mjs';

export async function loadRunTool() {
  const module = await createModule();
  return (args, stdin = '') => module.runTool(args, stdin);
}
