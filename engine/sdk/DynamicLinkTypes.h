#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

struct IOSParameters {
    std::string bundleId;
};

struct AndroidParameters {
    std::string packageName;
};

// What a dynamic link is made of: where it leads, the link domain, and the apps that open it.
struct DynamicLinkComponents {
    std::string link;             // the target, e.g. "https://example.com/welcome"
    std::string domainUriPrefix;  // e.g. "https://siptoss.page.link"
    std::optional<IOSParameters> iOSParameters;
    std::optional<AndroidParameters> androidParameters;

    // The long form: the domain prefix with every component as a query parameter.
    std::string LongDynamicLink() const;
};

enum class DynamicLinkPathLength { Default, Short, Unguessable };

struct DynamicLinkOptions {
    DynamicLinkPathLength pathLength = DynamicLinkPathLength::Default;
};

struct ShortDynamicLink {
    std::string url;
    std::vector<std::string> warnings;
};

// A link that opened the app, with its URL exactly as it arrived.
struct ReceivedDynamicLink {
    std::string url;
};

struct ReceivedDynamicLinkEventArgs {
    std::optional<ReceivedDynamicLink> receivedDynamicLink;
};

}  // namespace engine::sdk
