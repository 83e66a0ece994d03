/*
 * Builds and tears down scene objects, and keeps their active state and tag index in step with the
 * hierarchy. An object's effective state combines its own flag with its parent's effective state;
 * a change to either runs RefreshActive down the subtree, which tells the scene about each
 * affected component.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace isles {

GameObject::GameObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), creationOrder_(scene.nextCreationOrder_++) {
    scene_->IndexTag(this);
    HandleTable::SetFlags(handleIndex(), HandleSlot::Active | HandleSlot::HostActive);
    // The transform is wired by hand as already awake and active, without going through Attach. It
    // must come first, because Attach gives every later component this pointer.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    transform_->gameObject_ = this;
    transform_->transform_ = transform_;
    transform_->awoken_ = true;
    transform_->activeState_ = true;
    transform_->SetHostActive(true);
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order so the transform, which others may read, goes last.
    while (!components_.empty()) components_.pop_back();
    scene_->UnindexTag(this);
}

ObjectTag& ObjectTag::operator=(std::string_view value) {
    if (value_ == value) return *this;
    Scene& scene = owner_.scene();
    // Taken out of the index while the old value still stands, then entered again under the new
    // one.
    scene.UnindexTag(&owner_);
    value_.assign(value);
    scene.IndexTag(&owner_);
    return *this;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    raw->SetHostActive(activeInHierarchy_);
    // The component is stored and linked before the scene hears of it, so code run from there can
    // already find it on the object.
    components_.push_back(std::move(component));
    scene_->OnComponentAttached(raw);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = transform_->parent();
    // A child with its own flag on still counts as inactive under an inactive parent.
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        HandleTable::SetFlags(handleIndex(), now ? HandleSlot::Active | HandleSlot::HostActive : 0u);
        // All components learn the new state before the scene refreshes the first. The refresh
        // loop goes by index, so it stands up to components being added meanwhile.
        for (auto& c : components_) c->SetHostActive(now);
        for (size_t i = 0; i < components_.size(); ++i) scene_->RefreshComponent(components_[i].get());
    }
    for (size_t i = 0; i < transform_->children().size(); ++i) transform_->children()[i]->gameObject().RefreshActive();
}

void GameObject::OnParentChanged() {
    RefreshActive();
    NotifyParentChanged();
}

void GameObject::NotifyParentChanged() {
    // An ancestor's new parent changes every descendant's chain too.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnTransformParentChanged();
    for (size_t i = 0; i < transform_->children().size(); ++i) transform_->children()[i]->gameObject().NotifyParentChanged();
}

void GameObject::SendMessage(const std::string& message) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()); b && b->isActiveAndEnabled())
            b->ReceiveMessage(message);
}

}  // namespace isles
