// The account half of FirebaseManager: creation, sign-in, registration, guests, sign-out and the
// per-frame automatic sign-in and loading indicator.
#include "online/FirebaseManager.h"

#include <sodium.h>

#include "common/PrefsKeys.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "online/ActiveOnlineSettings.h"
#include "online/AuthError.h"
#include "online/RestAuthService.h"
#include "online/RestDatabase.h"

namespace isles {
namespace {

// Scene references may be unset, so this and the next two helpers skip a null Ref; a screen that
// lacks one widget still runs the rest of its steps.
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

std::string TextOf(const Ref<InputField>& f) { return f ? f->text : std::string(); }

void LogTaskFailure(const net::TaskError& error) { Debug::LogWarningf("Failed to register task with {}", error.message); }

// 18 random bytes as hex: 36 characters from the system's secure source.
std::string GuestPassword() {
    // 18 bytes become 36 hex digits, and the buffer gets 37 characters because sodium_bin2hex also
    // writes a terminating zero. The raw bytes are wiped with sodium_memzero, which the compiler
    // may not optimise away as it could a plain memset before return.
    unsigned char bytes[18];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    return hex;
}

}  // namespace

// Prepares everything Update relies on: the saved credentials, the services and the named button
// handlers. Services assigned before this call are kept; the defaults are built only where nothing
// is set.
void FirebaseManager::Awake() {
    SavedEmail = Prefs::GetString(std::string(PrefsKeys::Email), "");
    // Holds the first automatic sign-in back for two seconds after creation; AutomaticSignIn
    // compares against this time.
    StartTimestamp = Time::time() + 2;
    if (!Secrets) Secrets = std::make_shared<SecretStore>();
    // The database is built together with the account service because it is constructed from it. A
    // caller that presets auth must therefore preset DBreference too, or the status below becomes
    // 1.
    if (!auth) {
        if (const auto& settings = ActiveOnlineSettings::Get(); settings && settings->HasRemoteAccounts()) {
            auth = std::make_shared<RestAuthService>(*settings);
            DBreference = std::make_shared<RestDatabase>(*settings, *auth);
        }
    }
    dependencyStatus = auth && DBreference ? 0 : 1;
    if (dependencyStatus == 0) Debug::Log("Setting up Firebase Auth");
    else Debug::LogErrorf("Could not resolve all Firebase dependencies: {}", dependencyStatus);

    // Without a secret service nothing keeps the password: the saved e-mail only fills the form.
    if (!SavedEmail.empty() && Secrets->Available()) savedPassword_ = Secrets->Load(SavedEmail);
    if (!Secrets->Available())
        SetText(SecretNoticeText, "No secret service on this desktop: your password will not be saved");

    // Adapts a member function without parameters to the handler signature by dropping the
    // argument. The names are plain strings, so renaming a method does not rename its handler.
    auto bind = [this](const char* name, void (FirebaseManager::*fn)()) {
        BindHandler(name, [this, fn](const HandlerArg&) { (this->*fn)(); });
    };
    bind("LoginButton", &FirebaseManager::LoginButton);
    bind("RegisterButton", &FirebaseManager::RegisterButton);
    bind("AnonymousSignIn", &FirebaseManager::AnonymousSignIn);
    bind("SignOutButton", &FirebaseManager::SignOutButton);
    bind("SaveDataButton", &FirebaseManager::SaveDataButton);
    bind("ScoreboardButton", &FirebaseManager::ScoreboardButton);
    bind("Refresh", &FirebaseManager::Refresh);
    bind("ResetLoadingTime", &FirebaseManager::ResetLoadingTime);
    bind("OpenAccount", &FirebaseManager::OpenAccount);
    bind("CloseAccount", &FirebaseManager::CloseAccount);
}

void FirebaseManager::LoginButton() { Login(TextOf(emailLoginField), TextOf(passwordLoginField)); }

void FirebaseManager::RegisterButton() {
    Register(TextOf(emailRegisterField), TextOf(passwordRegisterField), TextOf(usernameRegisterField), "Email");
}

// Restarts the five-second budget of AutomaticSignIn. This matters only while SavedEmail is still
// set, because the fallback to the form clears it once the budget is spent.
void FirebaseManager::ResetLoadingTime() { LoadingTime = 0; }

void FirebaseManager::OpenAccount() {
    Show(FirebaseHolder, true);
    if (!TheUI) return;
    if (User) TheUI->UserDataScreen();
    else TheUI->LoginScreen();
}

void FirebaseManager::CloseAccount() { Show(FirebaseHolder, false); }

// Starts a sign-in and returns at once; the answer is handled in the callback. Success there only
// begins the process: SignedIn becomes true later, when Update calls FinishSignIn.
void FirebaseManager::Login(const std::string& _email, const std::string& _password) {
    LoadingTimestamp = Time::time() + 3;
    if (!auth) return SetText(warningLoginText, "Login Failed!");
    // The callback receives the manager as a parameter instead of capturing this, because Track
    // looks it up again on completion and drops the answer if the manager is gone. The credentials
    // are captured by value so that FinishSignIn can save exactly what was accepted, whatever the
    // form holds by then.
    Track(auth->SignIn(_email, _password), [_email, _password](FirebaseManager& m, const net::Task<AuthUser>& t) {
        if (t.Failed()) {
            LogTaskFailure(t.Error());
            return SetText(m.warningLoginText, AuthErrors::LoginMessage(static_cast<AuthError>(t.Error().code)));
        }
        m.User = t.Value();
        Debug::Logf("User signed in successfully: {0} ({1})", m.User->displayName, m.User->uid);
        SetText(m.warningLoginText, "");
        SetText(m.confirmLoginText, "Logged In");
        Prefs::SetString(std::string(PrefsKeys::ActiveUser), m.User->displayName);
        // SignedInUid has to be set before the map scans below, since CollectSlot compares each
        // record's key with it to recognise the user's own maps.
        if (CreativeOnlineFace* c = m.TheCreativeMan.get()) {
            c->ActiveUserName = m.User->displayName;
            SetText(c->ActiveUserText, m.User->displayName);
            c->SignedInUid = m.User->uid;
        }
        // Both flags are reset before LoadUserData, which may set userDataDone_ immediately.
        // Resetting them afterwards could erase that and leave FinishSignIn waiting for good.
        m.userDataDone_ = m.userDataLoaded_ = false;
        m.keyOwners_.clear();
        m.LoadUserData();
        Show(m.FirebaseHolder, false);
        for (int slot = 0; slot < kPublishSlots; ++slot) m.LoadMapData(slot);
        m.LoadLikes();
        // Update completes the sign-in once two seconds have passed and the record request has
        // ended, whichever is later. An answer after 0.5 s still waits until 2 s; one after 3 s
        // completes at 3 s.
        m.finishing_ = FinishingSignIn{_email, _password, Time::time() + 2};
    });
}

// Second stage of a sign-in: fills the user screen, stores the credentials and writes the record
// back. It runs from Update after LoadUserData has ended, so the statistics fields already hold
// the loaded numbers.
void FirebaseManager::FinishSignIn() {
    // Taken out and cleared first, so the pending sign-in is completed once and not again on the
    // next frame.
    FinishingSignIn done = std::move(*finishing_);
    finishing_.reset();
    if (!User) return;
    // Must come before SaveDataButton below, which writes this field as both the display name and
    // the record's username. ClearForms leaves this field alone.
    if (usernameField) usernameField->text = User->displayName;
    if (TheUI) TheUI->UserDataScreen();
    SetText(confirmLoginText, "");
    ClearForms();
    // The e-mail is stored even if saving the password fails; the next start can then still fill
    // in the form.
    Prefs::SetString(std::string(PrefsKeys::Email), done.email);
    if (!Secrets->Save(done.email, done.password))
        Debug::Log("The password is not saved: no secret service; automatic sign-in stays off");
    // With the password dropped and SignedIn true, AutomaticSignIn takes its second branch later
    // in this same frame: it puts the e-mail into the form, leaves the password field empty and
    // clears SavedEmail.
    savedPassword_.reset();
    sodium_memzero(done.password.data(), done.password.size());
    SavedEmail = done.email;
    SignedIn = true;
    // A record that did not load must not be overwritten with the screen's stale numbers.
    if (userDataLoaded_) SaveDataButton();
    else Debug::LogWarning("The user record did not load; the statistics are not saved");
}

// Runs as a chain, each step started by the success of the one before: create the account, set its
// display name, write the empty record fields, then sign in through Login. The early checks refuse
// the request before anything is sent.
void FirebaseManager::Register(const std::string& _email, const std::string& _password, const std::string& _username,
                               const std::string& Which) {
    LoadingTimestamp = Time::time() + 3;
    if (_username.empty()) return SetText(warningRegisterText, "Missing Username");
    if (TextOf(passwordRegisterField) != TextOf(passwordRegisterVerifyField))
        return SetText(warningRegisterText, "Password Does Not Match!");
    if (!auth) return SetText(warningRegisterText, "Register Failed!");
    Track(auth->Register(_email, _password), [=](FirebaseManager& m, const net::Task<AuthUser>& t) {
        if (t.Failed()) {
            LogTaskFailure(t.Error());
            return SetText(m.warningRegisterText, AuthErrors::RegisterMessage(static_cast<AuthError>(t.Error().code)));
        }
        // Set before the record writes further down, because RecordPath builds their paths from
        // User's uid.
        m.User = t.Value();
        m.Track(m.auth->SetDisplayName(_username), [=](FirebaseManager& m2, const net::Task<AuthUser>& named) {
            Show(m2.RegisterObj, false);
            if (named.Failed()) {
                LogTaskFailure(named.Error());
                return SetText(m2.warningRegisterText, "Username Set Failed!");
            }
            m2.User = named.Value();
            if (m2.TheUI) m2.TheUI->LoginScreen();
            SetText(m2.warningRegisterText, "");
            m2.ClearForms();
            // The likes and the five slots start as empty strings, so the children exist.
            // CollectSlot passes over such a slot, as an empty text splits into a single line and
            // it asks for at least five.
            m2.Track(m2.DBreference->SetString(m2.RecordPath("Likes"), ""), [](FirebaseManager&, const net::Task<net::Unit>& w) {
                if (w.Failed()) LogTaskFailure(w.Error());
            });
            for (int slot = 0; slot < kPublishSlots; ++slot)
                m2.Track(m2.DBreference->SetString(m2.RecordPath(SlotName(slot)), ""),
                         [](FirebaseManager&, const net::Task<net::Unit>& w) {
                             if (w.Failed()) LogTaskFailure(w.Error());
                         });
            // The captured arguments are used here because ClearForms has already emptied the
            // input fields.
            if (Which == "Guest" || Which == "Email") m2.Login(_email, _password);
        });
    });
}

// Creates a throwaway account with a generated address and name, then follows the normal
// registration path. Its credentials therefore reach FinishSignIn and are saved like those of an
// e-mail account, which is what lets the guest return later.
void FirebaseManager::AnonymousSignIn() {
    const float now = Time::time();
    if (now < RequestTimestamp) return;
    // Set before the request starts, so repeated presses within five seconds are ignored whether
    // or not the registration succeeds.
    RequestTimestamp = now + 5;
    const std::string email = "Email" + Format::G7(Random::Range(0.f, 1e11f)) + GuestEmailDomain;
    const std::string name = "Guest" + Format::G7(Random::Range(0.f, 1e11f));
    if (!Secrets->Available())
        SetText(warningRegisterText, "No secret service: this guest account cannot be recovered after you quit");
    Register(email, GuestPassword(), name, "Guest");
}

// Changes the name held by the account service only; UpdateUsernameDatabase writes the copy in the
// record. SaveDataButton calls both to keep them equal.
void FirebaseManager::UpdateUsernameAuth(const std::string& _username) {
    if (!auth || !auth->CurrentUser()) return;
    Track(auth->SetDisplayName(_username), [](FirebaseManager& m, const net::Task<AuthUser>& t) {
        if (t.Failed()) return LogTaskFailure(t.Error());
        m.User = t.Value();
    });
}

void FirebaseManager::SignOutButton() {
    if (auth) auth->SignOut();
    // Read before the key is deleted below, since the secret is erased by e-mail. SavedEmail
    // serves as the fallback when no e-mail is stored in the preferences.
    const std::string email = Prefs::GetString(std::string(PrefsKeys::Email), SavedEmail);
    if (!email.empty()) Secrets->Erase(email);
    Prefs::DeleteKey(std::string(PrefsKeys::Email));
    Prefs::DeleteKey(std::string(PrefsKeys::Password));
    savedPassword_.reset();
    // Drops a sign-in still waiting for its two seconds or its record; otherwise Update would go
    // on to complete it.
    finishing_.reset();
    User.reset();
    if (CreativeOnlineFace* c = TheCreativeMan.get()) c->SignedInUid.clear();
    if (TheUI) TheUI->LoginScreen();
    // With the e-mail forgotten the screen offers every way in again, not only the e-mail form.
    Show(TheBtnsObj, true);
    Show(TheEmailObj, false);
    ClearForms();
}

void FirebaseManager::ClearForms() {
    // The list holds copies of the references, but they point to the same fields, so clearing
    // through them empties the real forms.
    for (const Ref<InputField>& f : {emailLoginField, passwordLoginField, usernameRegisterField, emailRegisterField,
                                     passwordRegisterField, passwordRegisterVerifyField})
        if (f) f->text.clear();
}

// The order matters: FinishSignIn runs before AutomaticSignIn so that SignedIn is already true
// when the latter decides, and the indicator comes last so that it sees a LoadingTimestamp
// extended in this frame.
void FirebaseManager::Update() {
    const float now = Time::time();
    // Recounts are at least five seconds apart unless LoadLikes moves the time to two seconds from
    // its call. Requests in between merge into the one flag.
    if (ShouldRefreshLikes && now > LikeTimestamp) {
        ShouldRefreshLikes = false;
        LikeTimestamp = now + 5;
        LikesMan();
    }
    if (finishing_ && now >= finishing_->readyAt && userDataDone_) FinishSignIn();
    AutomaticSignIn(now);
    LoadingIndicator(now);
}

// While the budget lasts, it retries the saved credentials every two seconds; afterwards it hands
// over to the e-mail form. Created at t=10, it tries just after 12 and 14, and at about 15
// LoadingTime reaches 5 and the form appears.
void FirebaseManager::AutomaticSignIn(float now) {
    if (!SignedIn && !SavedEmail.empty() && savedPassword_ && LoadingTime < 5) {
        LoadingTime += Time::deltaTime();
        // Renewed every frame, this keeps the loading indicator visible through the gaps between
        // attempts.
        LoadingTimestamp = now + 1;
        if (now > StartTimestamp) {
            StartTimestamp = now + 2;
            // An accepted sign-in that is waiting for its record must not be started a second
            // time.
            if (!finishing_) Login(SavedEmail, *savedPassword_);
        }
    } else if (!SavedEmail.empty()) {
        if (emailLoginField) emailLoginField->text = SavedEmail;
        if (passwordLoginField && savedPassword_) passwordLoginField->text = *savedPassword_;
        Show(TheBtnsObj, false);
        Show(TheEmailObj, true);
        // Clearing the e-mail makes this branch run once; otherwise it would overwrite the user's
        // typing on every frame.
        SavedEmail.clear();
    }
}

void FirebaseManager::LoadingIndicator(float now) {
    if (now >= LoadingTimestamp) return Show(LoadingObj, false);
    Show(LoadingObj, true);
    if (now < LoadingTextTimestamp) return;
    LoadingTextTimestamp = now + 0.3f;
    // Steps 0, 1, 2, 3 and back to 0, one step every 0.3 seconds, so the index stays within the
    // four texts and a full cycle takes about 1.2 seconds.
    Counter = Counter >= 3 ? 0 : Counter + 1;
    static const char* const kTexts[] = {"加载.", "加载. ", "加载.. ", "加载... "};
    SetText(LoadingText, kTexts[Counter]);
}

void FirebaseManager::DeclareFields(FieldRegistry& f) {
    f.Field("SignedIn", SignedIn);
    f.Field("SavedEmail", SavedEmail);
    f.Field("TheLikes", TheLikes);
    f.Field("LoadingTime", LoadingTime);
    f.Field("Counter", Counter);
    // These values are computed when read, and an empty text stands in when nobody is signed in or
    // the widget is unset.
    f.ReadOnly("UserName", [this] { return FieldValue(User ? User->displayName : std::string()); });
    f.ReadOnly("Pending", [this] { return FieldValue(PendingRequests()); });
    f.ReadOnly("warningLoginText", [this] { return FieldValue(warningLoginText ? warningLoginText->text : std::string()); });
    f.ReadOnly("warningRegisterText",
               [this] { return FieldValue(warningRegisterText ? warningRegisterText->text : std::string()); });
}

}  // namespace isles
