#pragma once
/// Opens a web address in the system's browser. Only http and https addresses without spaces
/// or control characters are opened; anything else is refused with a log line. Headless runs
/// and tests replace the opener (or leave the default, which only logs).
#include <functional>
#include <string>

namespace isles::AddressOpener {

/// Opens the address with the current opener; false when it was refused or failed.
bool Open(const std::string& address);
/// True for an http or https address that is safe to hand to an opener.
bool IsOpenable(const std::string& address);
/// Replaces the opener; an empty function restores the default, which only logs.
void SetOpener(std::function<bool(const std::string&)> opener);
/// The desktop opener: runs "xdg-open ADDRESS" as its own process, without a shell.
bool OpenWithDesktop(const std::string& address);

}  // namespace isles::AddressOpener
