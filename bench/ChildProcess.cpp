/*
 * Starts other programs for the benchmarks: through a shell with a pipe whose lines become a map
 * of figures, or by fork and exec with only the exit status coming back.
 */
#include "ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

std::map<std::string, double> ReadFigures(FILE* pipe) {
  std::map<std::string, double> figures;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream in(line);
    std::string kind, name;
    double value = 0;
    in >> kind >> name >> value;
    // A repeated key keeps its last value; a line without a readable number is stored as 0.
    figures[kind + " " + name] = value;
  }
  figures["exit"] = pclose(pipe);
  return figures;
}

std::map<std::string, double> InChild(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  return ReadFigures(pipe);
}

int RunProgram(std::vector<std::string> args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
