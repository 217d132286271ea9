// On a phone the analytics stand-in keeps what it sends in analytics.jsonl beside the record.
// A first start sends the user properties before the first save has made that folder.
#include <gtest/gtest.h>

#include <string>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

TEST(AnalyticsFileE2E, AFirstStartOnAPhoneMakesTheFolderAndKeepsTheUserProperties) {
    for (const char* platform : {"android", "ios"}) {
        SCOPED_TRACE(platform);
        const auto save = e2e::TempDir(std::string("analytics-") + platform) / "not" / "made" / "yet";
        const e2e::Result r =
            e2e::Run(std::string("--headless --seconds 1 --lang en --region US --platform ") + platform +
                         " --save-dir " + save.string(),
                     60);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("cannot append"), std::string::npos) << r.output;
        EXPECT_EQ(e2e::ReadFile(save / "analytics.jsonl"),
                  "{\"kind\":\"user_property\",\"name\":\"Language\",\"value\":\"English\"}\n"
                  "{\"kind\":\"user_property\",\"name\":\"Country\",\"value\":\"United States\"}\n");
    }
}
