/*
 * Runs command lines typed, nested or handed over by a loader, and moves their text between the
 * console, redirected files and the null device. An entry point resets last_ to loaded with code
 * 0, lets the line or batch file run, then returns what was left in last_. Input and output look
 * up the loader's standard files at each call, so a redirection set for a line reaches whatever
 * the line runs. A nested interpreter shares the machine and the mirror, but has its own
 * environment copy, batch stack and exit flag.
 */
#include "platform/command/command_interpreter.h"

#include "platform/command/command_line.h"
#include "platform/command/console_input.h"
#include "platform/command/standard_streams.h"
#include "platform/disk/disk.h"
#include "platform/machine.h"

namespace tq::platform::command {

namespace {

// Batch parameters from an argument list: a word with a blank keeps its
// quotes, as it would have had on a command line.
std::vector<std::string> params_of(const std::string& zero, const std::vector<std::string>& args) {
  std::vector<std::string> params{zero};
  for (const auto& a : args) params.push_back(join_arguments({a}));
  return params;
}

constexpr int kEnter = 13;

}  // namespace

CommandInterpreter::CommandInterpreter(Machine& machine, ConsoleMirror* mirror)
    : CommandInterpreter(machine, mirror, DosEnvironment::boot(machine.exec().search_path())) {}

CommandInterpreter::CommandInterpreter(Machine& machine, ConsoleMirror* mirror,
                                       DosEnvironment environment)
    : machine_(&machine), mirror_(mirror), env_(std::move(environment)) {}

void CommandInterpreter::write_console(std::string_view text) {
  machine_->console.write_dos_output(text);
  if (mirror_) mirror_->write(text);
}

void CommandInterpreter::write(std::string_view text) {
  auto& exec = machine_->exec();
  const StandardStream& out = exec.standard_files().output;
  switch (out.kind) {
    case StandardStream::Kind::console:
      write_console(text);
      return;
    case StandardStream::Kind::null:
      return;
    case StandardStream::Kind::file:
      if (append_text(machine_->disk(), out.dos_path, text) == DosError::none) return;
      // The rest of the command's output is seen rather than lost.
      write_console("File creation error\n");
      // Only the output is replaced, in a copy, so the input redirection stays. Later writes then
      // bypass the failed file and the message is not repeated for each of them.
      auto files = exec.standard_files();
      files.output = {};
      exec.set_standard_files(std::move(files));
      write_console(text);
      return;
  }
}

std::optional<int> CommandInterpreter::next_input_char() {
  const StandardStream& in = machine_->exec().standard_files().input;
  if (in.kind == StandardStream::Kind::null) return std::nullopt;
  // The text is loaded once per path and input_.at carries on between calls, so successive reads
  // continue where the last one stopped. Callers must deal with console input first.
  if (input_.path != in.dos_path) {
    input_ = {in.dos_path, machine_->disk().read_file(in.dos_path, FileMode::text).value, 0};
  }
  if (input_.at >= input_.text.size()) return std::nullopt;
  // The cast keeps high bytes positive: E9h comes back as 233, not -23.
  return static_cast<unsigned char>(input_.text[input_.at++]);
}

int CommandInterpreter::read_key() {
  if (machine_->exec().standard_files().input.kind == StandardStream::Kind::console)
    return machine_->keyboard.read_key();
  const auto c = next_input_char();
  // The end of the input counts as Enter, so a command waiting for a key cannot hang on a file
  // that has run out.
  return !c || *c == '\n' ? kEnter : *c;
}

std::optional<std::string> CommandInterpreter::read_line() {
  const Echo echo = [this](std::string_view text) { write(text); };
  if (machine_->exec().standard_files().input.kind == StandardStream::Kind::console)
    return read_typed_line(machine_->keyboard, echo);
  std::string line;
  auto c = next_input_char();
  // Only input with nothing left gives no line. "A\nB" gives "A", then "B" although it lacks a
  // line end, then nothing; an empty line gives an empty string.
  if (!c) return std::nullopt;
  for (; c && *c != '\n'; c = next_input_char()) line += static_cast<char>(*c);
  echo(line + "\n");
  return line;
}

void CommandInterpreter::clear_screen() {
  auto& video = machine_->video;
  video.scroll_up(1, 1, kScreenColumns, kScreenRows, 0, 0x07);
  video.set_cursor(1, 1);
  if (mirror_) mirror_->clear();
}

std::string CommandInterpreter::prompt() const {
  return machine_->disk().current_path() + ">";
}

ExecResult CommandInterpreter::run_line(std::string_view line) {
  last_ = {true, 0};
  batch_stopped_ = false;
  std::string_view text = trim_front(line);
  while (!text.empty() && text.front() == '@') text = trim_front(text.substr(1));
  if (!text.empty() && text.front() != ':') run_redirected(text);
  return last_;
}

ExecResult CommandInterpreter::run_batch(const std::string& dos_path,
                                         const std::vector<std::string>& args) {
  auto& disk = machine_->disk();
  const auto full = disk.full_dos_path(dos_path);
  if (!full || !disk.exists(*full)) return {};
  last_ = {true, 0};
  // The frame keeps the full path, because the file is reopened for every line and the current
  // folder may change meanwhile; %0 stays as the caller wrote it. With no batch running,
  // start_batch returns only after the whole run.
  start_batch(*full, params_of(dos_path, args), false);
  return last_;
}

ExecResult CommandInterpreter::run_script(const std::string& dos_path,
                                          const std::vector<std::string>& args) {
  if (is_interpreter_name(dos_path)) {
    last_ = {true, 0};
    run_nested(join_arguments(args));
    return last_;
  }
  return run_batch(dos_path, args);
}

void CommandInterpreter::call(std::string_view line) {
  line = trim_front(line);
  // True stacks a named batch file on top of the running one, which resumes at its saved position;
  // run_inner passes false, so there the named file replaces it.
  if (!line.empty()) run_command(line, true);
}

void CommandInterpreter::run_inner(std::string_view command) {
  command = trim_front(command);
  if (!command.empty()) run_command(command, false);
}

void CommandInterpreter::echo_command(std::string_view text) {
  if (echo_ && !line_quiet_ && in_batch()) write("\n" + prompt() + std::string(text) + "\n");
}

void CommandInterpreter::run_nested(std::string_view tail) {
  // COMMAND [switches] /C command line: the command line is the raw rest
  // after /C. Without /C: a prompt that takes commands until EXIT.
  std::string_view rest = trim_front(tail);
  // With "/E:512 /C DIR /W", the first pass drops "/E:512", the second finds /C and runs " DIR /W"
  // untouched. Text not starting with a slash ends the search and leads to the prompt.
  while (!rest.empty() && rest.front() == '/') {
    const bool is_c = rest.size() >= 2 && (rest[1] == 'c' || rest[1] == 'C');
    rest.remove_prefix(is_c ? 2 : 1);
    if (is_c) {
      // The ERRORLEVEL is the last program's, whichever interpreter ran it.
      CommandInterpreter nested(*machine_, mirror_, env_);
      // The exit code is copied in before the line and out after it, so IF ERRORLEVEL works across
      // the nesting, while SET inside changes only the nested copy.
      nested.errorlevel_ = errorlevel_;
      // The hand-off of DOS before CALL starts its program this way.
      nested.for_hand_off_ = in_hand_off();
      last_ = nested.run_line(rest);
      errorlevel_ = nested.errorlevel_;
      return;
    }
    while (!rest.empty() && !is_blank(rest.front()) && rest.front() != '/') rest.remove_prefix(1);
    rest = trim_front(rest);
  }
  run_prompt();
}

void CommandInterpreter::run_prompt() {
  CommandInterpreter shell(*machine_, mirror_, env_);
  const Echo echo = [&shell](std::string_view text) { shell.write(text); };
  // The flag tested is the new shell's own, so EXIT ends this loop and not the interpreter that
  // started it. A read that yields no line just shows the prompt again.
  while (!shell.exit_requested()) {
    shell.write("\n" + shell.prompt());
    if (const auto line = read_typed_line(machine_->keyboard, echo)) last_ = shell.run_line(*line);
  }
}

}  // namespace tq::platform::command
