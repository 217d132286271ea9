#include "engine/sdk/Messaging.h"

#include "engine/sdk/Dispatch.h"

namespace engine::sdk {

ServiceEvent<const TokenReceivedEventArgs&> Messaging::TokenReceived;
ServiceEvent<const MessageReceivedEventArgs&> Messaging::MessageReceived;

namespace {
const bool tokenOnSubscribe = [] {
    Messaging::TokenReceived.SetOnSubscribe([] {
        Dispatch::Attach();
        Dispatch::ToMainThread(
            [] { Messaging::TokenReceived.Raise(TokenReceivedEventArgs{Messaging::kDesktopToken}); });
    });
    return true;
}();
}  // namespace

void Messaging::Deliver(FirebaseMessage message) {
    (void)tokenOnSubscribe;
    Dispatch::Attach();
    Dispatch::ToMainThread(
        [message = std::move(message)] { MessageReceived.Raise(MessageReceivedEventArgs{message}); });
}

}  // namespace engine::sdk
