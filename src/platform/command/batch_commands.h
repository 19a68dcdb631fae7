// The batch language's internal commands, handlers of the internal command
// table (internal_commands.h): IF, GOTO, FOR and SHIFT. CALL, ECHO, PAUSE
// and REM are in the table with the everyday commands.
//
//   IF [NOT] ERRORLEVEL n command   the last program's exit code is n or more
//   IF [NOT] EXIST file command     a file matches (wildcards allowed); X\NUL
//                                   exists when the folder X does
//   IF [NOT] a==b command           the two texts are equal, case counting
//   GOTO label                      see CommandInterpreter::go_to
//   FOR %x IN (set) DO command      once for each word of the set, a word
//                                   with wildcards standing for the files it
//                                   matches; %%x in a batch file
//   SHIFT                           the parameters move down by one
#pragma once

#include <string_view>

namespace tq::platform::command {

class CommandInterpreter;

void if_(CommandInterpreter& shell, std::string_view tail);
void goto_(CommandInterpreter& shell, std::string_view tail);
void for_(CommandInterpreter& shell, std::string_view tail);
void shift(CommandInterpreter& shell, std::string_view tail);

}  // namespace tq::platform::command
