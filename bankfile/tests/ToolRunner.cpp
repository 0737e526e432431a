/*
 * Forks a child that works in the given folder with its output streams sent to two hidden files
 * there, then reads the files back and deletes them once the child has ended.
 */
#include "ToolRunner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ToolResult Spawn(const std::string& folder, std::vector<std::string> argv) {
  // Files, unlike pipes, let the child write any amount while the parent only waits. They are
  // opened after the chdir, so the folder has to be an absolute path.
  const std::string out = folder + "/.tool-stdout", err = folder + "/.tool-stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    // These pointers lead into argv, the child's own copy since the fork, which lives until the
    // exec.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::setenv("BANKFILE", BANKFILE_TOOL, 1);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ToolResult result;
  // 127 may also mean that chdir or execv failed.
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Out = Slurp(out);
  result.Err = Slurp(err);
  ::unlink(out.c_str());
  ::unlink(err.c_str());
  return result;
}

}  // namespace

ToolResult RunTool(const std::string& folder, const std::vector<std::string>& args) {
  std::vector<std::string> argv{BANKFILE_TOOL};
  argv.insert(argv.end(), args.begin(), args.end());
  return Spawn(folder, argv);
}

ToolResult RunShell(const std::string& folder, const std::string& line) {
  return Spawn(folder, {"/bin/sh", "-c", line});
}
