/*
 * Both events are raised through the dispatch's main thread, whichever thread subscribes or
 * delivers.
 */
#include "engine/sdk/Messaging.h"

#include "engine/sdk/Services.h"

namespace engine::sdk {

Messaging::Messaging(Services& services) : services_(services) {
    // Add calls this after the handler is listed and its lock released, so the raise reaches the
    // newcomer. Earlier subscribers get the token again: with three subscriptions, the first
    // handler hears it three times.
    tokenReceived_.SetOnSubscribe([this] {
        services_.dispatch()->ToMainThread(
            [this] { tokenReceived_.Raise(TokenReceivedEventArgs{kDesktopToken}); });
    });
}

Messaging::TokenEvent& Messaging::TokenReceived(Services& services) {
    return services.messaging.tokenReceived_;
}

Messaging::MessageEvent& Messaging::MessageReceived(Services& services) {
    return services.messaging.messageReceived_;
}

void Messaging::Deliver(Services& services, FirebaseMessage message) {
    Messaging& self = services.messaging;
    services.dispatch()->ToMainThread([&self, message = std::move(message)] {
        self.messageReceived_.Raise(MessageReceivedEventArgs{message});
    });
}

}  // namespace engine::sdk
