#pragma once
/// UI handlers bound by name: behaviours register "EnterChallenge" -> a member, buttons name
/// the handler (and an optional argument) they call.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"

namespace isles {

class Behaviour;

/// The argument text a button passes to its handler ("1" for WhichGameType 1).
class HandlerArg {
public:
    HandlerArg() = default;
    explicit HandlerArg(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }
    /// The argument as an integer, 0 when it is not one.
    int Int() const;
    /// The argument as a float, 0 when it is not one.
    float Float() const;

private:
    std::string text_;
};

/// Something the scenario runner or a person can press: a button bound to a handler name.
class Pressable {
public:
    virtual ~Pressable() = default;
    virtual const std::string& handlerName() const = 0;
    virtual const std::string& handlerArg() const = 0;
    /// Its object is active and it accepts presses.
    virtual bool CanPress() const = 0;
    /// Presses and releases it as a click would.
    virtual void Press() = 0;
};

/// The scene's table of named handlers.
class HandlerRegistry {
public:
    void Bind(Behaviour* owner, const std::string& name, std::function<void(const HandlerArg&)> handler);
    /// Calls every live handler bound to the name, in binding order; false when none is bound.
    bool Invoke(const std::string& name, const HandlerArg& arg);
    bool Has(const std::string& name) const;
    /// Forgets the handlers of destroyed owners.
    void Prune();
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        Ref<Behaviour> owner;
        std::string name;
        std::function<void(const HandlerArg&)> handler;
    };
    std::vector<Entry> entries_;
};

}  // namespace isles
