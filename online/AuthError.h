#pragma once
/// Sign-in error codes (the client SDK's numbering) and the texts the account screens show.
#include <string>
#include <string_view>

namespace isles {

/// Error codes of a failed sign-in task.
enum class AuthError : int {
    None = 0,
    Failure = 1,
    InvalidCredential = 4,
    UserDisabled = 5,
    EmailAlreadyInUse = 8,
    InvalidEmail = 11,
    WrongPassword = 12,
    TooManyRequests = 13,
    UserNotFound = 14,
    WeakPassword = 23,
    MissingEmail = 37,
    MissingPassword = 38,
};

/// Maps the service's error names ("EMAIL_EXISTS", "WEAK_PASSWORD : ...") to codes and descriptions.
class AuthErrors {
public:
    /// The code of a service error message; unknown names give Failure.
    static AuthError FromServiceMessage(std::string_view message);
    /// A sentence describing the code, for the log ("Failed to register task with ...").
    static std::string Describe(AuthError code);
    /// The sign-in form's warning for a code.
    static std::string LoginMessage(AuthError code);
    /// The registration form's warning for a code.
    static std::string RegisterMessage(AuthError code);
};

}  // namespace isles
