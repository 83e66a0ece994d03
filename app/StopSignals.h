#pragma once
/// SIGINT and SIGTERM as a request to quit: the frame loops end at the next frame and the game
/// shuts down the way it does when the player quits (prefs and maps flushed, services closed).
namespace isles {

/// The stop signals of the process.
class StopSignals {
public:
    /// Installs the handlers; a second signal while stopping ends the process at once.
    static void Install();
    /// True once SIGINT or SIGTERM arrived.
    static bool Requested();
};

}  // namespace isles
