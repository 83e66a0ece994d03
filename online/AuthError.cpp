/*
 * Translates sign-in failures in two steps: a service message becomes an AuthError, and the code
 * then becomes text. There is one full description for logs and a shorter wording for each of the
 * two forms. The functions keep no state, and whatever has no entry of its own ends in a general
 * failure text.
 */
#include "online/AuthError.h"

namespace isles {

// Only the part before the first space or colon is compared, exactly and case-sensitively. A
// message with neither is compared whole, and an empty one gives Failure.
AuthError AuthErrors::FromServiceMessage(std::string_view message) {
    // The service appends details after the name: "WEAK_PASSWORD : Password should be ...".
    std::string_view name = message.substr(0, message.find_first_of(" :"));
    if (name == "EMAIL_EXISTS") return AuthError::EmailAlreadyInUse;
    if (name == "WEAK_PASSWORD") return AuthError::WeakPassword;
    if (name == "MISSING_EMAIL") return AuthError::MissingEmail;
    if (name == "MISSING_PASSWORD") return AuthError::MissingPassword;
    if (name == "INVALID_EMAIL") return AuthError::InvalidEmail;
    if (name == "INVALID_PASSWORD") return AuthError::WrongPassword;
    if (name == "EMAIL_NOT_FOUND") return AuthError::UserNotFound;
    if (name == "INVALID_LOGIN_CREDENTIALS") return AuthError::InvalidCredential;
    if (name == "USER_DISABLED") return AuthError::UserDisabled;
    if (name == "TOO_MANY_ATTEMPTS_TRY_LATER") return AuthError::TooManyRequests;
    return AuthError::Failure;
}

std::string AuthErrors::Describe(AuthError code) {
    switch (code) {
        case AuthError::None: return "No error.";
        case AuthError::InvalidCredential: return "The supplied credential is incorrect, malformed or has expired.";
        case AuthError::UserDisabled: return "The user account has been disabled.";
        case AuthError::EmailAlreadyInUse: return "The email address is already in use by another account.";
        case AuthError::InvalidEmail: return "The email address is badly formatted.";
        case AuthError::WrongPassword: return "The password is invalid or the user does not have a password.";
        case AuthError::TooManyRequests: return "Too many attempts; try again later.";
        case AuthError::UserNotFound: return "There is no user record corresponding to this identifier.";
        case AuthError::WeakPassword: return "The given password is invalid (at least 6 characters).";
        case AuthError::MissingEmail: return "An email address must be provided.";
        case AuthError::MissingPassword: return "A password must be provided.";
        case AuthError::Failure: break;
    }
    // Reached by Failure and by a number outside the enum, such as one cast from an int.
    return "An internal error has occurred.";
}

// InvalidCredential, UserDisabled and TooManyRequests have no wording here, so the form shows only
// the general text for them; Describe still tells them apart.
std::string AuthErrors::LoginMessage(AuthError code) {
    switch (code) {
        case AuthError::InvalidEmail: return "Invalid Email";
        case AuthError::WrongPassword: return "Wrong Password";
        case AuthError::UserNotFound: return "Account does not exist";
        case AuthError::MissingEmail: return "Missing Email";
        case AuthError::MissingPassword: return "Missing Password";
        default: return "Login Failed!";
    }
}

// Differs from the sign-in set: InvalidEmail is not listed, so a badly formatted address shows
// "Register Failed!".
std::string AuthErrors::RegisterMessage(AuthError code) {
    switch (code) {
        case AuthError::EmailAlreadyInUse: return "Email Already In Use";
        case AuthError::WeakPassword: return "Weak Password";
        case AuthError::MissingEmail: return "Missing Email";
        case AuthError::MissingPassword: return "Missing Password";
        default: return "Register Failed!";
    }
}

}  // namespace isles
