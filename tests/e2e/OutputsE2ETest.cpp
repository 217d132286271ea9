/*
 * Gives the binary inputs it must refuse, outputs it cannot make and text with control characters,
 * then judges it by exit status and console output. Refused arguments and inputs end with status
 * 2, while a missing output lets the run finish and shows up as status 4. Outside text is escaped
 * on the console, whereas the trace holds it exactly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace {

constexpr int kOutputMissing = 4;

// Counts newlines, so a last line without one is not counted.
int CountOutputLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

TEST(OutsideInput, AnInputThatIsNotAFileIsRefusedAtOnce) {
    const auto dir = e2e::TempDir("notafile");
    const auto fifo = dir / "in.fifo", zero = dir / "zero.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    // Reading the pipe would wait for a writer and reading the device would not end, so these have
    // to be refused by kind, not by content.
    for (const auto& input : {fifo, zero, dir}) {
        const e2e::Result r = e2e::Run("--headless --frames 5 --input " + input.string());
        EXPECT_EQ(r.status, 2) << input;
        EXPECT_EQ(r.output, "siptoss: " + input.string() + ": not a regular file\n");
    }
}

TEST(Outputs, AnOutputThatCannotBeMadeIsLoggedTheRunEndsAndTheStatusSaysSo) {
    const auto dir = e2e::TempDir("outputs");
    std::ofstream(dir / "a-file") << "nothing can be written under a file, even by root";
    std::filesystem::create_directories(dir / "folder.jsonl");
    struct Case {
        std::string args;
        std::string logged;
    };
    // The four fail at different points: no folder can exist under a-file, 5 s lies beyond the 2 s
    // run, /dev/full opens but refuses writes, and folder.jsonl cannot be opened for writing.
    const Case cases[] = {
        {"--screenshot 0.5:" + (dir / "a-file" / "shot.png").string(), "Cannot write screenshot"},
        {"--screenshot 5:" + (dir / "late.png").string(), "its time 5 s was never reached"},
        {"--trace /dev/full", "Trace: cannot write /dev/full: No space left on device"},
        {"--trace " + (dir / "folder.jsonl").string(), "Trace: cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto made = dir / "made.png";
        // The folder is shared by the cases, so a picture left from the one before would pass the
        // check below.
        std::filesystem::remove(made);
        // The run goes on after the failure: a later screenshot is still written.
        const e2e::Result r = e2e::Run("--headless --seconds 2 --save-dir " + (dir / "save").string() + " " +
                                       c.args + " --screenshot 1.5:" + made.string());
        EXPECT_EQ(r.status, kOutputMissing) << r.output;
        EXPECT_NE(r.output.find(c.logged), std::string::npos) << r.output;
        EXPECT_TRUE(std::filesystem::exists(made));
    }
}

TEST(Outputs, ConsoleLinesShowControlCharactersEscapedAndTheTraceKeepsThemExact) {
    const auto dir = e2e::TempDir("escape");
    const std::string link = "https://siptoss.example/x\nFAKE [00:00:00.000 error] \x1b[31mred";
    const auto trace = dir / "t.jsonl";
    const e2e::Result r = e2e::Run("--headless --seconds 1 --save-dir " + (dir / "save").string() +
                                   " --trace " + trace.string() + " --link '" + link + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    // The doubled backslashes stand for visible text, a backslash followed by n or x1b, not for
    // the control bytes themselves.
    EXPECT_NE(r.output.find("https://siptoss.example/x\\nFAKE [00:00:00.000 error] \\x1b[31mred"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.output.find("\nFAKE"), std::string::npos);

    bool exact = false;
    for (const auto& event : e2e::ReadTrace(trace, "log"))
        exact = exact || event["text"] == "Received dynamic link " + link;
    EXPECT_TRUE(exact) << "the trace keeps the text as it was";
}

TEST(Outputs, AProblemNamingOutsideTextIsOneEscapedLine) {
    const auto dir = e2e::TempDir("escapedline");
    std::ofstream(dir / "in.txt") << "1 key \x1b[2J\n";
    // Both texts hold a raw control character; the newline in the first, echoed as it is, would
    // make two lines.
    for (const std::string& args :
         {std::string("--vsync 'on\nFAKE'"), "--headless --input " + (dir / "in.txt").string()}) {
        const e2e::Result r = e2e::Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(CountOutputLines(r.output), 1) << r.output;
        EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
    }
}
