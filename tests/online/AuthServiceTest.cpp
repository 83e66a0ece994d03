/*
 * Exercises account registration, sign-in, token refresh and error reporting through the auth
 * client, against whichever service the fixture has set up. The fixture's cases create accounts
 * under fresh addresses and sign out before testing a later sign-in, so leftover client state
 * can't decide the result. The mapping of service error names to codes is checked separately,
 * without a service.
 */
#include "OnlineFixture.h"
#include "online/AuthError.h"

namespace isles::testing {
namespace {

class AuthServiceTest : public OnlineFixture {};

TEST_F(AuthServiceTest, RegisterSignInDisplayNameAndRefresh) {
    const std::string email = UniqueEmail("ann");
    auto reg = Await(auth->Register(email, "correct-horse"));
    ASSERT_TRUE(reg.Succeeded()) << reg.Error().message;
    EXPECT_FALSE(reg.Value().uid.empty());
    EXPECT_EQ(reg.Value().email, email);

    auto named = Await(auth->SetDisplayName("Ann"));
    ASSERT_TRUE(named.Succeeded()) << named.Error().message;
    EXPECT_EQ(auth->CurrentUser()->displayName, "Ann");

    auth->SignOut();
    EXPECT_EQ(auth->CurrentUser(), nullptr);
    auto signIn = Await(auth->SignIn(email, "correct-horse"));
    ASSERT_TRUE(signIn.Succeeded()) << signIn.Error().message;
    EXPECT_EQ(signIn.Value().uid, reg.Value().uid);
    EXPECT_EQ(signIn.Value().displayName, "Ann");  // kept by the service, not by this client
    EXPECT_GT(signIn.Value().expiresAt, 0);

    auto refreshed = Await(auth->RefreshToken());
    ASSERT_TRUE(refreshed.Succeeded()) << refreshed.Error().message;
    EXPECT_EQ(refreshed.Value().uid, reg.Value().uid);
    EXPECT_FALSE(refreshed.Value().idToken.empty());
    // The refresh has to update the signed-in user as well as return the new token, or later
    // readers of CurrentUser would hold the old one.
    EXPECT_EQ(auth->CurrentUser()->idToken, refreshed.Value().idToken);
}

TEST_F(AuthServiceTest, FailuresCarryTheServiceErrorCodes) {
    const std::string email = UniqueEmail("bo");
    // This account gives the wrong-password and duplicate cases something to collide with. Signing
    // out afterwards is what makes the null-user check in the loop meaningful.
    ASSERT_TRUE(Await(auth->Register(email, "secret-pw")).Succeeded());
    auth->SignOut();

    // One failing call: registering selects both the operation and the set of messages its code is
    // worded with.
    struct Case {
        const char* name;
        bool registering;
        std::string email, password;
        AuthError code;
        const char* shown;
    };
    const Case cases[] = {
        {"wrong password", false, email, "not-the-password", AuthError::WrongPassword, "Wrong Password"},
        {"unknown account", false, UniqueEmail("nobody"), "whatever1", AuthError::UserNotFound, "Account does not exist"},
        {"missing e-mail on sign-in", false, "", "whatever1", AuthError::MissingEmail, "Missing Email"},
        {"missing password on sign-in", false, email, "", AuthError::MissingPassword, "Missing Password"},
        {"malformed e-mail", false, "not-an-address", "whatever1", AuthError::InvalidEmail, "Invalid Email"},
        {"duplicate e-mail", true, email, "another-pw", AuthError::EmailAlreadyInUse, "Email Already In Use"},
        {"weak password", true, UniqueEmail("weak"), "abc", AuthError::WeakPassword, "Weak Password"},
        {"missing e-mail", true, "", "whatever1", AuthError::MissingEmail, "Missing Email"},
        {"missing password", true, UniqueEmail("nopw"), "", AuthError::MissingPassword, "Missing Password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = Await(c.registering ? auth->Register(c.email, c.password) : auth->SignIn(c.email, c.password));
        ASSERT_TRUE(task.Failed());
        // The task carries its error as a plain number, which for auth calls holds an AuthError
        // value.
        auto code = static_cast<AuthError>(task.Error().code);
        EXPECT_EQ(code, c.code) << task.Error().message;
        EXPECT_EQ(c.registering ? AuthErrors::RegisterMessage(code) : AuthErrors::LoginMessage(code), c.shown);
        // A failed attempt must leave nobody signed in, registration included.
        EXPECT_EQ(auth->CurrentUser(), nullptr);
    }
}

TEST(AuthErrorsTest, ServiceNamesMapToCodes) {
    struct Case {
        const char* message;
        AuthError code;
    };
    // Text after the name is ignored, as in the WEAK_PASSWORD row, but the name itself must match
    // whole: EMAIL_EXISTSX isn't taken for EMAIL_EXISTS. Unknown and empty messages fall back to
    // Failure.
    const Case cases[] = {
        {"EMAIL_EXISTS", AuthError::EmailAlreadyInUse},
        {"WEAK_PASSWORD : Password should be at least 6 characters", AuthError::WeakPassword},
        {"MISSING_EMAIL", AuthError::MissingEmail},
        {"MISSING_PASSWORD", AuthError::MissingPassword},
        {"INVALID_EMAIL", AuthError::InvalidEmail},
        {"INVALID_PASSWORD", AuthError::WrongPassword},
        {"EMAIL_NOT_FOUND", AuthError::UserNotFound},
        {"INVALID_LOGIN_CREDENTIALS", AuthError::InvalidCredential},
        {"EMAIL_EXISTSX", AuthError::Failure},
        {"", AuthError::Failure},
    };
    for (const Case& c : cases) EXPECT_EQ(AuthErrors::FromServiceMessage(c.message), c.code) << c.message;
    // With enumeration protection the service cannot say which part was wrong.
    EXPECT_EQ(AuthErrors::LoginMessage(AuthError::InvalidCredential), "Login Failed!");
}

TEST_F(AuthServiceTest, AbandonedSignInChangesNothing) {
    const std::string email = UniqueEmail("cy");
    ASSERT_TRUE(Await(auth->Register(email, "secret-pw")).Succeeded());
    auth->SignOut();
    {
        // The only handle to the task dies at the end of this block, before anything polls for its
        // answer.
        auto dropped = auth->SignIn(email, "secret-pw");
    }
    // The condition is never true, so this polls for the full 200 ms and gives a late answer the
    // chance to arrive and wrongly sign the user in.
    net::PollUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(auth->CurrentUser(), nullptr);
    // Dropping the task must also end its request rather than leave it active in the HTTP client.
    EXPECT_EQ(net::HttpClient::ActiveCount(), 0u);
}

}  // namespace
}  // namespace isles::testing
