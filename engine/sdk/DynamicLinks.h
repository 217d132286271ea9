#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/sdk/DynamicLinkTypes.h"
#include "engine/sdk/ServiceEvent.h"
#include "engine/sdk/Task.h"

namespace engine::sdk {

class Services;

// The deep-link service's stand-in. Links that arrive before anyone listens are kept and
// handed to the first subscriber; every received link is raised on the main thread.
class DynamicLinks {
public:
    using ReceivedEvent = ServiceEvent<const ReceivedDynamicLinkEventArgs&>;

    static ReceivedEvent& DynamicLinkReceived(Services& services);

    // Any thread: a link opened the app (the app's --link). The URL is passed on unchanged.
    // It is taken in on the worker, in order with the work that subscribes to it.
    static void Deliver(Services& services, std::string url);

    // Any thread. A short link for `components`, made locally and the same every time for the
    // same input: the path is a hash of the long link (17 characters when unguessable, 4 when
    // short, 8 by default). Faults when the target link or the domain prefix is missing;
    // warns about a missing app on either platform.
    static Task<ShortDynamicLink> GetShortLinkAsync(Services& services, DynamicLinkComponents components,
                                                    DynamicLinkOptions options = {});

    // One engine's links; its Services makes it.
    explicit DynamicLinks(Services& services);

private:
    // Worker.
    void Arrive(std::string url);
    void RaiseOnMainThread(std::string url);

    Services& services_;
    ReceivedEvent received_;
    std::mutex mutex_;
    std::vector<std::string> waiting_;
};

}  // namespace engine::sdk
