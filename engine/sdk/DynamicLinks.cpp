/*
 * Builds long and short links and delivers incoming ones to listeners on the main thread. Deliver
 * sends a URL to the worker, where Arrive either queues the event for the main thread or, with no
 * listener yet, stores it in waiting_ until the subscribe hook flushes it. GetShortLinkAsync also
 * works on the worker and reports through a task, computing the short path from the long link
 * without keeping a table.
 */
#include "engine/sdk/DynamicLinks.h"

#include <cstdint>

#include "engine/sdk/Services.h"

namespace engine::sdk {

namespace {

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // A plain char may be negative, and shifting it would index outside kHex. The byte 0x2F, a
        // slash, becomes %2F; text beyond ASCII is escaped byte by byte.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

// A path of `length` letters and digits drawn from the link itself, so the same link
// always gets the same short form.
std::string PathFor(const std::string& longLink, std::size_t length) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The first loop folds every byte of the link into h. The second steps h once per character
    // and scrambles a copy, relying on unsigned arithmetic wrapping. The requested length does not
    // enter the hash, so a 4-letter path equals the start of the 8-letter one for the same link.
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : longLink) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    std::string path;
    for (std::size_t i = 0; i < length; ++i) {
        h += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = h;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // 62 is the size of kAlphabet: 26 capitals, 26 small letters and 10 digits.
        path += kAlphabet[z % 62];
    }
    return path;
}

std::size_t PathLength(DynamicLinkPathLength length) {
    switch (length) {
        case DynamicLinkPathLength::Unguessable:
            return 17;
        case DynamicLinkPathLength::Short:
            return 4;
        case DynamicLinkPathLength::Default:
            break;
    }
    return 8;
}

}  // namespace

std::string DynamicLinkComponents::LongDynamicLink() const {
    // A link of "a/b" gives "/?link=a%2Fb" after the prefix, which itself is not encoded. PathFor
    // hashes this text, so changing the parameters or their order changes the short links.
    std::string url = domainUriPrefix + "/?link=" + PercentEncode(link);
    if (androidParameters) url += "&apn=" + PercentEncode(androidParameters->packageName);
    if (iOSParameters) url += "&ibi=" + PercentEncode(iOSParameters->bundleId);
    return url;
}

DynamicLinks::DynamicLinks(Services& services) : services_(services) {
    // Links that came before the first listener go to it.
    received_.SetOnSubscribe([this] {
        // Holding the lock is fine here because RaiseOnMainThread queues the event instead of
        // calling listeners.
        std::lock_guard lock(mutex_);
        for (std::string& url : waiting_) RaiseOnMainThread(std::move(url));
        waiting_.clear();
    });
}

DynamicLinks::ReceivedEvent& DynamicLinks::DynamicLinkReceived(Services& services) {
    return services.links.received_;
}

void DynamicLinks::Deliver(Services& services, std::string url) {
    services.dispatch()->ToWorker([&links = services.links, url = std::move(url)] { links.Arrive(url); });
}

void DynamicLinks::Arrive(std::string url) {
    // The lock covers waiting_, filled here on the worker and emptied by the subscribe hook.
    std::lock_guard lock(mutex_);
    if (received_.Count() == 0)
        waiting_.push_back(std::move(url));
    else
        RaiseOnMainThread(std::move(url));
}

void DynamicLinks::RaiseOnMainThread(std::string url) {
    // The closure owns the URL, since the event is raised after this call has returned.
    services_.dispatch()->ToMainThread([this, url = std::move(url)] {
        received_.Raise(ReceivedDynamicLinkEventArgs{ReceivedDynamicLink{url}});
    });
}

Task<ShortDynamicLink> DynamicLinks::GetShortLinkAsync(Services& services, DynamicLinkComponents components,
                                                       DynamicLinkOptions options) {
    TaskSource<ShortDynamicLink> source(services.dispatch());
    services.dispatch()->ToWorker([source, components = std::move(components), options] {
        // Failures travel through the task, not as exceptions from the call. With both fields
        // empty, the missing link is the one reported.
        if (components.link.empty()) {
            source.SetException("the target link is missing");
            return;
        }
        if (components.domainUriPrefix.empty()) {
            source.SetException("the link domain prefix is missing");
            return;
        }
        ShortDynamicLink result;
        result.url = components.domainUriPrefix + "/" +
                     PathFor(components.LongDynamicLink(), PathLength(options.pathLength));
        // Missing app parameters do not fail the task; the link comes back with one warning for
        // each platform left out.
        if (!components.iOSParameters)
            result.warnings.push_back("No iOS parameters: the link opens its web page on iOS devices.");
        if (!components.androidParameters)
            result.warnings.push_back(
                "No Android parameters: the link opens its web page on Android devices.");
        source.SetResult(std::move(result));
    });
    return source.task();
}

}  // namespace engine::sdk
