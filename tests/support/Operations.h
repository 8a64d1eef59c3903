#pragma once
// Helpers to look into what a RecordingSurface recorded.

#include <sstream>
#include <string>
#include <vector>

namespace corvex::testing {

// One recorded operation split into its words ("line 1 2 3 4 255").
struct Operation {
    std::string name;
    std::vector<double> numbers;  // every word after the name that is a number
    std::string text;             // the quoted text of a print
    std::string line;
};

inline Operation ParseOperation(const std::string& line) {
    Operation op;
    op.line = line;
    std::istringstream in(line);
    in >> op.name;
    if (op.name == "print") {
        size_t quote = line.find('"');
        op.text = line.substr(quote + 1, line.size() - quote - 2);
        return op;
    }
    for (std::string word; in >> word;) {
        try {
            size_t used = 0;
            double v = std::stod(word, &used);
            if (used == word.size()) op.numbers.push_back(v);
        } catch (...) {
        }
    }
    return op;
}

inline std::vector<Operation> ParseOperations(const std::vector<std::string>& lines) {
    std::vector<Operation> ops;
    ops.reserve(lines.size());
    for (const auto& l : lines) ops.push_back(ParseOperation(l));
    return ops;
}

// The operations named `name`, optionally only those of colour `colour`
// (the last number).
inline std::vector<Operation> Select(const std::vector<Operation>& ops, const std::string& name, double colour = -1) {
    std::vector<Operation> selected;
    for (const auto& op : ops) {
        if (op.name != name) continue;
        if (colour >= 0 && (op.numbers.empty() || op.numbers.back() != colour)) continue;
        selected.push_back(op);
    }
    return selected;
}

inline std::vector<std::string> Printed(const std::vector<Operation>& ops) {
    std::vector<std::string> texts;
    for (const auto& op : ops) {
        if (op.name == "print") texts.push_back(op.text);
    }
    return texts;
}

}  // namespace corvex::testing
