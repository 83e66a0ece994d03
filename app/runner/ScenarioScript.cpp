/*
 * Turns script text into a list of checked commands. Parse cuts the text into lines, strips
 * comments, splits each line with SplitScenarioWords and hands the words to Check, which both
 * validates them and regroups them into a fixed layout for that command. Code that runs a command
 * can therefore index its arguments by position. The first bad line ends the parse and empties the
 * list, so a caller gets the whole script or none of it.
 */
#include "app/runner/ScenarioScript.h"

#include <algorithm>
#include <set>

#include "engine/core/Format.h"
#include "engine/core/Input.h"
#include "engine/render/VirtualGamepad.h"

namespace isles {
namespace {

// Tests the form and drops the parsed value: arguments stay strings, so whoever runs the command
// parses them again.
bool IsInt(const std::string& s) {
    int v;
    return Format::ParseInt(s, v);
}

bool IsFloat(const std::string& s) {
    float v;
    return Format::ParseFloat(s, v);
}

bool IsOp(const std::string& s) {
    static const std::set<std::string> ops{"==", "!=", "<", "<=", ">", ">="};
    return ops.count(s) > 0;
}

bool IsPrefType(const std::string& s) { return s == "int" || s == "float" || s == "string"; }

// Looks at the last dot, so the object part may hold dots itself: "Lamp.01.color" passes, while
// ".color" and "Lamp." fail because one side is empty.
bool HasFieldPath(const std::string& s) {
    auto dot = s.rfind('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < s.size();
}

// Puts one space between words, so longer gaps outside quotes shrink to one. The range is clamped
// to the list, and a start past the end gives an empty string, which click relies on.
std::string Join(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < words.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += words[i];
    }
    return out;
}

/// Checks one command; returns an error text, empty when fine. May regroup words (key names
/// with spaces, values with spaces).
std::string Check(ScenarioCommand& c) {
    auto& a = c.args;
    const std::string& n = c.name;
    if (n == "frames") {
        int v;
        if (a.size() != 1 || !Format::ParseInt(a[0], v) || v < 0) return "usage: frames N (N >= 0)";
    } else if (n == "seconds") {
        float v;
        // Written as !(v >= 0) and not v < 0 so that NaN is refused too, since a comparison with
        // NaN is false.
        if (a.size() != 1 || !Format::ParseFloat(a[0], v) || !(v >= 0)) return "usage: seconds S (S >= 0)";
    } else if (n == "key" || n == "button") {
        if (a.size() < 2 || (a[0] != "down" && a[0] != "up" && a[0] != "press"))
            return "usage: " + n + " down|up|press NAME";
        // The rest of the line becomes one name: "key press left shift" ends as {"press", "left
        // shift"}. The braced list copies the words before the assignment replaces them.
        a = {a[0], Join(a, 1, a.size())};
        // Key names are looked up here, so a typo stops the script before it starts; a button name
        // passes unchecked.
        if (n == "key" && KeyFromName(a[1]) == Key::None) return "unknown key name '" + a[1] + "'";
    } else if (n == "axis") {
        if (a.size() < 2 || !IsFloat(a.back())) return "usage: axis NAME VALUE";
        // The last word is the value and everything before it the name: "axis Mouse X 0.5" becomes
        // {"Mouse X", "0.5"}.
        a = {Join(a, 0, a.size() - 1), a.back()};
    } else if (n == "press") {
        if (a.empty() || a.size() > 2) return "usage: press HANDLER [ARG]";
    } else if (n == "tap") {
        if (a.size() != 2 || !IsFloat(a[0]) || !IsFloat(a[1])) return "usage: tap X Y";
    } else if (n == "click") {
        const char* usage = "usage: click OBJECT [showing TEXT] (OBJECT may be PARENT/OBJECT)";
        const auto showing = std::find(a.begin(), a.end(), "showing");
        if (a.empty() || showing == a.begin() || showing + 1 == a.end()) return usage;
        const size_t split = static_cast<size_t>(showing - a.begin());
        // "click Menu/Play showing Start game" becomes {"Menu/Play", "Start game"}. Without the
        // word "showing", split equals the word count and the second part is empty, which means no
        // text is asked for.
        a = {Join(a, 0, split), Join(a, split + 1, a.size())};
        if (a[0].front() == '/' || a[0].back() == '/') return "click: '" + a[0] + "' is no object name";
    } else if (n == "place") {
        if (a.size() < 4 || a.size() > 5) return "usage: place TARGET X Y Z [YAW]";
        for (size_t i = 1; i < a.size(); ++i)
            if (!IsFloat(a[i])) return "place: '" + a[i] + "' is not a number";
    } else if (n == "set") {
        if (a.size() < 2 || !HasFieldPath(a[0])) return "usage: set OBJECT.FIELD VALUE";
        a = {a[0], Join(a, 1, a.size())};
    } else if (n == "expect") {
        if (a.size() < 3 || !HasFieldPath(a[0]) || !IsOp(a[1])) return "usage: expect OBJECT.FIELD OP VALUE";
        a = {a[0], a[1], Join(a, 2, a.size())};
    } else if (n == "prefs") {
        if (a.size() >= 4 && a[0] == "set" && IsPrefType(a[1])) {
            // KEY is a single word here, so a key with spaces needs quotes, while the value takes
            // all remaining words.
            a = {a[0], a[1], a[2], Join(a, 3, a.size())};
            if (a[1] == "int" && !IsInt(a[3])) return "prefs set int: '" + a[3] + "' is not an integer";
            if (a[1] == "float" && !IsFloat(a[3])) return "prefs set float: '" + a[3] + "' is not a number";
        } else if (a.size() >= 5 && a[0] == "expect" && IsPrefType(a[1]) && IsOp(a[3])) {
            a = {a[0], a[1], a[2], a[3], Join(a, 4, a.size())};
            if (a[1] == "int" && !IsInt(a[4])) return "prefs expect int: '" + a[4] + "' is not an integer";
            if (a[1] == "float" && !IsFloat(a[4])) return "prefs expect float: '" + a[4] + "' is not a number";
        } else {
            return "usage: prefs set int|float|string KEY VALUE, or prefs expect int|float|string KEY OP VALUE";
        }
    } else if (n == "type") {
        if (a.empty()) return "usage: type TEXT";
        a = {Join(a, 0, a.size())};
    } else if (n == "autodrive") {
        // A target may follow "on" but not "off", so a stray word after "off" is an error and not
        // ignored.
        if (a.empty() || (a[0] != "on" && a[0] != "off") || (a[0] == "off" && a.size() != 1))
            return "usage: autodrive on [TARGET], or autodrive off";
        if (a.size() > 1) a = {a[0], Join(a, 1, a.size())};
    } else if (n == "wait") {
        const char* usage = "usage: wait until OBJECT.FIELD OP VALUE [timeout SECONDS]";
        if (a.size() < 4 || a[0] != "until" || !HasFieldPath(a[1]) || !IsOp(a[2])) return usage;
        std::string timeout = "60";
        size_t end = a.size();
        // Six words are the shortest form with a timeout: until, field, operator, value,
        // "timeout", seconds. With five, as in "until A.b == timeout 5", the word belongs to the
        // value, which is then "timeout 5".
        if (end >= 6 && a[end - 2] == "timeout") {
            timeout = a[end - 1];
            end -= 2;
        }
        float seconds;
        if (!Format::ParseFloat(timeout, seconds) || !(seconds > 0)) return "wait until: the timeout '" + timeout + "' is not a positive number of seconds";
        if (end < 4) return usage;
        // Drops "until" and fills in the timeout, so there are four arguments in either form:
        // "wait until Car.speed > 3" becomes {"Car.speed", ">", "3", "60"}.
        a = {a[1], a[2], Join(a, 3, end), timeout};
    } else if (n == "gamepad") {
        const char* usage =
            "usage: gamepad attach|detach, gamepad stick left|right X Y, gamepad trigger left|right VALUE, or "
            "gamepad button down|up|press NAME";
        // Worked out before the empty check below, hence its own size test. Stick and trigger both
        // need a side as their second word.
        const bool side = a.size() > 1 && (a[1] == "left" || a[1] == "right");
        if (a.empty()) return usage;
        if (a[0] == "attach" || a[0] == "detach") {
            if (a.size() != 1) return usage;
        } else if (a[0] == "stick") {
            if (a.size() != 4 || !side) return "usage: gamepad stick left|right X Y";
            for (size_t i = 2; i < 4; ++i) {
                float v;
                if (!Format::ParseFloat(a[i], v) || v < -1 || v > 1) return "gamepad stick: '" + a[i] + "' is not a number in -1..1";
            }
        } else if (a[0] == "trigger") {
            float v;
            if (a.size() != 3 || !side) return "usage: gamepad trigger left|right VALUE";
            if (!Format::ParseFloat(a[2], v) || v < 0 || v > 1) return "gamepad trigger: '" + a[2] + "' is not a number in 0..1";
        } else if (a[0] == "button") {
            if (a.size() != 3 || (a[1] != "down" && a[1] != "up" && a[1] != "press")) return "usage: gamepad button down|up|press NAME";
            // Unlike a keyboard key, a pad button name is one word and is not joined from several.
            if (!PadButtonFromName(a[2])) return "unknown gamepad button '" + a[2] + "'";
        } else {
            return usage;
        }
    } else if (n == "screenshot" || n == "dump") {
        // A path with spaces has to be quoted, since the words are not joined here.
        if (a.size() != 1) return "usage: " + n + " FILE";
    } else {
        return "unknown command '" + n + "'";
    }
    return {};
}

}  // namespace

// Each quote flips inQuotes and is dropped, also in the middle of a word: ab"c d"e gives the one
// word "abc de". There is no escape for a quote character, and an unclosed quote runs to the end
// of the line.
std::vector<std::string> SplitScenarioWords(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    bool inQuotes = false, hasWord = false;
    for (char ch : line) {
        if (ch == '"') {
            inQuotes = !inQuotes;
            // hasWord is kept apart from current so that "" yields an empty word instead of
            // vanishing.
            hasWord = true;
        } else if (!inQuotes && (ch == ' ' || ch == '\t' || ch == '\r')) {
            if (hasWord) words.push_back(current);
            current.clear();
            hasWord = false;
        } else {
            current += ch;
            hasWord = true;
        }
    }
    if (hasWord) words.push_back(current);
    return words;
}

ScenarioScript ScenarioScript::Parse(const std::string& text) {
    ScenarioScript script;
    size_t start = 0;
    int lineNo = 0;
    // The bound is inclusive so that a last line without a newline is still read; start then moves
    // to size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Counted before blank lines are skipped, so error numbers match the file as an editor
        // shows it.
        ++lineNo;
        start = end == std::string::npos ? text.size() + 1 : end + 1;
        // A '#' outside quotes starts a comment.
        bool inQuotes = false;
        // Toggles quotes as SplitScenarioWords does, so type "#1" keeps its text. The two have to
        // agree on what is quoted.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') inQuotes = !inQuotes;
            if (line[i] == '#' && !inQuotes) {
                line.resize(i);
                break;
            }
        }
        auto words = SplitScenarioWords(line);
        if (words.empty()) continue;
        // Copies the line after its comment was cut, so messages quoting the text do not show the
        // comment.
        ScenarioCommand c{lineNo, words[0], {words.begin() + 1, words.end()}, line};
        if (std::string err = Check(c); !err.empty()) {
            script.errorLine = lineNo;
            script.error = err;
            script.commands.clear();
            return script;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

}  // namespace isles
