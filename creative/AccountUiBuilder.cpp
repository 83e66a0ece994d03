/*
 * Builds the account interface in code and hands its parts to the objects that run it.
 * SetUpAccounts() creates a canvas with one holder for the four screens, fills the screens through
 * the Screens helpers, and stores the fields, texts and panels in the FirebaseManager and
 * UIManager. Buttons carry only handler names, so a name here must match one that is bound
 * elsewhere, such as "LoginScreen" in UIManager. The score table's heads and its row template
 * share kColumns, which keeps them aligned.
 */
#include "creative/AccountUiBuilder.h"

#include "core/UIManager.h"
#include "creative/CreativeManager.h"
#include "engine/ui/UiBuilder.h"
#include "online/FirebaseManager.h"
#include "online/ScoreElement.h"

namespace isles {
namespace {

using namespace UiAnchor;

// Helpers that put screens under one root and controls under a screen. It keeps a reference to the
// builder, so it must not outlive it.
struct Screens {
    UiBuilder& ui;
    Transform* root;

    // The screen is returned hidden; SetUpAccounts() turns the login screen on once everything is
    // built.
    GameObject* Screen(const std::string& name, const std::string& title, Vector2 size) {
        Image* panel = ui.AddPanel(root, name, {Center, {}, size});
        panel->color.a = 1;  // opaque: the creative menu lies right behind
        ui.AddLabel(&panel->transform(), "Title", {Top, {0, -18}, {size.x - 20, 30}}, title, ui.theme().titleText);
        panel->gameObject().SetActive(false);
        return &panel->gameObject();
    }
    // y counts down from the screen's top edge, so -60 lies 60 units below it.
    InputField* Field(GameObject* screen, const std::string& name, float y, const std::string& hint,
                      ContentType type = ContentType::Standard) {
        return ui.AddInputField(&screen->transform(), name, {Top, {0, y}, {280, 32}}, hint, type);
    }
    // Starts with empty text, so a note takes up its place unseen until something is written to
    // it.
    Text* Note(GameObject* screen, const std::string& name, float y, Color color, float height = 18) {
        Text* t = ui.AddLabel(&screen->transform(), name, {Top, {0, y}, {300, height}}, "", ui.theme().smallText);
        t->color = color;
        return t;
    }
};

// The scoreboard's columns: the heads and every row share them (a Left place's position is its
// left edge inside the row).
struct Column {
    // Serves both as the name of the head label and as its text.
    const char* head;
    float left, width;
    TextAnchor alignment;
};
constexpr float kScoreRowWidth = 340;
// Columns stand 2 units apart: NAME ends at 8 + 156 = 164 and KILLS starts at 166. The last one
// ends at 282 + 56 = 338, inside the row width of 340.
constexpr Column kColumns[] = {{"NAME", 8, 156, TextAnchor::MiddleLeft},
                               {"KILLS", 166, 56, TextAnchor::MiddleCenter},
                               {"DEATHS", 224, 56, TextAnchor::MiddleCenter},
                               {"XP", 282, 56, TextAnchor::MiddleCenter}};

// Returns a function that builds one row in the scene it is given; nothing is created until it is
// called.
Template ScoreRow() {
    return [](Scene& s) {
        UiBuilder ui(s);
        RectTransform* row = ui.AddNode(nullptr, "ScoreElement", {Top, {}, {kScoreRowWidth, 26}});
        auto* e = row->gameObject().AddComponent<ScoreElement>();
        Transform* r = &row->transform();
        // Pointers to the component's text slots, in the same order as names and kColumns; the
        // loop below fills all three by index, so a new column must be added to each.
        Ref<Text>* cells[] = {&e->usernameText, &e->killsText, &e->deathsText, &e->xpText};
        const char* names[] = {"Username", "Kills", "Deaths", "Xp"};
        for (int i = 0; i < 4; ++i)
            *cells[i] = ui.AddLabel(r, names[i], {Left, {kColumns[i].left, 0}, {kColumns[i].width, 22}}, "",
                                    ui.theme().smallText, kColumns[i].alignment);
        return &row->gameObject();
    };
}

}  // namespace

FirebaseManager* SetUpAccounts(Scene& scene, GameObject& host, CreativeManager& creative) {
    Scene::ConstructionScope scope(scene);
    UiBuilder ui(scene);
    const UiTheme& theme = ui.theme();
    Canvas* canvas = ui.CreateCanvas("AccountCanvas", 30);
    auto* fm = host.AddComponent<FirebaseManager>();
    // The game core puts the screen switcher on the game controller; a scene without one gets its own.
    UIManager* screens = host.GetComponent<UIManager>();
    if (!screens) screens = host.AddComponent<UIManager>();
    // All four screens and the shade sit under this node, so switching it on or off opens or
    // closes the whole account view.
    RectTransform* holder = ui.AddGroup(&canvas->transform(), "FirebaseHolder");
    // The account screens are modal: the menus behind neither show through nor take clicks.
    ui.AddRect(&holder->transform(), "Shade", {Center, {}, {2000, 2000}}, Color{0, 0, 0, 0.6f});
    Screens s{ui, &holder->transform()};

    GameObject* login = s.Screen("LoginUI", "ACCOUNT", {340, 360});
    Transform* l = &login->transform();
    // The choice buttons and the e-mail form occupy the same place on the login screen, and only
    // one of the two is meant to be visible.
    RectTransform* choice = ui.AddNode(l, "TheBtnsObj", {Top, {0, -60}, {300, 150}});
    ui.AddButton(&choice->transform(), "EmailChoice", {Top, {0, -20}, {220, 34}}, "SIGN IN BY E-MAIL", "ShowEmailSignIn");
    ui.AddButton(&choice->transform(), "Guest", {Top, {0, -62}, {220, 34}}, "PLAY AS GUEST", "AnonymousSignIn");
    // Handled by UIManager::RegisterScreen(), which swaps the whole screen rather than a part of
    // it.
    ui.AddButton(&choice->transform(), "Register", {Top, {0, -104}, {220, 34}}, "NEW ACCOUNT", "RegisterScreen");
    RectTransform* email = ui.AddNode(l, "TheEmailObj", {Top, {0, -60}, {300, 150}});
    GameObject* emailForm = &email->gameObject();
    // The fields are children of the form node and not of the screen, so they appear and vanish
    // with it.
    fm->emailLoginField = ui.AddInputField(&email->transform(), "EmailLogin", {Top, {0, -18}, {280, 32}}, "E-mail");
    fm->passwordLoginField = ui.AddInputField(&email->transform(), "PasswordLogin", {Top, {0, -58}, {280, 32}}, "Password",
                                              ContentType::Password);
    ui.AddButton(&email->transform(), "Login", {Top, {0, -102}, {140, 34}}, "SIGN IN", "LoginButton");
    // Hidden until the "ShowEmailSignIn" handler at the end swaps it with the choice buttons.
    emailForm->SetActive(false);
    // These notes belong to the screen itself, so they can be read with either the buttons or the
    // form showing. They start below both groups, which end at 60 + 150 = 210.
    fm->warningLoginText = s.Note(login, "WarningLogin", -222, theme.danger);
    fm->confirmLoginText = s.Note(login, "ConfirmLogin", -242, theme.positive);
    fm->SecretNoticeText = s.Note(login, "SecretNotice", -262, theme.gold, 36);  // two lines
    ui.AddButton(l, "Close", {Bottom, {0, 14}, {120, 30}}, "CLOSE", "CloseAccount");

    GameObject* reg = s.Screen("RegisterUI", "NEW ACCOUNT", {340, 360});
    fm->usernameRegisterField = s.Field(reg, "UsernameRegister", -60, "User name");
    fm->emailRegisterField = s.Field(reg, "EmailRegister", -100, "E-mail");
    fm->passwordRegisterField = s.Field(reg, "PasswordRegister", -140, "Password (6 or more)", ContentType::Password);
    fm->passwordRegisterVerifyField = s.Field(reg, "PasswordVerify", -180, "Password again", ContentType::Password);
    ui.AddButton(&reg->transform(), "Register", {Top, {0, -226}, {140, 34}}, "REGISTER", "RegisterButton");
    fm->warningRegisterText = s.Note(reg, "WarningRegister", -268, theme.danger);
    ui.AddButton(&reg->transform(), "Back", {Bottom, {0, 14}, {120, 30}}, "BACK", "LoginScreen");
    fm->RegisterObj = reg;

    GameObject* data = s.Screen("UserDataUI", "PLAYER", {340, 340});
    Transform* d = &data->transform();
    // Filled fields hide their hints, so each one carries a name on its left.
    auto stat = [&](const std::string& name, float y, const std::string& label, ContentType type) {
        ui.AddLabel(d, name + "Label", {TopLeft, {50, y}, {80, 32}}, label, theme.smallText, TextAnchor::MiddleLeft);
        return ui.AddInputField(d, name, {Top, {40, y}, {220, 32}}, label, type);
    };
    fm->usernameField = stat("Username", -60, "NAME", ContentType::Standard);
    fm->xpField = stat("Xp", -100, "XP", ContentType::IntegerNumber);
    fm->killsField = stat("Kills", -140, "KILLS", ContentType::IntegerNumber);
    fm->deathsField = stat("Deaths", -180, "DEATHS", ContentType::IntegerNumber);
    ui.AddButton(d, "Save", {Top, {-75, -226}, {130, 34}}, "SAVE", "SaveDataButton");
    ui.AddButton(d, "Scoreboard", {Top, {75, -226}, {130, 34}}, "SCOREBOARD", "ScoreboardButton");
    ui.AddButton(d, "SignOut", {Bottom, {-70, 14}, {120, 30}}, "SIGN OUT", "SignOutButton");
    ui.AddButton(d, "Close", {Bottom, {70, 14}, {120, 30}}, "CLOSE", "CloseAccount");

    GameObject* board = s.Screen("ScoreboardUI", "SCOREBOARD", {380, 380});
    Transform* b = &board->transform();
    // As wide as a score row, so the same column offsets line up in the heads and in the rows.
    Transform* heads = &ui.AddNode(b, "Heads", {Top, {0, -48}, {kScoreRowWidth, 18}})->transform();
    for (const Column& c : kColumns)
        ui.AddLabel(heads, c.head, {Left, {c.left, 0}, {c.width, 18}}, c.head, theme.smallText, c.alignment);
    // Below the column heads, above the back button (a Top place's position is its top edge).
    ScrollRect* rows = ui.AddScrollList(b, "ScoreboardContent", {Top, {0, -70}, {360, 256}}, 0);
    // Only the parent and the row builder are handed over; the list itself starts empty.
    fm->scoreboardContent = &rows->content->transform();
    fm->scoreElement = ScoreRow();
    ui.AddButton(b, "Back", {Bottom, {0, 14}, {120, 30}}, "BACK", "UserDataScreen");

    // Below the screens, clear of their buttons.
    Image* loading = ui.AddPanel(&canvas->transform(), "LoadingObj", {Bottom, {0, 18}, {160, 30}});
    fm->LoadingText = ui.AddLabel(&loading->transform(), "LoadingText", {Center, {}, {150, 26}}, "加载.", theme.bodyText);
    // Hangs on the canvas and not on the holder, so it can be shown while the account screens are
    // closed.
    loading->gameObject().SetActive(false);
    fm->LoadingObj = &loading->gameObject();

    screens->loginUI = login;
    screens->registerUI = reg;
    screens->userDataUI = data;
    screens->scoreboardUI = board;
    // Login is active inside a holder that is switched off next: nothing shows now, and the login
    // screen is the one that appears when the holder is first opened.
    login->SetActive(true);
    holder->gameObject().SetActive(false);
    fm->FirebaseHolder = &holder->gameObject();
    fm->TheBtnsObj = &choice->gameObject();
    fm->TheEmailObj = emailForm;
    fm->TheUI = screens;
    // The two managers get pointers to each other, so each can call the other.
    fm->TheCreativeMan = &creative;
    creative.TheFirebaseMan = fm;
    // Captures references and tests them at the press, so a panel that is gone by then is skipped.
    scene.handlers().Bind(fm, "ShowEmailSignIn", [choice = Ref<GameObject>(&choice->gameObject()), emailForm = Ref<GameObject>(emailForm)](const HandlerArg&) {
        if (choice) choice->SetActive(false);
        if (emailForm) emailForm->SetActive(true);
    });
    return fm;
}

}  // namespace isles
