#pragma once
/// A game object's tag: a string whose writes keep the scene's tag index current, so tag
/// lookups cost the number of objects carrying the tag rather than the scene's size.
#include <ostream>
#include <string>
#include <string_view>

namespace isles {

class GameObject;

class ObjectTag {
public:
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag& other) { return *this = other.value_; }
    /// Retags the object (moves it between the scene's tag lists).
    ObjectTag& operator=(std::string_view value);
    ObjectTag& operator=(const std::string& value) { return *this = std::string_view(value); }
    ObjectTag& operator=(const char* value) { return *this = std::string_view(value); }

    /// The tag text.
    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    bool empty() const { return value_.empty(); }

    friend bool operator==(const ObjectTag& tag, std::string_view text) { return tag.value_ == text; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectTag& tag) { return out << tag.value_; }

private:
    friend class GameObject;
    explicit ObjectTag(GameObject& owner) : owner_(owner) {}

    GameObject& owner_;
    std::string value_ = "Untagged";
};

}  // namespace isles
