// A test program under Node sees none of the host's environment; GoogleTest's own variables (the
// shard a run is to take) reach it, as they reach a native one.
Module['preRun'] = (Module['preRun'] || []).concat(() => {
  for (const [name, value] of Object.entries(process.env)) {
    if (name.startsWith('GTEST_')) ENV[name] = value;
  }
});
