/*
 * Turns a text path such as "Player.position.x" into functions that read and write the value, and
 * compares the values they yield. ResolveField tries the path as object and field first, then as a
 * field followed by an axis; an object's built-ins win over component fields of the same name. The
 * functions hold a Ref to their target and test it on each call, so a handle can outlive its
 * object. Comparison switches on the index within the FieldValue variant and so depends on the
 * order of its alternatives.
 */
#include "app/runner/FieldAccess.h"

#include <cmath>
#include <variant>

namespace isles {
namespace {

// The setters use std::get, which throws on any other type, so a caller must pass the type that
// the getter yields. An empty setter marks the field as read-only.
std::optional<FieldEntry> BuiltinField(GameObject* go, const std::string& field) {
    Ref<GameObject> ref(go);
    if (field == "active")
        return FieldEntry{field, [ref] { return FieldValue(ref ? ref->activeSelf() : false); },
                          [ref](const FieldValue& v) { if (ref) ref->SetActive(std::get<bool>(v)); }};
    if (field == "activeInHierarchy")
        return FieldEntry{field, [ref] { return FieldValue(ref ? ref->activeInHierarchy() : false); }, {}};
    if (field == "position")
        return FieldEntry{field, [ref] { return FieldValue(ref ? ref->transform().position() : Vector3{}); },
                          [ref](const FieldValue& v) { if (ref) ref->transform().SetPosition(std::get<Vector3>(v)); }};
    if (field == "localPosition")
        return FieldEntry{field, [ref] { return FieldValue(ref ? ref->transform().localPosition() : Vector3{}); },
                          [ref](const FieldValue& v) { if (ref) ref->transform().SetLocalPosition(std::get<Vector3>(v)); }};
    if (field == "rotation")
        return FieldEntry{field, [ref] { return FieldValue(ref ? ref->transform().rotation() : Quaternion{}); },
                          [ref](const FieldValue& v) { if (ref) ref->transform().SetRotation(std::get<Quaternion>(v)); }};
    if (field == "layer")
        return FieldEntry{field, [ref] { return FieldValue(ref ? ref->layer : 0); },
                          [ref](const FieldValue& v) { if (ref) ref->layer = std::get<int>(v); }};
    if (field == "tag")
        return FieldEntry{field, [ref] { return FieldValue(ref ? ref->tag : std::string()); },
                          [ref](const FieldValue& v) { if (ref) ref->tag = std::get<std::string>(v); }};
    if (field == "name") return FieldEntry{field, [ref] { return FieldValue(ref ? ref->name : std::string()); }, {}};
    return std::nullopt;
}

std::optional<FieldEntry> ComponentField(Component* c, const std::string& field) {
    FieldRegistry registry;
    c->DeclareFields(registry);
    if (const FieldEntry* e = registry.Find(field)) {
        // Keep the component alive-checked: a field read after its owner died reads nothing.
        Ref<Component> ref(c);
        // The entry belongs to the local registry, so it has to be copied before the function
        // returns.
        FieldEntry copy = *e;
        auto get = copy.get;
        auto set = copy.set;
        // Once the component is gone this yields the int 0 whatever the field's type was, so later
        // readers must not assume the type they first saw.
        copy.get = [ref, get] { return ref ? get() : FieldValue(0); };
        // An empty setter stays empty; wrapping it would make a read-only field look writable.
        if (set) copy.set = [ref, set](const FieldValue& v) { if (ref) set(v); };
        return copy;
    }
    return std::nullopt;
}

// Only the first four alternatives count as numbers; for the others ok becomes false and the
// returned 0 means nothing.
double AsNumber(const FieldValue& v, bool& ok) {
    ok = true;
    switch (v.index()) {
        case 0: return std::get<bool>(v) ? 1 : 0;
        case 1: return std::get<int>(v);
        case 2: return std::get<float>(v);
        case 3: return std::get<double>(v);
        default: ok = false; return 0;
    }
}

// ">=" is what remains after the tests, so op must already be one of the six operators.
template <typename T>
bool Ordered(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return !(a == b);
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

// The tolerance scales with b, the expected value, but is at least 1e-4: against 200 it is 0.02,
// against 0 it is 0.0001.
bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b)); }

}  // namespace

GameObject* FindScriptObject(Scene& scene, const std::string& spec) {
    if (spec.rfind("tag:", 0) == 0) {
        std::string tag = spec.substr(4);
        if (GameObject* go = scene.FindWithTag(tag)) return go;
        // When the tag lookup gives nothing, the object list is searched directly, passing over
        // objects that are hidden or being destroyed. With the "tag:" prefix a name is never
        // tried.
        for (auto& go : scene.objects())
            if (go->tag == tag && !go->isDestroying() && !scene.hidden(*go)) return go.get();
        return nullptr;
    }
    if (GameObject* go = scene.Find(spec, true)) return go;
    return scene.FindWithTag(spec);
}

namespace {

std::optional<FieldHandle> ResolveWholeField(Scene& scene, const std::string& path, std::string& error) {
    // Splitting at the last dot lets object names contain dots: "a.b.layer" is field "layer" of
    // "a.b".
    auto dot = path.rfind('.');
    std::string objectSpec = path.substr(0, dot), field = path.substr(dot + 1);
    // A matching object settles the search: if it lacks the field, component types of the same
    // name are not tried.
    if (GameObject* go = FindScriptObject(scene, objectSpec)) {
        if (auto b = BuiltinField(go, field)) return FieldHandle{go->name, *b};
        for (auto& c : go->components())
            if (auto f = ComponentField(c.get(), field)) return FieldHandle{go->name + "/" + c->TypeName(), *f};
        error = "object '" + objectSpec + "' has no field '" + field + "'";
        return std::nullopt;
    }
    // A component type: the first live one that declares the field.
    bool typeSeen = false;
    for (auto& go : scene.objects()) {
        if (go->isDestroying() || scene.hidden(*go)) continue;
        for (auto& c : go->components()) {
            if (c->TypeName() != objectSpec) continue;
            // Remembered so that the error can tell a missing field from an unknown name.
            typeSeen = true;
            if (auto f = ComponentField(c.get(), field)) return FieldHandle{go->name + "/" + objectSpec, *f};
        }
    }
    error = typeSeen ? "component '" + objectSpec + "' has no field '" + field + "'"
                     : "no object, tag or component named '" + objectSpec + "'";
    return std::nullopt;
}

// "OBJECT.FIELD.x": one axis of a vector field, read-only.
std::optional<FieldHandle> ResolveAxis(Scene& scene, const std::string& path, std::string& error) {
    const auto dot = path.rfind('.');
    const std::string axis = path.substr(dot + 1);
    const int index = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
    // Returning with error untouched tells ResolveField to keep its first message. A path with
    // fewer than two dots has no room for object, field and axis.
    if (index < 0 || path.find('.') == dot) return std::nullopt;
    auto whole = ResolveWholeField(scene, path.substr(0, dot), error);
    if (!whole) return std::nullopt;
    // The value is read once to learn its type, since a Vector2 has no z.
    const FieldValue sample = whole->entry.get();
    const bool fits = std::holds_alternative<Vector3>(sample) || (std::holds_alternative<Vector2>(sample) && index < 2);
    if (!fits) {
        error = "field '" + path.substr(0, dot) + "' has no axis '" + axis + "'";
        return std::nullopt;
    }
    auto get = whole->entry.get;
    whole->entry.name += "." + axis;
    // The inherited setter takes a whole vector, so it cannot serve a single axis.
    whole->entry.set = {};
    whole->entry.get = [get, index] {
        const FieldValue v = get();
        if (const auto* p = std::get_if<Vector3>(&v)) return FieldValue(index == 0 ? p->x : index == 1 ? p->y : p->z);
        const auto* q = std::get_if<Vector2>(&v);
        // The getter may stop yielding a vector when its component dies; the axis then reads 0.
        return FieldValue(q ? (index == 0 ? q->x : q->y) : 0.f);
    };
    return whole;
}

}  // namespace

std::optional<FieldHandle> ResolveField(Scene& scene, const std::string& path, std::string& error) {
    if (auto whole = ResolveWholeField(scene, path, error)) return whole;
    std::string axisError;
    if (auto axis = ResolveAxis(scene, path, axisError)) return axis;
    // The axis message is the more precise one: for "Player.foo.x" it says that Player lacks
    // "foo", where the first says that nothing is named "Player.foo".
    if (!axisError.empty()) error = axisError;
    return std::nullopt;
}

bool CompareFieldValues(const FieldValue& actual, const std::string& op, const FieldValue& expected) {
    bool okA, okB;
    double a = AsNumber(actual, okA), b = AsNumber(expected, okB);
    if (okA && okB) {
        // One float or double side is enough for the tolerance. Against an expected 3, a float
        // 3.0002 passes "==" (limit 0.0003) but fails "<=", because ordering stays exact.
        bool floaty = actual.index() >= 2 || expected.index() >= 2;
        if (floaty && op == "==") return NearlyEqual(a, b);
        if (floaty && op == "!=") return !NearlyEqual(a, b);
        return Ordered(a, op, b);
    }
    if (actual.index() == 4 && expected.index() == 4)
        return Ordered(std::get<std::string>(actual), op, std::get<std::string>(expected));
    if (op != "==" && op != "!=") return false;
    // From here on both values must be of the same kind; a mismatch returns false for "!=" as well
    // as "==". Rotations are equal when the angle between them is under 0.01.
    bool equal = false;
    auto near3 = [](Vector3 x, Vector3 y) { return NearlyEqual(x.x, y.x) && NearlyEqual(x.y, y.y) && NearlyEqual(x.z, y.z); };
    if (actual.index() == 6 && expected.index() == 6) equal = near3(std::get<Vector3>(actual), std::get<Vector3>(expected));
    else if (actual.index() == 5 && expected.index() == 5) {
        Vector2 x = std::get<Vector2>(actual), y = std::get<Vector2>(expected);
        equal = NearlyEqual(x.x, y.x) && NearlyEqual(x.y, y.y);
    } else if (actual.index() == 8 && expected.index() == 8)
        equal = Quaternion::Angle(std::get<Quaternion>(actual), std::get<Quaternion>(expected)) < 0.01f;
    else if (actual.index() == 7 && expected.index() == 7) {
        Color x = std::get<Color>(actual), y = std::get<Color>(expected);
        equal = NearlyEqual(x.r, y.r) && NearlyEqual(x.g, y.g) && NearlyEqual(x.b, y.b) && NearlyEqual(x.a, y.a);
    } else
        return false;
    return op == "==" ? equal : !equal;
}

}  // namespace isles
