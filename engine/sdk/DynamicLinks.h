#pragma once
#include <string>

#include "engine/sdk/DynamicLinkTypes.h"
#include "engine/sdk/ServiceEvent.h"
#include "engine/sdk/Task.h"

namespace engine::sdk {

// The deep-link service's stand-in. Links that arrive before anyone listens are kept and
// handed to the first subscriber; every received link is raised on the main thread.
class DynamicLinks {
public:
    static ServiceEvent<const ReceivedDynamicLinkEventArgs&> DynamicLinkReceived;

    // Any thread: a link opened the app (the app's --link). The URL is passed on unchanged.
    static void Deliver(std::string url);

    // Any thread. A short link for `components`, made locally and the same every time for the
    // same input: the path is a hash of the long link (17 characters when unguessable, 4 when
    // short, 8 by default). Faults when the target link or the domain prefix is missing;
    // warns about a missing app on either platform.
    static Task<ShortDynamicLink> GetShortLinkAsync(DynamicLinkComponents components,
                                                    DynamicLinkOptions options = {});
};

}  // namespace engine::sdk
