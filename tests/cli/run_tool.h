// Runs the built trivekta-table as a separate process: given arguments, standard input and
// regional settings; gives back its output, its messages and its exit status.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace clitest {

struct ToolRun {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the process did not exit normally (a crash)
};

// The lines of an output, each without its "\n"; a last line without one is left out.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// `env` replaces every locale variable of the test's own environment (LC_*, LANG, LANGUAGE), so
// that the developer's settings never decide a result. `outputFile`, when given, takes standard
// output instead of the file whose text comes back in `out` (such as "/dev/full").
// The tool under test: the one built with the tests, or the program that TRIVEKTA_TABLE_UNDER_TEST
// names (such as a script that runs the WebAssembly build's Node command).
inline const char* ToolUnderTest() {
  const char* other = std::getenv("TRIVEKTA_TABLE_UNDER_TEST");
  return other != nullptr && *other != '\0' ? other : TRIVEKTA_TABLE_BINARY;
}

// True when the tests run another program than the native tool (the Node command).
inline bool OtherToolUnderTest() { return ToolUnderTest() != std::string_view(TRIVEKTA_TABLE_BINARY); }

inline ToolRun RunTool(const std::vector<std::string>& args, std::string_view input = {},
                       std::initializer_list<std::pair<const char*, const char*>> env = {},
                       const char* outputFile = nullptr) {
  static int serial = 0;
  const std::string base =
      ::testing::TempDir() + "trivekta_table_" + std::to_string(getpid()) + "_" + std::to_string(++serial);
  const std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
  std::ofstream(inPath, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));

  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    if (entry.starts_with("LC_") || entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=")) continue;
    environment.emplace_back(entry);
  }
  for (const auto& [name, value] : env) environment.push_back(std::string(name) + "=" + value);

  std::vector<std::string> argv = {ToolUnderTest()};
  argv.insert(argv.end(), args.begin(), args.end());
  auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  std::vector<char*> argvPointers = pointers(argv), envPointers = pointers(environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile != nullptr ? outputFile : outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argvPointers[0], &actions, nullptr, argvPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);

  ToolRun run;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << ToolUnderTest();
    return run;
  }
  int wait = 0;
  waitpid(pid, &wait, 0);
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  run.out = ReadWholeFile(outPath);
  run.err = ReadWholeFile(errPath);
  for (const std::string& path : {inPath, outPath, errPath}) unlink(path.c_str());
  return run;
}

// The program's own --format csv table of tasks 1 … count of `generate --seed 2026`: faultless
// work on variants 2026-1 … 2026-count.
inline std::vector<std::string> WorksheetTables(int count) {
  const ToolRun lines = RunTool({"generate", "--count", std::to_string(count), "--seed", "2026", "--separator", ","});
  std::vector<std::string> tables;
  std::istringstream in(lines.out);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> args = {"--separator", ",", "--format", "csv"};
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ';');) args.push_back(field);
    tables.push_back(RunTool(args).out);
  }
  return tables;
}

}  // namespace clitest
