#include "src/uianimation/utility/UISingletons.h"

namespace KelvaraUISystem::detail {

std::string WithoutNamespaces(std::string_view typeName) {
    std::string out;
    out.reserve(typeName.size());
    for (std::size_t i = 0; i < typeName.size(); ++i) {
        if (typeName.substr(i, 2) != "::") {
            out += typeName[i];
            continue;
        }
        // Drop the qualifier just copied, back to where this name began: the start, a template
        // argument list, a parameter list, a comma or a space; "(anonymous namespace)" and an
        // enclosing template's arguments ("Outer<int>::Inner") go whole.
        int depth = 0;
        while (!out.empty()) {
            const char c = out.back();
            if (depth == 0 && (c == '<' || c == ',' || c == ' ' || c == '(')) {
                break;
            }
            depth += (c == ')' || c == '>') ? 1 : (c == '(' || c == '<') ? -1 : 0;
            out.pop_back();
        }
        ++i;
    }
    return out;
}

} // namespace KelvaraUISystem::detail
