#pragma once
/// Named public fields of a behaviour, for the scenario runner (`set`, `expect`) and the dump.
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameObject;

/// A field's value as text-convertible data.
using FieldValue = std::variant<bool, int, float, double, std::string, Vector2, Vector3, Color, Quaternion>;

/// One declared field: a getter and, unless read-only, a setter.
struct FieldEntry {
    std::string name;
    std::function<FieldValue()> get;
    std::function<void(const FieldValue&)> set;  // empty for read-only fields
};

/// Collects the fields one component declares.
class FieldRegistry {
public:
    template <typename T>
    void Field(const char* name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            entries_.push_back({name, [&value] { return FieldValue(static_cast<int>(value)); },
                                [&value](const FieldValue& v) { value = static_cast<T>(std::get<int>(v)); }});
        } else {
            static_assert(std::is_constructible_v<FieldValue, T>, "unsupported field type");
            entries_.push_back({name, [&value] { return FieldValue(value); },
                                [&value](const FieldValue& v) { value = std::get<T>(v); }});
        }
    }
    /// A reference field, shown as the referenced object's name ("" when null); read-only.
    template <typename T>
    void Field(const char* name, Ref<T>& ref) {
        entries_.push_back({name, [&ref] { return FieldValue(RefName(ref.get())); }, {}});
    }
    /// A computed, read-only value.
    void ReadOnly(const char* name, std::function<FieldValue()> get) { entries_.push_back({name, std::move(get), {}}); }

    const std::vector<FieldEntry>& entries() const { return entries_; }
    const FieldEntry* Find(const std::string& name) const;

    /// Text of a value: numbers in the general 7-digit form, vectors as "x,y,z", bools as true/false.
    static std::string ToText(const FieldValue& v);
    /// Parses text into the type of `like`; false when it does not parse.
    static bool FromText(const std::string& text, const FieldValue& like, FieldValue& out);

private:
    template <typename T>
    static std::string RefName(T* object) {
        return object ? NameOf(static_cast<const Object*>(object)) : std::string();
    }
    static std::string NameOf(const Object* object);
    std::vector<FieldEntry> entries_;
};

}  // namespace isles
