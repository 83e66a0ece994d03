#pragma once
/// A scenario script: one command a line, parsed and checked as a whole before anything runs.
#include <optional>
#include <string>
#include <vector>

namespace isles {

/// One parsed command; `args` are its words after the command name (quoted words kept whole).
struct ScenarioCommand {
    int line = 0;
    std::string name;               // "frames", "key", "expect", ...
    std::vector<std::string> args;  // checked for count and form by Parse
    std::string text;               // the line as written, for error messages
};

/// A parsed script, or the first error with its line number.
struct ScenarioScript {
    std::vector<ScenarioCommand> commands;
    int errorLine = 0;
    std::string error;
    bool ok() const { return error.empty(); }

    /// Parses the whole text: comments start with '#', blank lines are skipped.
    static ScenarioScript Parse(const std::string& text);
};

/// Splits a line into words; double quotes keep spaces inside one word.
std::vector<std::string> SplitScenarioWords(const std::string& line);

}  // namespace isles
