#pragma once
#include <map>
#include <string>

#include "engine/sdk/ServiceEvent.h"

namespace engine::sdk {

struct TokenReceivedEventArgs {
    std::string token;
};

struct FirebaseMessage {
    std::string from;
    std::string messageId;
    std::map<std::string, std::string> data;
};

struct MessageReceivedEventArgs {
    FirebaseMessage message;
};

// The push-messaging service's stand-in. Every subscription to TokenReceived is answered
// with the device's registration token (raised to all subscribers), as the service does once
// it has registered; events arrive on the main thread.
class Messaging {
public:
    static constexpr const char* kDesktopToken = "desktop-registration-token";

    static ServiceEvent<const TokenReceivedEventArgs&> TokenReceived;
    static ServiceEvent<const MessageReceivedEventArgs&> MessageReceived;

    // Any thread: a push message arrived.
    static void Deliver(FirebaseMessage message);
};

}  // namespace engine::sdk
