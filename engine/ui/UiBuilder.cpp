/*
 * Assembles widgets out of scene objects. Make creates an object with its RectTransform, the
 * simple widgets add one graphic to it, and the larger ones put a control beside or above those
 * graphics and hand it the child parts it drives. Handlers are passed on as names only, so they
 * need not be bound while the widget is being built. Scene and theme are held by reference and
 * must outlive the builder.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectMask.h"

namespace isles {

// Every widget except the canvas starts here, so the RectTransform is in place before any graphic
// or control is added.
RectTransform* UiBuilder::Make(Transform* parent, const std::string& name, const UiPlace& place) {
    GameObject* go = scene_.Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Place(place.anchor, place.position, place.size);
    return rt;
}

// A canvas skips Make because it has no place of its own: its RectTransform is stretched instead.
Canvas* UiBuilder::CreateCanvas(const std::string& name, int sortingOrder, Transform* parent) {
    GameObject* go = scene_.Create(name, parent);
    go->AddComponent<RectTransform>()->Stretch();
    go->AddComponent<CanvasScaler>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

RectTransform* UiBuilder::AddGroup(Transform* parent, const std::string& name) {
    // The empty place means a centred 100 x 40 box, which the Stretch below replaces; the other
    // children made with {} here rely on the same step.
    RectTransform* rt = Make(parent, name, {});
    rt->Stretch();
    return rt;
}

RectTransform* UiBuilder::AddNode(Transform* parent, const std::string& name, const UiPlace& place) {
    return Make(parent, name, place);
}

Image* UiBuilder::AddPanel(Transform* parent, const std::string& name, const UiPlace& place) {
    Image* img = AddRect(parent, name, place, theme_.panel, theme_.panelRadius);
    img->outlineWidth = theme_.outlineWidth;
    img->outlineColor = theme_.panelOutline;
    return img;
}

// raycastTarget keeps the Image's default, so callers that use the rectangle as decoration, such
// as a slider's fill or a joystick's knob, turn it off themselves.
Image* UiBuilder::AddRect(Transform* parent, const std::string& name, const UiPlace& place, Color color, float radius) {
    auto* img = Make(parent, name, place)->gameObject().AddComponent<Image>();
    img->color = color;
    img->cornerRadius = radius;
    return img;
}

Image* UiBuilder::AddIcon(Transform* parent, const std::string& name, const UiPlace& place, Icon icon, Color color) {
    auto* img = Make(parent, name, place)->gameObject().AddComponent<Image>();
    img->sprite = Sprite::FromIcon(icon);
    img->color = color;
    // Icons take no pointer hits, leaving them to the graphic beneath, such as the round
    // background in AddIconButton.
    img->raycastTarget = false;
    return img;
}

Text* UiBuilder::AddLabel(Transform* parent, const std::string& name, const UiPlace& place, const std::string& text,
                          int fontSize, TextAnchor alignment) {
    auto* t = Make(parent, name, place)->gameObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = theme_.text;
    // Labels have a shadow by default; AddInputField switches it off for its dark-on-light text.
    t->shadow = true;
    return t;
}

Button* UiBuilder::AddButton(Transform* parent, const std::string& name, const UiPlace& place, const std::string& label,
                             const std::string& handler, const std::string& argument) {
    Image* bg = AddRect(parent, name, place, theme_.accent, theme_.buttonRadius);
    bg->outlineWidth = theme_.outlineWidth;
    bg->outlineColor = Color{1, 1, 1, 0.35f};
    GameObject& go = bg->gameObject();
    // The Button shares the background's object, so the whole rectangle is the click area and the
    // label is only a child.
    auto* button = go.AddComponent<Button>();
    button->onClick = handler;
    button->argument = argument;
    Text* text = AddLabel(&go.transform(), "Text", {}, label, theme_.bodyText);
    text->rectTransform()->Stretch(6, 2, 6, 2);
    text->fontStyle = FontStyle::Bold;
    // With wrapping off and best fit on, a long label shrinks on its single line instead of
    // breaking into two.
    text->wrap = false;
    text->bestFit = true;
    return button;
}

Button* UiBuilder::AddIconButton(Transform* parent, const std::string& name, const UiPlace& place, Icon icon,
                                 const std::string& handler, const std::string& argument) {
    // Half the shorter side makes a square place a circle: 48 x 48 gets radius 24, while 60 x 40
    // gets 20 and becomes a pill.
    Image* bg = AddRect(parent, name, place, theme_.panel, std::min(place.size.x, place.size.y) * 0.5f);
    bg->outlineWidth = theme_.outlineWidth * 1.5f;
    bg->outlineColor = theme_.panelOutline;
    auto* button = bg->gameObject().AddComponent<Button>();
    button->onClick = handler;
    button->argument = argument;
    Image* glyph = AddIcon(&bg->transform(), "Icon", {}, icon, theme_.text);
    // A margin of 24% on each side leaves the icon 52% of the button: 12 units of margin and a
    // 26-unit icon at size 50.
    glyph->rectTransform()->Stretch(place.size.x * 0.24f, place.size.y * 0.24f, place.size.x * 0.24f, place.size.y * 0.24f);
    return button;
}

Button* UiBuilder::AddHoldButton(Transform* parent, const std::string& name, const UiPlace& place, Icon icon,
                                 const std::string& downHandler, const std::string& upHandler) {
    // The empty name leaves the click without a handler, since this button acts on press and
    // release instead.
    Button* button = AddIconButton(parent, name, place, icon, "");
    // AddIconButton puts the Image on the button's own object, so this lookup finds the background
    // and not the icon child.
    button->gameObject().GetComponent<Image>()->color = theme_.touchButton;
    button->onPointerDownHandler = downHandler;
    button->onPointerUpHandler = upHandler;
    return button;
}

// The track carries the Slider and takes the pointer; fill and handle are children that ignore it.
// The handle is 1.4 times the track's height, so a track 20 high gets a round handle 28 across
// with radius 14.
Slider* UiBuilder::AddSlider(Transform* parent, const std::string& name, const UiPlace& place, float min, float max,
                             float value, Color fill) {
    float radius = place.size.y * 0.5f;
    Image* track = AddRect(parent, name, place, theme_.track, radius);
    track->outlineWidth = theme_.outlineWidth;
    track->outlineColor = theme_.panelOutline;
    auto* slider = track->gameObject().AddComponent<Slider>();
    Image* bar = AddRect(&track->transform(), "Fill", {}, fill, radius);
    bar->raycastTarget = false;
    Image* handle = AddRect(&track->transform(), "Handle", {UiAnchor::Left, {}, {place.size.y * 1.4f, place.size.y * 1.4f}},
                            theme_.text, place.size.y * 0.7f);
    handle->raycastTarget = false;
    // The handle hangs from the left edge, and a centred pivot makes its middle, not its side,
    // mark the value.
    handle->rectTransform()->pivot = {0.5f, 0.5f};
    slider->fillRect = bar->rectTransform();
    slider->handleRect = handle->rectTransform();
    // Rects and range go in first, so the starting value reaches a slider that is already wired
    // up.
    slider->SetRange(min, max);
    slider->SetValueWithoutNotify(value);
    return slider;
}

// The root object holds the Toggle and has no graphic; the box and the label are its children. The
// box is a square as tall as the place, so at height 24 the label starts at 24 + 8 = 32 units.
Toggle* UiBuilder::AddToggle(Transform* parent, const std::string& name, const UiPlace& place, const std::string& label,
                             bool isOn, const std::string& handler) {
    RectTransform* root = Make(parent, name, place);
    auto* toggle = root->gameObject().AddComponent<Toggle>();
    float box = place.size.y;
    Image* frame = AddRect(&root->transform(), "Box", {UiAnchor::Left, {}, {box, box}}, theme_.panel, box * 0.25f);
    frame->rectTransform()->pivot = {0, 0.5f};
    frame->outlineWidth = theme_.outlineWidth;
    frame->outlineColor = theme_.panelOutline;
    Image* check = AddIcon(&frame->transform(), "Checkmark", {}, Icon::Check, theme_.positive);
    check->rectTransform()->Stretch(box * 0.15f, box * 0.15f, box * 0.15f, box * 0.15f);
    Text* text = AddLabel(&root->transform(), "Label", {}, label, theme_.bodyText, TextAnchor::MiddleLeft);
    text->rectTransform()->Stretch(box + 8, 0, 0, 0);
    toggle->checkmark = &check->gameObject();
    // Written directly, not through SetIsOn, so building the widget calls no handler. SetIsOn
    // would also return early for false and leave the new check mark showing, so its object is
    // switched by hand.
    toggle->isOn = isOn;
    check->gameObject().SetActive(isOn);
    toggle->onValueChanged = handler;
    return toggle;
}

InputField* UiBuilder::AddInputField(Transform* parent, const std::string& name, const UiPlace& place,
                                     const std::string& placeholder, ContentType type) {
    Image* bg = AddRect(parent, name, place, theme_.field, theme_.buttonRadius);
    auto* field = bg->gameObject().AddComponent<InputField>();
    field->contentType = type;
    Text* text = AddLabel(&bg->transform(), "Text", {}, "", theme_.bodyText, TextAnchor::MiddleLeft);
    // Text and placeholder use the same insets and alignment, so the hint sits exactly where
    // typing will appear.
    text->rectTransform()->Stretch(10, 2, 10, 2);
    text->color = theme_.fieldText;
    text->caretColor = theme_.fieldText;
    text->shadow = false;
    text->wrap = false;
    Text* hint = AddLabel(&bg->transform(), "Placeholder", {}, placeholder, theme_.bodyText, TextAnchor::MiddleLeft);
    hint->rectTransform()->Stretch(10, 2, 10, 2);
    hint->color = Color{theme_.fieldText.r, theme_.fieldText.g, theme_.fieldText.b, 0.45f};
    hint->shadow = false;
    hint->wrap = false;
    field->textComponent = text;
    field->placeholder = hint;
    return field;
}

// Three nested objects: the panel frame holds the ScrollRect, the viewport clips, and the content
// inside it is what scrolls.
ScrollRect* UiBuilder::AddScrollList(Transform* parent, const std::string& name, const UiPlace& place, float contentHeight) {
    Image* frame = AddPanel(parent, name, place);
    auto* scroll = frame->gameObject().AddComponent<ScrollRect>();
    RectTransform* view = AddGroup(&frame->transform(), "Viewport");
    // Replaces the group's full stretch with a 4-unit margin, which keeps entries off the frame's
    // border.
    view->Stretch(4, 4, 4, 4);
    view->gameObject().AddComponent<RectMask>();
    RectTransform* content = Make(&view->transform(), "Content", {UiAnchor::Top, {}, {0, contentHeight}});
    // The anchors span the viewport's top edge, so the width of 0 adds nothing to the viewport's
    // width. The pivot on that edge makes the content grow downwards when its height changes.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    scroll->viewport = view;
    scroll->content = content;
    return scroll;
}

// Sizes follow the shorter side: at 120 the knob is 50.4 across with radius 25.2, a full circle.
// The knob ignores pointers so that touches land on the base, where the Joystick sits.
Joystick* UiBuilder::AddJoystick(Transform* parent, const std::string& name, const UiPlace& place) {
    float d = std::min(place.size.x, place.size.y);
    Image* base = AddRect(parent, name, place, Color{0, 0, 0, 0.28f}, d * 0.5f);
    base->outlineWidth = 2;
    base->outlineColor = Color{1, 1, 1, 0.45f};
    auto* stick = base->gameObject().AddComponent<Joystick>();
    Image* knob = AddRect(&base->transform(), "Handle", {UiAnchor::Center, {}, {d * 0.42f, d * 0.42f}}, Color{1, 1, 1, 0.85f}, d * 0.21f);
    knob->raycastTarget = false;
    stick->handle = knob->rectTransform();
    return stick;
}

}  // namespace isles
