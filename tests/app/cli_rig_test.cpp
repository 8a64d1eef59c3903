/*
 * Checks the rig command, which reads and sets a receiver's frequency over a network connection,
 * by its output, errors and exit code. Three tests use a FakeReceiver as the server, give its
 * place to --connect and look at the commands it recorded or at the error its mode provokes. The
 * last test does the same with a real rigctld process, which it starts, polls until it answers and
 * stops again.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/FakeReceiver.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::FakeReceiver;
using testing::RunCommand;

const std::string kCli = CORVEX_CLI;

TEST(CliRig, GetsAndTunesTheReceiversFrequency) {
    // The fake counts in Hz and the program prints kHz, so 1000400 shows as 1000.4.
    FakeReceiver radio(1000400);
    auto r = RunCommand(kCli + " rig --connect " + radio.Place() + " --get");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1000.4\n");

    r = RunCommand(kCli + " rig --connect " + radio.Place() + " --tune 1230");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1230\n");  // what the radio reports after the tune
    EXPECT_EQ(radio.Hz(), 1230000);
    // The record covers both runs: the first f is from --get, then the tune sends F in Hz and
    // reads back with f.
    const std::vector<std::string> sent = radio.Commands();
    EXPECT_EQ(sent, (std::vector<std::string>{"f", "F 1230000", "f"}));
}

TEST(CliRig, FailsWithThePlaceAndTheReason) {
    FakeReceiver radio;
    const std::string place = radio.Place();
    radio.SetMode(FakeReceiver::Mode::Refuse);
    auto r = RunCommand(kCli + " rig --connect " + place + " --tune 1000");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "corvex-cli: receiver at " + place + ": the receiver refused the command (RPRT -9)\n");

    // The next run lasts about two seconds, since the program waits out its time limit.
    radio.SetMode(FakeReceiver::Mode::Silent);
    r = RunCommand(kCli + " rig --connect " + place + " --get");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "corvex-cli: receiver at " + place + ": no answer in 2 s\n");

    radio.SetMode(FakeReceiver::Mode::Drop);
    r = RunCommand(kCli + " rig --connect " + place + " --get");
    EXPECT_EQ(r.exitCode, 1);
    // Only the opening is compared, not the reason that follows the place.
    EXPECT_NE(r.err.find("corvex-cli: receiver at " + place + ": "), std::string::npos) << r.err;
}

TEST(CliRig, FailsWithoutAServerOrWithABadRequest) {
    // A port no server listens on: the fake's, once it has gone.
    std::string place;
    {
        // The inner block ends the fake before the run, while the copied place keeps its address.
        FakeReceiver gone;
        place = gone.Place();
    }
    auto r = RunCommand(kCli + " rig --connect " + place + " --get");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "corvex-cli: receiver at " + place + ": Connection refused\n");

    FakeReceiver radio;
    for (const char* frequency : {"1710", "529", "1000.4x"}) {
        r = RunCommand(kCli + " rig --connect " + radio.Place() + " --tune " + frequency);
        EXPECT_EQ(r.exitCode, 1) << frequency;
        EXPECT_EQ(r.out, "") << frequency;
    }
    r = RunCommand(kCli + " rig --connect " + radio.Place() + " --tune 1710");
    EXPECT_EQ(r.err, "corvex-cli: 1710 kHz is outside the band: only 530 to 1700 kHz are sent to the receiver\n");
    // No --connect, both actions without it, an address with no separate port, and port 0: these
    // bring the usage text.
    for (const char* args :
         {" rig", " rig --get --tune 1000", " rig --connect ::1 --get", " rig --connect a:0 --get"}) {
        r = RunCommand(kCli + args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
    }
    EXPECT_TRUE(radio.Commands().empty());  // nothing off the band was sent
}

// Hamlib's dummy radio, where rigctld is installed: the protocol of a real
// server, not only the fake's reading of it.
TEST(CliRig, TunesTheDummyRadioOfRigctld) {
    std::filesystem::path rigctld;
    // The later folder wins, so a copy in /usr/local/bin is used over one in /usr/bin.
    for (const char* folder : {"/usr/bin", "/usr/local/bin"}) {
        if (std::filesystem::exists(std::filesystem::path(folder) / "rigctld")) {
            rigctld = std::filesystem::path(folder) / "rigctld";
        }
    }
    if (rigctld.empty()) GTEST_SKIP() << "rigctld is not installed";
    std::string port;
    {
        FakeReceiver free;  // a port free a moment ago
        port = std::to_string(free.Port());
    }
    const std::string program = rigctld.string();
    std::vector<std::string> words{program, "-m", "1", "-T", "127.0.0.1", "-t", port};
    // argv points into the strings of words, so words must stay unchanged until the spawn. The
    // null pointer marks the end of the list.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number, so 0 is success. After this only EXPECT is used: a
    // failing ASSERT would leave the test before the kill below and the server would keep running.
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    const std::string connect = kCli + " rig --connect 127.0.0.1:" + port;
    testing::CommandResult r;
    // At most 50 tries with 0.1 s between them, so about 5 s plus the time of the runs.
    for (int attempt = 0; attempt < 50; ++attempt) {  // until the server listens
        r = RunCommand(connect + " --tune 1230");
        if (r.exitCode == 0) break;
        usleep(100000);
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1230\n");
    // A new process asks here, so the answer comes from the server's own state.
    r = RunCommand(connect + " --get");
    EXPECT_EQ(r.out, "1230\n");
    kill(pid, SIGTERM);
    // Collects the ended child, which would otherwise stay a zombie while the test program runs.
    waitpid(pid, nullptr, 0);
}

}  // namespace
}  // namespace corvex
