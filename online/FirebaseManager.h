#pragma once
/// Accounts and user records: registration by e-mail or as a guest, sign-in by the form or
/// automatically with the credentials saved on this device, sign-out, the loading indicator, and
/// every read and write of the signed-in user's record (statistics, scoreboard, publish slots,
/// the online map list and the likes). Each request runs in the background while the game goes on.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/SecretStore.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/AuthService.h"
#include "online/CreativeOnlineFace.h"
#include "online/RealtimeDatabase.h"
#include "online/UIManagerFace.h"

namespace isles {

class FirebaseManager : public Behaviour {
public:
    /// Number of publish slots of a record.
    static constexpr int kPublishSlots = 5;
    /// Rows the scoreboard shows at most.
    static constexpr int kMaxScoreboardRows = 100;

    /// 0 when the services are available, else why not (1: no service configured).
    int dependencyStatus = 1;
    std::shared_ptr<AuthService> auth;
    /// The signed-in account; unset while signed out.
    std::optional<AuthUser> User;
    std::shared_ptr<RealtimeDatabase> DBreference;
    Ref<InputField> emailLoginField, passwordLoginField;
    Ref<Text> warningLoginText, confirmLoginText;
    Ref<InputField> usernameRegisterField, emailRegisterField, passwordRegisterField, passwordRegisterVerifyField;
    Ref<Text> warningRegisterText;
    Ref<InputField> usernameField, xpField, killsField, deathsField;
    /// Builds one scoreboard row (carries a ScoreElement).
    Template scoreElement;
    Ref<Transform> scoreboardContent;
    /// The account panel, hidden after sign-in.
    Ref<GameObject> FirebaseHolder;
    Ref<CreativeOnlineFace> TheCreativeMan;
    /// The signed-in user's likes string as last read or written.
    std::string TheLikes;
    /// Every user's likes string.
    std::vector<std::string> TotalLikes;
    float LikeTimestamp = 0;
    bool ShouldRefreshLikes = false;
    /// Seconds: next automatic sign-in attempt.
    float StartTimestamp = 0;
    /// An automatic or form sign-in completed.
    bool SignedIn = false;
    /// Seconds: guest registration is refused before this time.
    float RequestTimestamp = 0;
    Ref<GameObject> LoadingObj;
    Ref<Text> LoadingText;
    /// Seconds: the loading indicator shows while the time is below this.
    float LoadingTimestamp = 0;
    float LoadingTextTimestamp = 0;
    /// Loading indicator step, 0..3.
    int Counter = 0;
    Ref<GameObject> RegisterObj;
    /// Seconds of game time spent on automatic sign-in.
    float LoadingTime = 0;
    /// The e-mail saved on this device, read at creation.
    std::string SavedEmail;
    Ref<GameObject> TheBtnsObj, TheEmailObj;
    /// Where the account screens are switched.
    Ref<UIManagerFace> TheUI;
    /// Where the saved password is kept (the desktop's secret service).
    std::shared_ptr<SecretStore> Secrets;
    /// Says on the sign-in screen that passwords are not saved on this desktop.
    Ref<Text> SecretNoticeText;
    /// Domain of generated guest e-mail addresses.
    std::string GuestEmailDomain = "@guest.isles.invalid";

    // Button handlers.
    void LoginButton();
    void RegisterButton();
    void AnonymousSignIn();
    void SignOutButton();
    void SaveDataButton();
    void ScoreboardButton();
    void Refresh();
    void ResetLoadingTime();
    /// Shows the account panel: the user data screen when signed in, else the sign-in screen.
    void OpenAccount();
    void CloseAccount();

    // Account steps.
    void Login(const std::string& _email, const std::string& _password);
    void Register(const std::string& _email, const std::string& _password, const std::string& _username,
                  const std::string& Which);
    void UpdateUsernameAuth(const std::string& _username);

    // Record steps.
    void UpdateUsernameDatabase(const std::string& _username);
    void UpdateXp(int64_t _xp);
    void UpdateKills(int64_t _kills);
    void UpdateDeaths(int64_t _deaths);
    void UpdateMap(const std::string& _MapData, int Which);
    void LoadUserData();
    void LoadScoreboardData();
    void LoadMapData(int Which);
    void LoadLikes();
    /// Appends a rating of the map (map name + owner) to the user's likes string in one transaction.
    void LoadLikesAndUpdate(int HowMuch, const std::string& MapName);
    void PublishMap(const std::string& Data, int WhichMap);
    void RateMap(int HowMuch, const std::string& MapName);
    /// Recounts the rating figures of the online list and the own maps from TotalLikes.
    void LikesMan();

    /// The record slot name of publish slot Which ("MapData", "MapData1" .. "MapData4").
    static std::string SlotName(int Which);
    /// Requests still running.
    int PendingRequests() const { return static_cast<int>(pending_.size()); }

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    /// A sign-in that succeeded and waits for its record to load before it completes.
    struct FinishingSignIn {
        std::string email, password;
        float readyAt = 0;
    };
    template <typename T, typename F> void Track(net::Task<T> task, F onDone);
    std::string RecordPath(const std::string& field = "") const;
    void FinishSignIn();
    void ClearForms();
    void ShowPublishFailure(const std::string& message);
    void CollectSlot(const DataSnapshot& users, int Which);
    void AutomaticSignIn(float now);
    void LoadingIndicator(float now);

    std::vector<std::shared_ptr<void>> pending_;
    std::optional<FinishingSignIn> finishing_;
    /// Whether this sign-in's record load finished, and whether it succeeded.
    bool userDataDone_ = false, userDataLoaded_ = false;
    /// Map keys listed in this sign-in's scans and the record that listed each first.
    std::map<std::string, std::string> keyOwners_;
    /// The saved password of SavedEmail, read from the secret service at creation.
    std::optional<std::string> savedPassword_;
};

template <typename T, typename F> void FirebaseManager::Track(net::Task<T> task, F onDone) {
    auto holder = std::make_shared<net::Task<T>>(task);
    pending_.push_back(holder);
    Ref<FirebaseManager> self(this);
    task.OnComplete([self, onDone = std::move(onDone), raw = holder.get()](const net::Task<T>& t) mutable {
        FirebaseManager* me = self.get();
        if (!me) return;
        std::erase_if(me->pending_, [raw](const std::shared_ptr<void>& p) { return p.get() == raw; });
        onDone(*me, t);
    });
}

}  // namespace isles
