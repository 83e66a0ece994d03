/*
 * Creates the creative canvas and hands its widgets to a CreativeManager. Build makes the canvas
 * and the groups, then calls one method per screen; each method creates its widgets, stores those
 * that change at run time in the manager and leaves its panels in their starting state. Buttons
 * carry a handler name and sometimes a text argument, so control returns to the manager by name
 * and not through pointers held here. Rows of the map lists are not built here but described by
 * templates the manager keeps. Positions are fixed offsets from an anchor, so neighbouring numbers
 * depend on each other.
 */
#include "creative/CreativeUiBuilder.h"

#include "creative/CreativeManager.h"
#include "creative/MapBtnSc.h"
#include "online/MapStatus.h"

namespace isles {
namespace {

using namespace UiAnchor;
// Distance from one catalogue button to the next, also used for the content height. The buttons
// are 26 high, which leaves 4 between them.
constexpr float kPartButtonHeight = 30;

}  // namespace

// Places the panel at the centre of its parent. An empty title adds no label, as the error panel
// needs, and shown sets the starting active state.
GameObject* CreativeUiBuilder::Panel(Transform* parent, const std::string& name, Vector2 size, const std::string& title,
                                     bool shown) {
    Image* panel = ui_.AddPanel(parent, name, {Center, {}, size});
    if (!title.empty()) Label(&panel->transform(), "Title", {Top, {0, -18}, {size.x - 20, 30}}, title, ui_.theme().titleText);
    panel->gameObject().SetActive(shown);
    return &panel->gameObject();
}

Text* CreativeUiBuilder::Label(Transform* parent, const std::string& name, const UiPlace& place, const std::string& text,
                               int size) {
    Text* t = ui_.AddLabel(parent, name, place, text, size);
    t->shadow = true;
    return t;
}

// Parents decide what can show together. CreativeBtn sits on the canvas itself, outside
// CreativeUi, so it stays when the screens are hidden. Menus and map panels go under Main, while
// the editor, the sign-in panels and the messages are its siblings and can show with Main switched
// off.
void CreativeUiBuilder::Build(CreativeManager& man, const std::vector<CatalogueButton>& catalogue) {
    Canvas* canvas = ui_.CreateCanvas("CreativeCanvas", 20);
    Transform* root = &canvas->transform();
    man.CreativeBtn = &ui_.AddButton(root, "CreativeBtn", {TopLeft, {70, -152}, {110, 34}}, "CREATIVE", "ToggleCreative")
                           ->gameObject();
    RectTransform* creative = ui_.AddGroup(root, "CreativeUi");
    man.CreativeUi = &creative->gameObject();
    Transform* c = &creative->transform();
    // The two dots take the same spot and differ in colour alone, so moving one means moving the
    // other.
    man.NotConnectedImg = &ui_.AddIcon(c, "NotConnected", {TopRight, {-20, -20}, {16, 16}}, Icon::Circle, ui_.theme().danger)
                               ->gameObject();
    man.ConnectedImg = &ui_.AddIcon(c, "Connected", {TopRight, {-20, -20}, {16, 16}}, Icon::Circle, ui_.theme().positive)
                            ->gameObject();
    Editor(man, c, catalogue);
    RectTransform* main = ui_.AddGroup(c, "Main");
    man.Main = &main->gameObject();
    MainMenu(man, &main->transform());
    NewMapPanel(man, &main->transform());
    MyMapsPanel(man, &main->transform());
    MapDialogs(man, &main->transform());
    OnlineMapsPanel(man, &main->transform());
    ServerPanels(man, c);
    Messages(man, c);
    // Hides the whole tree through its root. The children keep their own active flags, so
    // switching CreativeUi on brings back the states set by the methods above.
    creative->gameObject().SetActive(false);
}

// The one panel under Main that starts shown, which makes it the first thing seen when Main
// appears.
void CreativeUiBuilder::MainMenu(CreativeManager& man, Transform* root) {
    GameObject* sel = Panel(root, "MainSelection", {300, 356}, "CREATIVE", true);
    man.MainSelection = sel;
    Transform* s = &sel->transform();
    // The two user texts share one place. The name is kept as a Text because its string changes;
    // the other has fixed wording and is kept as an object to switch on and off.
    man.ActiveUserText = Label(s, "ActiveUserText", {Top, {0, -48}, {260, 22}}, "", ui_.theme().bodyText);
    man.NoActiveUserText = &Label(s, "NoActiveUserText", {Top, {0, -48}, {260, 22}}, "Not signed in", ui_.theme().bodyText)
                                ->gameObject();
    // The buttons step down by 48 with a height of 38, leaving 10 between them. The last one
    // starts at 282 and ends at 320 in a panel 356 high, so another button needs a taller panel.
    ui_.AddButton(s, "NewMap", {Top, {0, -90}, {200, 38}}, "NEW MAP", "CreateNew");
    ui_.AddButton(s, "MyMaps", {Top, {0, -138}, {200, 38}}, "MY MAPS", "OpenMyMaps");
    ui_.AddButton(s, "OnlineMaps", {Top, {0, -186}, {200, 38}}, "ONLINE MAPS", "OpenDownloadMaps");
    ui_.AddButton(s, "Account", {Top, {0, -234}, {200, 38}}, "ACCOUNT", "OpenAccount");
    // Calls the same handler as the CREATIVE button on the canvas, so entering and leaving take
    // one path.
    ui_.AddButton(s, "ExitCreative", {Top, {0, -282}, {200, 38}}, "EXIT", "ToggleCreative");
}

void CreativeUiBuilder::NewMapPanel(CreativeManager& man, Transform* root) {
    GameObject* panel = Panel(root, "CreateMap", {360, 250}, "NEW MAP", false);
    man.CreateMap = panel;
    Transform* p = &panel->transform();
    man.CreativeNameInput = ui_.AddInputField(p, "CreativeNameInput", {Top, {0, -70}, {300, 36}}, "Map name (4 or more letters)");
    // The rename field has the same limit; keep the two equal so that both panels accept the same
    // names.
    man.CreativeNameInput->characterLimit = 40;
    man.CreativeNewStartBtn = ui_.AddButton(p, "CreativeNewStartBtn", {Top, {0, -120}, {160, 38}}, "START", "StartCreating");
    // Starts disabled because the name field is empty at first.
    man.CreativeNewStartBtn->interactable = false;
    // Fits in a narrow gap: the panel is 250 high, so this strip covers 160 to 190 from the top,
    // just under START, which ends at 158, and above BACK, which begins at 200.
    GameObject* dup = &ui_.AddRect(p, "DuplicateWarning", {Bottom, {0, 60}, {320, 30}}, ui_.theme().danger, 6)->gameObject();
    Label(&dup->transform(), "Text", {Left, {130, 0}, {250, 26}}, "A map with this name exists", ui_.theme().smallText);
    ui_.AddIconButton(&dup->transform(), "Close", {Right, {-16, 0}, {24, 24}}, Icon::Close, "CloseDuplicateWarning");
    dup->SetActive(false);
    man.DuplicateWarning = dup;
    ui_.AddButton(p, "Close", {Bottom, {0, 18}, {120, 32}}, "BACK", "CloseCreateNew");

    // Has the size and centre of the panel it sits in, so it covers that panel when shown, and it
    // disappears with it.
    GameObject* chooser = Panel(p, "GameTypeChooser", {360, 250}, "GAME TYPE", false);
    man.GameTypeChooser = chooser;
    // The position in this array is the argument passed to WhichGameType: CHALLENGE sends "0" and
    // FREE PLAY sends "3". Reordering the labels would change which type a button picks.
    const char* types[] = {"CHALLENGE", "ADVENTURE", "ZOMBIE WAR", "FREE PLAY"};
    for (int i = 0; i < 4; ++i)
        ui_.AddButton(&chooser->transform(), std::string("Type") + types[i], {Top, {0, -64.f - 44 * i}, {220, 36}}, types[i],
                      "WhichGameType", std::to_string(i));
}

// Sets up the list without rows. The manager receives the content object as the parent for rows
// and the template to make them from. The list ends 308 from the top and BACK starts at 314, so
// the list has no room to grow without a taller panel.
void CreativeUiBuilder::MyMapsPanel(CreativeManager& man, Transform* root) {
    GameObject* panel = Panel(root, "LoadMap", {390, 360}, "MY MAPS", false);
    man.LoadMap = panel;
    Transform* p = &panel->transform();
    // Between the title and the back button (a Top place's position is its top edge).
    ScrollRect* list = ui_.AddScrollList(p, "LocalScroll", {Top, {0, -48}, {370, 260}}, 0);
    man.LocalScrollParent = &list->content->transform();
    man.LocalMapBtnPrefab = LocalMapEntry();
    // Lies over the middle of the list, so it has to be switched off once there are rows to read.
    man.MyMapLoad = &Label(p, "MyMapLoad", {Center, {0, 0}, {300, 30}}, "No maps yet", ui_.theme().bodyText)->gameObject();
    ui_.AddButton(p, "Close", {Bottom, {0, 14}, {120, 32}}, "BACK", "CloseMyMaps");
}

// The returned function captures nothing and makes its own UiBuilder for the scene it is given, so
// it stays usable after this CreativeUiBuilder is gone. Each call builds a complete row and fills
// the MapBtnSc fields; texts start empty or at "0" until a map is assigned.
Template CreativeUiBuilder::LocalMapEntry() {
    return [](Scene& s) {
        UiBuilder ui(s);
        const UiTheme& theme = ui.theme();
        // Built without a parent: whoever makes the row puts it into a list. Its 340 width fits
        // the 370-wide lists.
        Button* button = ui.AddButton(nullptr, "LocalMapBtn", {Top, {}, {340, 52}}, "", "AssigNewLocalMap");
        Transform* b = &button->transform();
        auto* entry = button->gameObject().AddComponent<MapBtnSc>();
        entry->TheBtn = button;
        entry->MapName = ui.AddLabel(b, "MapName", {Left, {110, 8}, {200, 22}}, "", theme.bodyText, TextAnchor::MiddleLeft);
        entry->UserName = ui.AddLabel(b, "UserName", {Left, {110, -12}, {200, 18}}, "", theme.smallText, TextAnchor::MiddleLeft);
        entry->MapType = ui.AddLabel(b, "MapType", {Right, {-84, 0}, {100, 22}}, "", theme.smallText);
        // The three type icons share one place and are stored separately, so that a row can show
        // the one for its map.
        entry->ChallengeEffect = &ui.AddIcon(b, "ChallengeEffect", {Left, {22, 0}, {30, 30}}, Icon::Star, theme.gold)->gameObject();
        entry->AdventureEffect = &ui.AddIcon(b, "AdventureEffect", {Left, {22, 0}, {30, 30}}, Icon::MapPin, theme.info)->gameObject();
        entry->ZombieEffect = &ui.AddIcon(b, "ZombieEffect", {Left, {22, 0}, {30, 30}}, Icon::Bolt, theme.danger)->gameObject();
        RectTransform* stars = ui.AddNode(b, "StarsPart", {Left, {70, 0}, {30, 44}});
        entry->StarsPart = &stars->gameObject();
        // Star k starts 7 + 14 * k from the top, so 7, 21 and 35; at 12 high they keep a gap of 2.
        for (int k = 0; k < 3; ++k)
            entry->TheStars[k] = &ui.AddIcon(&stars->transform(), "Star" + std::to_string(k), {Top, {0, -7.f - 14 * k}, {12, 12}},
                                             Icon::Star, theme.gold)->gameObject();
        // Likes over dislikes, each after its arrow.
        ui.AddIcon(b, "LikesIcon", {Right, {-62, 10}, {14, 14}}, Icon::ArrowUp, theme.positive);
        ui.AddIcon(b, "DislikesIcon", {Right, {-62, -10}, {14, 14}}, Icon::ArrowDown, theme.danger);
        entry->LikesT = ui.AddLabel(b, "LikesT", {Right, {-14, 10}, {44, 18}}, "0", theme.smallText);
        entry->DislikeT = ui.AddLabel(b, "DislikeT", {Right, {-14, -10}, {44, 18}}, "0", theme.smallText);
        // The red bar lies under a green one of the same place and size. The green one is cut from
        // the left by fillAmount, and the rest shows red: at 0.75 the green part is 240 of the 320
        // width.
        ui.AddRect(b, "RatingBack", {Bottom, {0, 4}, {320, 4}}, theme.danger);
        entry->RatingImg = ui.AddRect(b, "RatingImg", {Bottom, {0, 4}, {320, 4}}, theme.positive);
        entry->RatingImg->type = ImageType::Filled;
        entry->RatingImg->fillMethod = FillMethod::Horizontal;
        entry->RatingImg->fillOrigin = FillOrigin::Left;
        // Starts with no green at all, before a rating is known.
        entry->RatingImg->fillAmount = 0;
        return &button->gameObject();
    };
}

// Runs the own-map template and then changes the name and the IsLocal flag, so a layout change in
// LocalMapEntry reaches both lists. The button keeps its handler AssigNewLocalMap; IsLocal is what
// tells the two kinds of row apart.
Template CreativeUiBuilder::DownloadMapEntry() {
    return [](Scene& s) {
        GameObject* go = LocalMapEntry()(s);
        go->name = "DownloadMapBtn";
        if (auto* entry = go->GetComponent<MapBtnSc>()) entry->IsLocal = false;
        return go;
    };
}

// Laid out like the own-maps panel but 20 higher, which makes room for the error line: the list
// ends at 308, the line covers 314 to 332 and BACK starts at 334.
void CreativeUiBuilder::OnlineMapsPanel(CreativeManager& man, Transform* root) {
    GameObject* panel = Panel(root, "DownloadMap", {390, 380}, "ONLINE MAPS", false);
    man.DownloadMap = panel;
    Transform* p = &panel->transform();
    ScrollRect* list = ui_.AddScrollList(p, "DownloadScroll", {Top, {0, -48}, {370, 260}}, 0);
    man.DownloadScrollParent = &list->content->transform();
    man.DownloadMapBtnPrefab = DownloadMapEntry();
    man.DownloadedMapLoad = &Label(p, "DownloadedMapLoad", {Center, {0, 0}, {320, 30}}, "No online maps yet (sign in)",
                                   ui_.theme().bodyText)->gameObject();
    man.specialDDownloadErrors = Label(p, "DownloadErrors", {Bottom, {0, 48}, {360, 18}}, "", ui_.theme().smallText);
    ui_.AddButton(p, "Close", {Bottom, {0, 14}, {120, 32}}, "BACK", "CloseDownloadMaps");
}

// Fills a side panel with five slot rows. It is a child of the map dialog, so it opens and closes
// with it and needs no flag of its own.
void CreativeUiBuilder::PublishSlots(CreativeManager& man, Transform* dialog) {
    // The right edge lies 330 beyond the dialog's right edge and the panel is 320 wide, so a gap
    // of 10 is left between the two.
    Image* slots = ui_.AddPanel(dialog, "PublishSlots", {Right, {330, 0}, {320, 270}});
    // Made opaque like the dialog, since it also lies over the list of maps.
    slots->color.a = 1;
    Transform* s = &slots->transform();
    Label(s, "Title", {Top, {0, -16}, {300, 24}}, "PUBLISH SLOTS", ui_.theme().bodyText);
    // Emptied first, so that position i in the list stays slot i even if the manager already held
    // entries.
    man.TheMapStatuses.clear();
    for (int i = 0; i < 5; ++i) {
        // Rows are 40 high and 44 apart. The last starts at 226 and ends at 266 in a panel 270
        // high, so five is as many as fit.
        const float y = -50.f - 44 * i;
        RectTransform* row = ui_.AddNode(s, "MapStatus" + std::to_string(i), {Top, {0, y}, {300, 40}});
        Transform* r = &row->transform();
        auto* status = row->gameObject().AddComponent<MapStatus>();
        status->TheBar = ui_.AddRect(r, "TheBar", {Left, {6, 0}, {6, 34}}, Color::white());
        // A place's position is its edge on the anchor's side: the texts start right of the bar
        // and end before the buttons.
        status->MapNameText = Label(r, "MapNameText", {Left, {18, 8}, {126, 18}}, "Null", ui_.theme().smallText);
        // Left-aligned so that names of different length start at the same place. The text box
        // covers 18 to 144, and PUBLISH begins at 158 in the 300-wide row.
        status->MapNameText->alignment = TextAnchor::MiddleLeft;
        status->PublishStatus = Label(r, "PublishStatus", {Left, {18, -10}, {126, 16}}, "Not Published", ui_.theme().smallText);
        status->PublishStatus->alignment = TextAnchor::MiddleLeft;
        // The argument is the slot number, the same as the row's position in TheMapStatuses, so
        // the handler can find the row that was pressed.
        ui_.AddButton(r, "Publish", {Right, {-62, 0}, {80, 30}}, "PUBLISH", "Publish", std::to_string(i));
        ui_.AddButton(r, "Remove", {Right, {-10, 0}, {44, 30}}, "X", "DeleteMap", std::to_string(i));
        man.TheMapStatuses.emplace_back(status);
    }
}

// Builds the strip hidden and with an empty message. The label comes back through text, which may
// be null when the caller does not need it; close is the handler name for the X button. The text
// box ends 2 before the X whatever the width: in a 310-wide strip it covers 10 to 272 and the X
// starts at 274.
GameObject* CreativeUiBuilder::Notice(Transform* parent, const std::string& name, const UiPlace& place, Color color,
                                      const std::string& close, Text** text) {
    GameObject* notice = &ui_.AddRect(parent, name, place, color, 6)->gameObject();
    // Centred on the bar left of its close button.
    Text* t = Label(&notice->transform(), "Text", {Left, {10, 0}, {place.size.x - 48, place.size.y - 4}}, "", ui_.theme().smallText);
    if (text) *text = t;
    ui_.AddIconButton(&notice->transform(), "Close", {Right, {-14, 0}, {22, 22}}, Icon::Close, close);
    notice->SetActive(false);
    return notice;
}

// Builds the sign-in and register panels side by side in the tree, both hidden and centred. In
// each one the failure and success strips share a place, so one is meant to show at a time.
void CreativeUiBuilder::ServerPanels(CreativeManager& man, Transform* root) {
    const UiTheme& theme = ui_.theme();
    GameObject* login = Panel(root, "CreativeLoginPanel", {340, 300}, "MAP SERVER SIGN IN", false);
    Transform* l = &login->transform();
    Label(l, "Text", {Top, {0, -44}, {300, 20}}, "Sign in to make and list maps", theme.smallText);
    man.UsernameLogin = ui_.AddInputField(l, "UsernameLogin", {Top, {0, -80}, {280, 34}}, "User name");
    man.PasswordLogin = ui_.AddInputField(l, "PasswordLogin", {Top, {0, -122}, {280, 34}}, "Password", ContentType::Password);
    // Offsets of 70 to either side with a width of 120 leave 20 between the two buttons.
    ui_.AddButton(l, "Login", {Top, {-70, -168}, {120, 34}}, "SIGN IN", "Login");
    ui_.AddButton(l, "OpenRegister", {Top, {70, -168}, {120, 34}}, "REGISTER", "OpenRegister");
    // One variable serves the four strips below. Each Notice call overwrites it, so its value has
    // to be stored or used before the next call.
    Text* text = nullptr;
    man.LoginFailObj = Notice(l, "LoginFailObj", {Bottom, {0, 60}, {310, 28}}, theme.danger, "CloserLoginFail", &text);
    man.LoginFailText = text;
    man.LoginSuccessObj = Notice(l, "LoginSuccessObj", {Bottom, {0, 60}, {310, 28}}, theme.positive, "CloserLoginSuccess", &text);
    // The success wording is fixed, so it is written here and the label is not kept. Failure
    // labels go to the manager because their message varies.
    text->text = "Signed in";
    ui_.AddButton(l, "Close", {Bottom, {0, 16}, {120, 32}}, "BACK", "CloseLogin");
    man.LoginPanel = login;

    GameObject* reg = Panel(root, "CreativeRegisterPanel", {340, 330}, "MAP SERVER ACCOUNT", false);
    Transform* r = &reg->transform();
    // The fields step down by 42. The third one is why this panel is 30 higher than the sign-in
    // panel.
    man.UsernameR = ui_.AddInputField(r, "UsernameR", {Top, {0, -60}, {280, 34}}, "User name");
    man.PasswordR = ui_.AddInputField(r, "PasswordR", {Top, {0, -102}, {280, 34}}, "Password", ContentType::Password);
    man.EmailR = ui_.AddInputField(r, "EmailR", {Top, {0, -144}, {280, 34}}, "E-mail");
    ui_.AddButton(r, "Register", {Top, {0, -190}, {140, 34}}, "REGISTER", "Register");
    man.RegisterdFailObj = Notice(r, "RegisterdFailObj", {Bottom, {0, 60}, {310, 28}}, theme.danger, "CloserRegisterdFail", &text);
    man.RegisterFailText = text;
    man.RegisteredSuccessObj =
        Notice(r, "RegisteredSuccessObj", {Bottom, {0, 60}, {310, 28}}, theme.positive, "CloserRegisterdSuccess", &text);
    text->text = "Account made: sign in";
    ui_.AddButton(r, "Close", {Bottom, {0, 16}, {120, 32}}, "BACK", "CloseRegister");
    man.RegisterPanel = reg;
}

// Builds the dialog for a chosen map, with the publish slots beside it, and the separate rename
// panel. Both hang directly under Main, so the rename panel can show after the dialog is closed.
void CreativeUiBuilder::MapDialogs(CreativeManager& man, Transform* root) {
    GameObject* dialog = Panel(root, "MapDialog", {260, 270}, "MAP", false);
    dialog->GetComponent<Image>()->color.a = 1;  // over the list of maps
    // Left of centre, so that the publish slots beside it stay on screen.
    dialog->GetComponent<RectTransform>()->Place(Center, {-165, 0}, {260, 270});
    man.MapDialog = dialog;
    Transform* d = &dialog->transform();
    // The second string is both the handler name and the button's object name, so it has to match
    // the bound name letter for letter, DeletMap included.
    const std::pair<const char*, const char*> actions[] = {
        {"PLAY", "RunLocalMap"}, {"EDIT", "BuildLocalMap"}, {"RENAME", "OpenEditName"},
        {"DELETE", "DeletMap"},  {"CLOSE", "CloseMapDialog"}};
    float y = -50;
    // Buttons are 34 high and 42 apart, starting at 50. The fifth covers 218 to 252 in a dialog
    // 270 high.
    for (const auto& [label, handler] : actions) {
        ui_.AddButton(d, handler, {Top, {0, y}, {180, 34}}, label, handler);
        y -= 42;
    }
    PublishSlots(man, d);

    GameObject* rename = Panel(root, "EditNameUI", {360, 230}, "RENAME MAP", false);
    man.EditNameUI = rename;
    Transform* r = &rename->transform();
    man.EditCreativeNameInput = ui_.AddInputField(r, "EditCreativeNameInput", {Top, {0, -70}, {300, 36}}, "New name");
    man.EditCreativeNameInput->characterLimit = 40;
    man.CreativeEditNameStartBtn = ui_.AddButton(r, "CreativeEditNameStartBtn", {Top, {0, -120}, {160, 38}}, "RENAME", "EditName");
    // Disabled at first for the same reason as START: there is no name yet.
    man.CreativeEditNameStartBtn->interactable = false;
    GameObject* dup = &ui_.AddRect(r, "DuplicateEditWarning", {Bottom, {0, 56}, {320, 30}}, ui_.theme().danger, 6)->gameObject();
    Label(&dup->transform(), "Text", {Left, {130, 0}, {250, 26}}, "A map with this name exists", ui_.theme().smallText);
    // Shares its handler with the warning on the new-map panel, so that handler has to deal with
    // both strips.
    ui_.AddIconButton(&dup->transform(), "Close", {Right, {-16, 0}, {24, 24}}, Icon::Close, "CloseDuplicateWarning");
    dup->SetActive(false);
    man.DuplicateEditWarning = dup;
    ui_.AddButton(r, "Close", {Bottom, {0, 14}, {120, 32}}, "BACK", "CloseEditName");
}

// These hang beside Main and the editor and not inside either, so hiding one of those screens does
// not take a message with it. The two publish strips share one place at the top.
void CreativeUiBuilder::Messages(CreativeManager& man, Transform* root) {
    Text* text = nullptr;
    man.PublishFailObj = Notice(root, "PublishFailObj", {Top, {0, -60}, {420, 30}}, ui_.theme().danger, "CloserPublishFail", &text);
    man.PublishFailText = text;
    man.PublishSuccessObj =
        Notice(root, "PublishSuccessObj", {Top, {0, -60}, {420, 30}}, ui_.theme().positive, "ClosePublishSuccess", &text);
    man.PublishSuccessText = text;

    // Has no title because the message itself uses the title size. ErrorText starts empty and
    // needs its text before the panel is shown.
    GameObject* error = Panel(root, "ErrorHolder", {320, 170}, "", false);
    man.ErrorText = Label(&error->transform(), "ErrorText", {Center, {0, 20}, {280, 50}}, "", ui_.theme().titleText);
    ui_.AddButton(&error->transform(), "Close", {Bottom, {0, 16}, {120, 32}}, "OK", "CloseError");
    man.ErrorHolder = error;
}

// Lays out the editing screen around the edges so that the middle stays free for the scene. Groups
// that depend on the editing mode start hidden, and the screen itself is hidden at the end, after
// its catalogue is built.
void CreativeUiBuilder::Editor(CreativeManager& man, Transform* root, const std::vector<CatalogueButton>& catalogue) {
    RectTransform* editor = ui_.AddGroup(root, "CreateUI");
    man.CreateUI = &editor->gameObject();
    Transform* e = &editor->transform();
    const UiTheme& theme = ui_.theme();

    // Top bar below the HUD's status panel and buttons: save, leave, the map's game type and
    // challenge time.
    ui_.AddButton(e, "Save", {Top, {-250, -112}, {90, 32}}, "SAVE", "CreateLocalMap");
    ui_.AddButton(e, "Exit", {Top, {-150, -112}, {90, 32}}, "EXIT", "StopCreating");
    man.GameTypeText = Label(e, "GameTypeText", {Top, {0, -112}, {200, 28}}, "", theme.bodyText);
    // Both time buttons call one handler with a signed step, so "-5" and "5" differ only in
    // direction.
    ui_.AddButton(e, "TimeLess", {Top, {150, -112}, {34, 32}}, "-", "AddChallengeTime", "-5");
    man.ChallengeTimeText = Label(e, "ChallengeTimeText", {Top, {200, -112}, {60, 28}}, "", theme.bodyText);
    ui_.AddButton(e, "TimeMore", {Top, {250, -112}, {34, 32}}, "+", "AddChallengeTime", "5");
    ui_.AddButton(e, "ToggleUI", {TopRight, {-60, -200}, {90, 30}}, "PARTS", "ToggleUI");
    ui_.AddButton(e, "Validate", {TopRight, {-60, -236}, {100, 30}}, "VALIDATE", "ValidateMap");

    // Bottom right: place, delete in selection mode, rotate and snap otherwise.
    ui_.AddButton(e, "Place", {BottomRight, {-70, 40}, {110, 44}}, "PLACE", "SpawnBuild");
    // Delete gets a group of its own because it overlaps the rotate buttons: both begin 96 above
    // the bottom at nearly the same distance from the right. Showing both groups together would
    // put DELETE over the X buttons.
    RectTransform* del = ui_.AddGroup(e, "HighLightBtns");
    ui_.AddButton(&del->transform(), "Delete", {BottomRight, {-70, 96}, {110, 40}}, "DELETE", "DeleteBlock");
    del->gameObject().SetActive(false);
    man.HighLightBtns = &del->gameObject();
    RectTransform* rot = ui_.AddGroup(e, "HighLightRotBtns");
    Transform* r = &rot->transform();
    const char* axes[] = {"RotX", "RotY", "RotZ"};
    // Each axis gets a minus and a plus button, 40 above the previous axis: 96, 136 and 176. The
    // axis string is the handler name, the stem of the object name and, from its fourth letter,
    // the label, so "RotX" gives "X-" and "X+". SNAP and RESET continue the same spacing at 216.
    for (int i = 0; i < 3; ++i) {
        float y = 96.f + 40 * i;
        ui_.AddButton(r, std::string(axes[i]) + "Less", {BottomRight, {-150, y}, {60, 34}}, std::string(axes[i]).substr(3) + "-", axes[i], "-1");
        ui_.AddButton(r, std::string(axes[i]) + "More", {BottomRight, {-84, y}, {60, 34}}, std::string(axes[i]).substr(3) + "+", axes[i], "1");
    }
    ui_.AddButton(r, "Snap", {BottomRight, {-150, 216}, {60, 34}}, "SNAP", "ChangeSnap");
    ui_.AddButton(r, "ResetRot", {BottomRight, {-84, 216}, {60, 34}}, "RESET", "ResetRot");
    // This column changes the rotation step by 15 either way, unlike the axis buttons, which pass
    // just a direction of -1 or 1. RotateText between them starts empty.
    ui_.AddButton(r, "StepLess", {BottomRight, {-216, 96}, {34, 34}}, "-", "AddRotateAmount", "-15");
    man.RotateText = Label(r, "RotateText", {BottomRight, {-216, 136}, {50, 26}}, "", theme.bodyText);
    ui_.AddButton(r, "StepMore", {BottomRight, {-216, 176}, {34, 34}}, "+", "AddRotateAmount", "15");
    rot->gameObject().SetActive(false);
    man.HighLightRotBtns = &rot->gameObject();

    // Stands 2 above the slider, whose 18 height ends at 32. The slider ranges from 5 to 40 and
    // starts at the manager's Dist, so Dist has to hold its starting value before the screens are
    // built.
    Label(e, "DistLabel", {Bottom, {55, 34}, {150, 20}}, "DISTANCE", theme.smallText);
    // Right of the parts list and below the place button.
    man.DistSlider = ui_.AddSlider(e, "DistSlider", {Bottom, {55, 14}, {150, 18}}, 5, 40, man.Dist, theme.accent);

    // Between the top bar and the distance slider.
    RectTransform* parts = ui_.AddNode(e, "PartsUI", {Left, {100, -50}, {180, 240}});
    man.PartsUI = &parts->gameObject();
    Catalogue(man, &parts->transform(), catalogue);
    editor->gameObject().SetActive(false);
}

// Builds one scroll list per catalogue tab in the same place and sorts the given buttons into them
// by their tab. There are five lists but three tab buttons: the challenge, adventure and zombie
// lists have no button of their own.
void CreativeUiBuilder::Catalogue(CreativeManager& man, Transform* parts, const std::vector<CatalogueButton>& catalogue) {
    man.ToolsBtn = ui_.AddButton(parts, "ToolsBtn", {Top, {-60, -14}, {56, 26}}, "TOOLS", "OpenTools");
    man.GameTypeBtn = ui_.AddButton(parts, "GameTypeBtn", {Top, {0, -14}, {56, 26}}, "TYPE", "OpenGameTypeTools");
    man.AdminToolsBtn = ui_.AddButton(parts, "AdminToolsBtn", {Top, {60, -14}, {56, 26}}, "ADMIN", "OpenAdminTools");
    // The tools list is the one open at the start, so its button is disabled to mark it as
    // current.
    man.ToolsBtn->interactable = false;
    man.AdminToolsBtn->gameObject().SetActive(false);

    const std::pair<CatalogueTab, const char*> tabs[] = {{CatalogueTab::Tools, "CreativeToolsHolder"},
                                                         {CatalogueTab::Challenge, "CreativeChallengeHolder"},
                                                         {CatalogueTab::Adventure, "CreativeAdventureHolder"},
                                                         {CatalogueTab::Zombie, "CreativeZombieHolder"},
                                                         {CatalogueTab::Admin, "CreativeAdminToolsHolder"}};
    // Runs parallel to tabs: entry t here receives the list built from entry t there. A new tab
    // has to be added at the same position in both.
    Ref<GameObject>* holders[] = {&man.ToolsHolder, &man.ChallengeHolder, &man.AdventureHolder, &man.ZombieHolder,
                                  &man.AdminToolsHolder};
    size_t maxIndex = 0;
    for (const CatalogueButton& b : catalogue) maxIndex = std::max(maxIndex, static_cast<size_t>(b.index));
    // Sized by the highest index and not by the number of buttons, because it is looked up by
    // preview index. Indices without a button stay empty, and an empty catalogue still gives one
    // empty entry. Indices must not be negative, since the cast above would turn them into huge
    // sizes.
    man.PartsBtn.assign(maxIndex + 1, {});
    for (size_t t = 0; t < std::size(tabs); ++t) {
        std::vector<const CatalogueButton*> mine;
        for (const CatalogueButton& b : catalogue)
            if (b.tab == tabs[t].first) mine.push_back(&b);
        // The content height follows from the number of buttons: nine need 278 and fit the
        // 300-high view, ten need 308 and make it scroll. A tab without buttons still gets its
        // list, so the manager's holder is set either way.
        ScrollRect* list = ui_.AddScrollList(parts, tabs[t].second, {Top, {0, -178}, {176, 300}},
                                             kPartButtonHeight * static_cast<float>(mine.size()) + 8);
        Transform* content = &list->content->transform();
        for (size_t i = 0; i < mine.size(); ++i) {
            const CatalogueButton& b = *mine[i];
            // Offsets run -19, -49, -79 and so on within the tab. The argument is the preview
            // index, not the row, because AssignPart has to pick the same object whichever tab it
            // is listed in.
            Button* button = ui_.AddButton(content, b.label + "Btn", {Top, {0, -4 - kPartButtonHeight * (i + 0.5f)}, {160, 26}},
                                           b.label, "AssignPart", std::to_string(b.index));
            // Stored by preview index as well: the first button of a tab may have index 7 and then
            // goes to entry 7. If two buttons had the same index, the later one would replace the
            // earlier here.
            man.PartsBtn[b.index] = button;
        }
        // The lists overlap, so just the tools list starts active, in step with the disabled TOOLS
        // button.
        list->gameObject().SetActive(tabs[t].first == CatalogueTab::Tools);
        *holders[t] = &list->gameObject();
    }
}

}  // namespace isles
