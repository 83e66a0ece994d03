/*
 * Keeps a table of named handlers and calls those whose owners still live, and reads button
 * arguments as numbers.
 */
#include "engine/scene/Handlers.h"

#include "engine/core/Format.h"
#include "engine/scene/Behaviour.h"

namespace isles {

int HandlerArg::Int() const {
    int v = 0;
    return Format::ParseInt(text_, v) ? v : 0;
}

float HandlerArg::Float() const {
    float v = 0;
    return Format::ParseFloat(text_, v) ? v : 0.f;
}

void HandlerRegistry::Bind(Behaviour* owner, const std::string& name, std::function<void(const HandlerArg&)> handler) {
    // Binding a name again adds a second handler and does not replace the first.
    entries_.push_back({Ref<Behaviour>(owner), name, std::move(handler)});
}

bool HandlerRegistry::Invoke(const std::string& name, const HandlerArg& arg) {
    bool any = false;
    // Copy the matching handlers first: a handler may bind more or load a scene.
    std::vector<std::function<void(const HandlerArg&)>> calls;
    // Entries of destroyed owners are passed over here and in Has, so Prune only has to shrink the
    // table.
    for (auto& e : entries_)
        if (e.owner && e.name == name) calls.push_back(e.handler);
    for (auto& call : calls) {
        call(arg);
        any = true;
    }
    return any;
}

bool HandlerRegistry::Has(const std::string& name) const {
    for (auto& e : entries_)
        if (e.owner && e.name == name) return true;
    return false;
}

void HandlerRegistry::Prune() {
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
}

}  // namespace isles
