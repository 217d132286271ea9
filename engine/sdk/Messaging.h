#pragma once
#include <map>
#include <string>

#include "engine/sdk/ServiceEvent.h"

namespace engine::sdk {

class Services;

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

    using TokenEvent = ServiceEvent<const TokenReceivedEventArgs&>;
    using MessageEvent = ServiceEvent<const MessageReceivedEventArgs&>;

    static TokenEvent& TokenReceived(Services& services);
    static MessageEvent& MessageReceived(Services& services);

    // Any thread: a push message arrived.
    static void Deliver(Services& services, FirebaseMessage message);

    // One engine's messaging; its Services makes it.
    explicit Messaging(Services& services);

private:
    Services& services_;
    TokenEvent tokenReceived_;
    MessageEvent messageReceived_;
};

}  // namespace engine::sdk
