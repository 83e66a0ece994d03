/*
 * Turns component fields into text and back, so values can be shown, compared and set by name.
 * ToText and FromText mirror each other: what one writes for a type, the other accepts, with
 * numbers cut to the general 7-digit form. FromText takes its target type from a sample value,
 * normally the field's current one, because a field's setter expects exactly the type its getter
 * returns.
 */
#include "engine/scene/Fields.h"

#include <fmt/format.h>

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"

namespace isles {
namespace {

// Reads exactly n comma-separated numbers. A comma must follow each part except the last: for n =
// 3, "1,2" fails at the second part, where a comma is missing, and "1,2,3,4" at the third, where
// one is left over. A failure can leave the first elements of out already written, so callers
// parse into a local array.
bool ParseFloats(const std::string& text, float* out, int n) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        size_t end = text.find(',', start);
        if ((end == std::string::npos) != (i == n - 1)) return false;
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!Format::ParseFloat(part, out[i])) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// The first entry wins when a name was declared twice. The pointer leads into the entry list, so
// declaring more fields can invalidate it.
const FieldEntry* FieldRegistry::Find(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// A component has no name of its own here, so it goes by that of the object it sits on.
std::string FieldRegistry::NameOf(const Object* object) {
    if (auto* go = dynamic_cast<const GameObject*>(object)) return go->name;
    if (auto* c = dynamic_cast<const Component*>(object)) return c->gameObject().name;
    return {};
}

std::string FieldRegistry::ToText(const FieldValue& v) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return Format::G7(f); }
        std::string operator()(double d) const { return Format::G7(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(Vector2 p) const { return Format::G7(p.x) + "," + Format::G7(p.y); }
        std::string operator()(Vector3 p) const {
            return Format::G7(p.x) + "," + Format::G7(p.y) + "," + Format::G7(p.z);
        }
        std::string operator()(Color c) const {
            return Format::G7(c.r) + "," + Format::G7(c.g) + "," + Format::G7(c.b) + "," + Format::G7(c.a);
        }
        std::string operator()(Quaternion q) const {
            // Written as three Euler angles rather than four components, the form FromText reads
            // back.
            Vector3 e = q.eulerAngles();
            return (*this)(e);
        }
    };
    return std::visit(Visitor{}, v);
}

bool FieldRegistry::FromText(const std::string& text, const FieldValue& like, FieldValue& out) {
    // The case numbers are positions in the FieldValue variant, so reordering or inserting a type
    // there means renumbering here. Each failing case returns before assigning, which leaves out
    // unchanged.
    switch (like.index()) {
        case 0:
            if (text == "true" || text == "1") out = true;
            else if (text == "false" || text == "0") out = false;
            else return false;
            return true;
        // Enum fields come through here too, since their getters give an int; they are set by
        // number, not by name.
        case 1: {
            int i;
            if (!Format::ParseInt(text, i)) return false;
            out = i;
            return true;
        }
        case 2: {
            float f;
            if (!Format::ParseFloat(text, f)) return false;
            out = f;
            return true;
        }
        case 3: {
            double d;
            if (!Format::ParseDouble(text, d)) return false;
            out = d;
            return true;
        }
        case 4: out = text; return true;
        case 5: {
            float f[2];
            if (!ParseFloats(text, f, 2)) return false;
            out = Vector2{f[0], f[1]};
            return true;
        }
        case 6: {
            float f[3];
            if (!ParseFloats(text, f, 3)) return false;
            out = Vector3{f[0], f[1], f[2]};
            return true;
        }
        // All four channels are required: "1,0,0" without alpha is refused.
        case 7: {
            float f[4];
            if (!ParseFloats(text, f, 4)) return false;
            out = Color{f[0], f[1], f[2], f[3]};
            return true;
        }
        case 8: {
            float f[3];
            if (!ParseFloats(text, f, 3)) return false;
            out = Quaternion::Euler(f[0], f[1], f[2]);
            return true;
        }
        default: return false;
    }
}

}  // namespace isles
