// Accounts, publishing, the online list and ratings against an isles-backend on loopback. Each
// CreativeScene is one game instance (its own prefs and data folder); the backend outlives them,
// so one instance publishes and a later one lists, runs and rates.
#include <functional>

#include "CreativeScene.h"
#include "engine/core/Debug.h"
#include "engine/net/Poll.h"
#include "engine/platform/FileIO.h"
#include "engine/ui/RectTransform.h"
#include "online/ActiveOnlineSettings.h"
#include "core/UIManager.h"
#include "online/FirebaseManager.h"
#include "online/ScoreElement.h"
#include "online/MapServerClient.h"
#include "online/RestAuthService.h"
#include "online/RestDatabase.h"
#include "services/backend/Backend.h"

#include <gtest/gtest.h>

namespace isles::testing {
namespace {

// Distinctive enough that finding it in a file, a preference or the log means the password really
// leaked there.
constexpr const char* kPassword = "sesame-street-42";

class OnlineFlow : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsoleFallback(false);
        // The sink is added before the backend starts and is shared with the tests, so a test can
        // search everything logged since then.
        log = std::make_shared<CaptureSink>();
        Debug::AddSink(log);
        backend::BackendConfig config;
        // The config is handed over when the backend is built, so the hashing limits have to be
        // set first. Cheap hashing shortens each registration and sign-in, which count against the
        // ten seconds Until allows.
        config.hashOpsLimit = 1;
        config.hashMemLimit = 8192;
        server = std::make_unique<backend::Backend>(config);
        ASSERT_TRUE(server->Start());
        settings = OnlineSettings::ForBackend(server->BaseUrl());
        // Set for the whole process and before a test builds its first CreativeScene, so that the
        // scene's managers find this backend.
        ActiveOnlineSettings::Set(settings);
    }
    // Undoes the process-wide changes. Scenes are locals of the test body and are already gone by
    // now; the backend goes later with the fixture's members.
    void TearDown() override {
        ActiveOnlineSettings::Set(std::nullopt);
        Debug::RemoveSink(log);
        Debug::SetConsoleFallback(true);
    }

    /// Runs frames (and the network) until done() holds; false after ten seconds.
    static bool Until(CreativeScene& s, const std::function<bool()>& done) {
        // A steady clock, so a change of the system time cannot shorten or stretch the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            // Tested before the first frame, so a condition that already holds costs no frame.
            if (done()) return true;
            net::Poll();
            s.world.Frames(1);
        }
        // One last look, as the final poll may have completed the request just as the time ran
        // out.
        return done();
    }
    /// Registers a player by the form and waits until the sign-in completed.
    static FirebaseManager* SignUp(CreativeScene& s, const std::string& name) {
        FirebaseManager* fm = s.man->TheFirebaseMan.get();
        fm->usernameRegisterField->text = name;
        fm->emailRegisterField->text = name + "@example.com";
        fm->passwordRegisterField->text = kPassword;
        fm->passwordRegisterVerifyField->text = kPassword;
        s.Press("RegisterButton");
        // SignedIn alone would be too early: further requests follow the sign-in, and tests read
        // the downloaded map list right after this call. It is an EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(Until(s, [&] { return fm->SignedIn && fm->PendingRequests() == 0; })) << name << " never signed in";
        return fm;
    }
    // Gives the stored value as JSON, so a text comes back with its quotes. The bare word "failed"
    // cannot be mistaken for one.
    static std::string Record(CreativeScene& s, const std::string& path) {
        auto task = s.man->TheFirebaseMan->DBreference->Get(path);
        Until(s, [&] { return task.IsDone(); });
        return task.Succeeded() ? task.Value().ToJson() : "failed";
    }
    // Call it while a scene is alive, since the scene sets the data folder. The name lines match
    // the file name, and the one Block keeps the map from counting as empty.
    static void WriteMap(const std::string& name, const std::string& owner, int type) {
        FileIO::WriteFileAtomically(MapFile::Folder() + name + owner + "MyMap.txt",
                                    MapFile::Write(name, owner, type, 20, {{"Block", {0, 0, 10}, {}}}));
    }
    /// A player outside the game writing its own record directly.
    struct Client {
        explicit Client(const OnlineSettings& s) : auth(s), db(s, auth) {}
        // Declared before db on purpose: members are built in this order, and db is constructed
        // from auth.
        RestAuthService auth;
        RestDatabase db;
    };
    // Writes straight to the user's record and so bypasses the checks of the game's own Publish.
    // The client must have registered first, because CurrentUser is dereferenced. A failing ASSERT
    // ends this helper, not the test that called it.
    static void Publish(CreativeScene& s, Client& c, const std::string& slot, const std::string& text) {
        auto task = c.db.SetString("users/" + c.auth.CurrentUser()->uid + "/" + slot, text);
        ASSERT_TRUE(Until(s, [&] { return task.IsDone(); }));
        ASSERT_TRUE(task.Succeeded()) << task.Error().message;
    }

    std::shared_ptr<CaptureSink> log;
    std::unique_ptr<backend::Backend> server;
    OnlineSettings settings;
};

TEST_F(OnlineFlow, RegisteringSignsInAndSigningOutForgetsTheCredentials) {
    CreativeScene s("Guest");
    FirebaseManager* fm = SignUp(s, "Ann");
    const std::string uid = fm->User->uid;
    EXPECT_EQ(s.man->ActiveUserName, "Ann");
    EXPECT_EQ(s.prefs.GetString("ActiveUser"), "Ann");
    EXPECT_EQ(s.prefs.GetString("Email"), "Ann@example.com");
    // A new account starts with five empty map slots, MapData and MapData1 to MapData4, with no
    // likes and with all counters at 0.
    EXPECT_EQ(Record(s, "users/" + uid),
              R"({"Likes":"","MapData":"","MapData1":"","MapData2":"","MapData3":"","MapData4":"","deaths":0,"kills":0,"username":"Ann","xp":0})");
    EXPECT_TRUE(UIManager::instance->userDataUI->activeSelf());

    EXPECT_TRUE(fm->TheEmailObj->activeSelf()) << "the saved e-mail went into the sign-in form";
    s.Press("SignOutButton");
    EXPECT_TRUE(fm->TheBtnsObj->activeSelf()) << "signed out, every way in is offered again";
    EXPECT_FALSE(fm->TheEmailObj->activeSelf());
    EXPECT_FALSE(s.prefs.HasString("Email"));
    EXPECT_FALSE(s.prefs.HasString("Password"));
    EXPECT_FALSE(fm->User);
    EXPECT_TRUE(UIManager::instance->loginUI->activeSelf());

    // The password is nowhere on disk, in the prefs or in the log.
    bool inPrefs = false;
    // Preferences hold several types, so the value is tested for being a string before it is
    // searched.
    s.prefs.ForEach([&](PrefType, const std::string&, const PrefValue& v) {
        inPrefs = inPrefs || (std::holds_alternative<std::string>(v) && std::get<std::string>(v).find(kPassword) != std::string::npos);
    });
    EXPECT_FALSE(inPrefs);
    EXPECT_FALSE(log->Contains(kPassword));
    for (const auto& e : std::filesystem::recursive_directory_iterator(s.root))
        if (e.is_regular_file()) EXPECT_EQ(FileIO::ReadFile(e.path().string()).value_or("").find(kPassword), std::string::npos) << e.path();
}

TEST_F(OnlineFlow, SignInFailuresShowTheFormsMessages) {
    {
        // This scene ends with the block, but the account stays in the backend. The next scene
        // starts with fresh preferences and therefore signed out.
        CreativeScene s("Guest");
        SignUp(s, "Ann");
    }
    CreativeScene s("Guest");
    FirebaseManager* fm = s.man->TheFirebaseMan.get();
    const std::pair<std::string, std::string> cases[] = {
        {"Ann@example.com", "wrong-password"}, {"nobody@example.com", kPassword}, {"", kPassword}};
    const char* expected[] = {"Wrong Password", "Account does not exist", "Missing Email"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The wait below ends when the label has text, so a message left from the previous case
        // would end it at once.
        fm->warningLoginText->text.clear();
        fm->Login(cases[i].first, cases[i].second);
        EXPECT_TRUE(Until(s, [&] { return !fm->warningLoginText->text.empty(); }));
        EXPECT_EQ(fm->warningLoginText->text, expected[i]);
    }
    fm->passwordRegisterField->text = "a";
    fm->passwordRegisterVerifyField->text = "b";
    s.Press("AnonymousSignIn");
    // Read without waiting: the mismatch is found before any request is sent.
    EXPECT_EQ(fm->warningRegisterText->text, "Password Does Not Match!") << "the guest shares the form's check";
}

TEST_F(OnlineFlow, APublishedMapIsListedRunAndRatedByAnotherPlayer) {
    {
        CreativeScene ann("Guest");
        FirebaseManager* fm = SignUp(ann, "Ann");
        fm->killsField->text = "2";
        ann.Press("SaveDataButton");
        WriteMap("Loop", "Ann", 3);
        // Publish sends the map named here; the argument is the slot, which is why the name shows
        // up in TheMapStatuses[2].
        ann.man->LoadedMap = "Loop";
        ann.Press("Publish", "2");
        ASSERT_TRUE(Until(ann, [&] { return ann.man->PublishSuccessText->text == "Published Success"; }));
        EXPECT_EQ(ann.man->TheMapStatuses[2]->MapNameText->text, "Loop");
        // Clears slot 3, not the slot just published, so Loop is still online for Bob.
        ann.Press("DeleteMap", "3");
        ASSERT_TRUE(Until(ann, [&] { return ann.man->PublishSuccessText->text == "UnPublished Success"; }));
        EXPECT_EQ(ann.man->TheMapStatuses[3]->PublishStatus->text, "Not Published");
    }
    CreativeScene bob("Guest");
    FirebaseManager* fm = SignUp(bob, "Bob");
    // An ASSERT, since the next line reads entry 0. Bob's scene has its own data folder, so the
    // file checked below can only have come from the backend.
    ASSERT_EQ(bob.man->DownloadedMapActualNames, std::vector<std::string>{"Loop"});
    EXPECT_EQ(bob.man->DownloadedMapUserNames[0], "Ann");
    EXPECT_TRUE(bob.Has("LoopAnnMyMap.txt")) << "the published text became a local file";

    bob.Press("OpenDownloadMaps");
    // The buttons have to exist before one is pressed; "0" is the index into the downloaded list.
    ASSERT_TRUE(Until(bob, [&] { return bob.man->SpawnedDownloadBtns.size() == 1; }));
    bob.Press("TheAssigNewDownloadedMap", "0");
    EXPECT_TRUE(bob.man->FreePlayHolder->activeSelf()) << "the free-play map runs";
    EXPECT_EQ(bob.man->LoadedMapOwner, "Ann");
    bob.Press("RateMap", "1");
    // TheLikes may still be empty while the ratings load, so its size is tested before entry 0. On
    // failure the message prints the whole captured log.
    ASSERT_TRUE(Until(bob, [&] { return !bob.man->TheLikes.empty() && bob.man->TheLikes[0] == 1; })) << [&] { std::string all; for (auto& l : log->Lines()) all += l.text + "\n"; return all; }();
    // An entry is the map key, a colon, the vote and a comma. A map name containing ":" or ","
    // would break this up.
    EXPECT_EQ(Record(bob, "users/" + fm->User->uid + "/Likes"), R"("LoopAnn:1,")");
    EXPECT_EQ(bob.prefs.GetInt("Loop"), 1) << "this device rated it";

    fm->killsField->text = "5";
    bob.Press("SaveDataButton");
    // Without this wait the scoreboard could be read before Bob's 5 kills are stored. They are
    // what puts him above Ann, who has 2.
    ASSERT_TRUE(Until(bob, [&] { return fm->PendingRequests() == 0; }));
    bob.Press("ScoreboardButton");
    ASSERT_TRUE(Until(bob, [&] { return fm->scoreboardContent->children().size() == 2; }));
    auto row = [&](size_t i) { return fm->scoreboardContent->children()[i]->gameObject().GetComponent<ScoreElement>(); };
    EXPECT_EQ(row(0)->usernameText->text, "Bob");
    EXPECT_EQ(row(0)->killsText->text, "5");
    EXPECT_EQ(row(1)->usernameText->text, "Ann");
    auto place = [&](size_t i) { return row(i)->gameObject().GetComponent<RectTransform>(); };
    // y grows upwards, so lower rows have smaller values. With rows 40 high and the first at 0,
    // the second must be at -40 or below.
    EXPECT_LE(place(1)->anchoredPosition.y, place(0)->anchoredPosition.y - place(0)->sizeDelta.y) << "rows stack, not overlap";
    EXPECT_EQ(fm->scoreboardContent->gameObject().GetComponent<RectTransform>()->sizeDelta.y,
              place(0)->sizeDelta.y + place(1)->sizeDelta.y);
    EXPECT_TRUE(UIManager::instance->scoreboardUI->activeSelf());
}

TEST_F(OnlineFlow, UnsafeOrForgedPublishedMapsAreNeitherListedNorWritten) {
    CreativeScene s("Guest");
    // Eve writes to the database without the game, so these texts reach the backend unchecked and
    // the listing has to filter them.
    Client eve(settings);
    auto reg = eve.auth.Register("eve@example.com", kPassword);
    ASSERT_TRUE(Until(s, [&] { return reg.IsDone(); }) && reg.Succeeded());
    Publish(s, eve, "username", "Eve");
    Publish(s, eve, "MapData", MapFile::Write("Loop", "Ann", 3, 20, {}));        // claims Ann's name
    Publish(s, eve, "MapData1", MapFile::Write("TotalMoney", "Eve", 3, 20, {})); // a prefs key
    Publish(s, eve, "MapData2", MapFile::Write("Lo,op:9", "Eve", 3, 20, {}));    // splits likes entries
    // The line breaks give this text as many lines as a map header, so counting lines would not be
    // enough to reject it.
    Publish(s, eve, "MapData3", "<html>not a map</html>\n\n\n\n\n");
    // SignUp returns once no request is pending. The empty list below therefore means the maps
    // were rejected, not that they had yet to arrive.
    SignUp(s, "Bob");
    EXPECT_TRUE(s.man->DownloadedMapActualNames.empty());
    EXPECT_FALSE(s.Has("LoopAnnMyMap.txt"));
    EXPECT_FALSE(s.Has("TotalMoneyEveMyMap.txt"));
    EXPECT_EQ(s.prefs.HasInt("TotalMoney"), false);
}

TEST_F(OnlineFlow, AnErrorPageAsADownloadKeepsTheLocalFile) {
    CreativeScene s("Ann");
    MapServerClient maps(settings.mapServerUrl);
    auto registered = maps.Register("Eve", kPassword, "eve@example.com");
    ASSERT_TRUE(Until(s, [&] { return registered.IsDone(); }));
    auto login = maps.Login("Eve", kPassword);
    ASSERT_TRUE(Until(s, [&] { return login.IsDone(); }));
    // Stores an HTML page where a map should be, so the download itself succeeds and just the
    // content is wrong.
    auto page = maps.Publish("Eve", "Loop", "<html><body>Internal error</body></html>", 0);
    ASSERT_TRUE(Until(s, [&] { return page.IsDone(); }));
    ASSERT_TRUE(page.Succeeded() && page.Value().mapId != 0) << page.Value().body;
    // The three lists run in parallel, one index for each map. They are filled by hand here, so
    // "0" below selects this entry without a listing.
    s.man->DownloadedMapActualNames = {"Loop"};
    s.man->DownloadedMapUserNames = {"Eve"};
    s.man->TheMapIds = {static_cast<int>(page.Value().mapId)};
    s.Press("DownLoadPart", "0");
    // Waits for the error text, which shows the download was handled. No local file existed
    // before, so none may exist now.
    ASSERT_TRUE(Until(s, [&] { return !s.man->specialDDownloadErrors->text.empty(); }));
    EXPECT_FALSE(s.Has("LoopEveMyMap.txt"));
}

TEST_F(OnlineFlow, TwoRatingsAtOnceBothCount) {
    CreativeScene s("Guest");
    FirebaseManager* fm = SignUp(s, "Bob");
    // The three calls follow each other with no poll between them, so their requests overlap. If
    // each one read the likes, added its entry and wrote them back, the last write would drop the
    // others.
    fm->RateMap(1, "LoopAnn");
    fm->RateMap(-1, "ParkAnn");
    fm->RateMap(1, "ParkAnn");
    ASSERT_TRUE(Until(s, [&] { return fm->PendingRequests() == 0; }));
    const std::string likes = Record(s, "users/" + fm->User->uid + "/Likes");
    for (const char* entry : {"LoopAnn:1,", "ParkAnn:-1,", "ParkAnn:1,"}) EXPECT_NE(likes.find(entry), std::string::npos) << likes;
    // Together with the search above, the length proves that each entry is there once, whatever
    // the order: 10 + 11 + 10 characters and two quotes make 33. The second vote on ParkAnn is
    // added, not swapped for the first.
    EXPECT_EQ(likes.size(), std::string(R"("LoopAnn:1,ParkAnn:-1,ParkAnn:1,")").size());
}

// Run by scripts/with-secret-service.sh (ctest online.auto_sign_in); skips without a secret service.
TEST_F(OnlineFlow, TheNextStartSignsInWithThePasswordFromTheSecretService) {
    // A missing secret service skips the test, unless the environment says it is required; then it
    // fails, so a broken setup does not pass unnoticed.
    if (!SecretStore().Available()) {
        const char* need = std::getenv("ISLES_SECRET_SERVICE");
        if (need && std::string(need) == "required") FAIL() << "no secret service answered";
        GTEST_SKIP() << "no secret service on this session bus";
    }
    std::string email;
    {
        CreativeScene first("Guest");
        SignUp(first, "Ann");
        // Copied out because the first scene's preferences end with the block. The secret service
        // keeps the password beyond that.
        email = first.prefs.GetString("Email");
        EXPECT_EQ(SecretStore().Load(email), kPassword);
    }
    // The e-mail is all this device remembers and no form is filled in, so the password for the
    // sign-in has to come from the secret service.
    CreativeScene next("Guest", {{"Email", email}});
    FirebaseManager* fm = next.man->TheFirebaseMan.get();
    ASSERT_TRUE(Until(next, [&] { return fm->SignedIn; })) << "automatic sign-in";
    EXPECT_EQ(next.man->ActiveUserName, "Ann");
    next.Press("SignOutButton");
    EXPECT_EQ(SecretStore().Load(email), std::nullopt) << "signing out drops the saved password";
}

}  // namespace
}  // namespace isles::testing
