#pragma once
// Feeds the host console's own error messages into the framework log.
//
// Error and Assert messages become LogManager.LogError(text + stack trace), Exception messages
// LogManager.LogFatal(text + stack trace); Warning and plain messages are ignored. The host text is
// logged as it stands (braces included). Lines the console logger itself writes to the host, and
// messages raised while the hook is forwarding, are ignored, so nothing loops. The Fatal error is
// kept inside the hook: a host log call always returns normally.

#include "host/Log.h"

#include <string>

namespace Halcyra::Log {

class LogHook {
public:
    // The handler for Host::Log::messageReceived.
    static void HandleLog(const std::string& text, const std::string& stackTrace, Host::LogType type);
    // Subscribes the handler, removing it first so it is never held twice.
    static void Subscribe();
    static void Unsubscribe();
    static bool IsSubscribed();
};

// `text` with every brace doubled, so a composite format shows it unchanged.
std::string EscapeFormat(const std::string& text);

} // namespace Halcyra::Log
