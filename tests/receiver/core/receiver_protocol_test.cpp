/*
 * Pins down the text and number rules of receiver control by calling the functions directly, with
 * no connection involved. Tables of cases run through place parsing, command and answer lines, and
 * the conversions between kilohertz, hertz and channels. A refused place or an out-of-band value
 * shows as an empty optional. In the last test the calls share one ReceiverFollow, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include "receiver/ReceiverFollow.h"
#include "receiver/ReceiverProtocol.h"

namespace corvex {
namespace {

TEST(ReceiverPlace, ReadsHostAndPortInEveryForm) {
    const struct {
        const char* text;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"127.0.0.1:4532", "127.0.0.1", 4532}, {"radio.local:4575", "radio.local", 4575},
        {"shack-pc", "shack-pc", 4532},        {"[::1]:7356", "::1", 7356},
        {"[fe80::1]", "fe80::1", 4532},        {"host:65535", "host", 65535},
    };
    for (const auto& c : cases) {
        const ReceiverPlaceResult r = ParseReceiverPlace(c.text);
        // Must stop the test on failure, since the next lines dereference the optional.
        ASSERT_TRUE(r.place) << c.text << ": " << r.problem;
        EXPECT_EQ(r.place->host, c.host) << c.text;
        EXPECT_EQ(r.place->port, c.port) << c.text;
    }
    // Writing a place back restores the brackets round an IPv6 address and spells out the port
    // even where the input left it to the default 4532.
    EXPECT_EQ(ReceiverPlaceText(*ParseReceiverPlace("[::1]:7356").place), "[::1]:7356");
    EXPECT_EQ(ReceiverPlaceText(*ParseReceiverPlace("shack-pc").place), "shack-pc:4532");
    EXPECT_EQ(ReceiverPlaceText(*ParseReceiverPlace(kDefaultReceiverPlace).place), kDefaultReceiverPlace);
}

// An unbracketed "::1:4532" is refused because its last group could be a port or part of the
// address.
TEST(ReceiverPlace, RefusesWhatIsNoPlaceAndSaysWhy) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "no receiver place"}, {"::1", "brackets"},          {"::1:4532", "brackets"},
        {"[::1", "closing ]"},     {"[]:4532", "no address"},    {"[::1]4532", ":PORT"},
        {"[host]:4532", "IPv6"},   {":4532", "no host"},         {"host:", "1 to 65535"},
        {"host:0", "1 to 65535"},  {"host:65536", "1 to 65535"}, {"host:45x", "1 to 65535"},
        {"host:-1", "1 to 65535"}, {"ho st:4532", "character"},  {"host;rm:4532", "character"},
    };
    for (const auto& c : cases) {
        const ReceiverPlaceResult r = ParseReceiverPlace(c.text);
        EXPECT_FALSE(r.place) << c.text;
        EXPECT_NE(r.problem.find(c.reason), std::string::npos) << c.text << ": " << r.problem;
    }
}

TEST(ReceiverAnswers, ReadTheFrequencyTheReportsAndRefuseTheRest) {
    EXPECT_EQ(ReadFrequencyCommand(), "f\n");
    EXPECT_EQ(SetFrequencyCommand(1230000), "F 1230000\n");
    const struct {
        const char* line;
        bool ok;
        double hz;
        const char* problem;
    } reads[] = {
        {"1000400", true, 1000400, ""},
        {"145000000.000000", true, 145000000, ""},
        {"RPRT -9", false, 0, "refused the command (RPRT -9)"},
        {"RPRT 0", false, 0, "not understood"},
        {"", false, 0, "not understood"},
        {"1000 kHz", false, 0, "not understood"},
        {"-5", false, 0, "not understood"},
        {"nan", false, 0, "not understood"},
    };
    for (const auto& c : reads) {
        const ReceiverAnswer a = ReadFrequencyAnswer(c.line);
        EXPECT_EQ(a.ok, c.ok) << c.line;
        EXPECT_EQ(a.hz, c.hz) << c.line;
        // Rows that succeed carry an empty fragment, which find locates at 0 in any string, so
        // this tests the wording only for the failures.
        EXPECT_NE(a.problem.find(c.problem), std::string::npos) << c.line << ": " << a.problem;
    }
    // The "RPRT 0" that a frequency read rejects is the success answer to a set.
    EXPECT_TRUE(SetFrequencyAnswer("RPRT 0").ok);
    EXPECT_EQ(SetFrequencyAnswer("RPRT -1").problem, "the receiver refused the command (RPRT -1)");
    EXPECT_FALSE(SetFrequencyAnswer("1000000").ok);
    EXPECT_FALSE(SetFrequencyAnswer("RPRT x").ok);
}

TEST(ReceiverBand, SendsOnlyTheBandAndFollowsItsNearestChannel) {
    EXPECT_EQ(TuneHz(530), 530000);
    EXPECT_EQ(TuneHz(1000.4f), 1000400);
    EXPECT_EQ(TuneHz(1700), 1700000);
    for (const float outside : {529.9f, 1700.1f, 0.0f, -1000.0f, 145000.0f}) EXPECT_FALSE(TuneHz(outside)) << outside;

    const struct {
        double hz;
        std::optional<float> channel;
    } cases[] = {
        {1004900, 1000}, {1005000, 1010}, {995000, 1000}, {530000, 530},   {525000, 530},
        {524999, {}},    {1704999, 1700}, {1705000, {}},  {145000000, {}}, {0, {}},
    };
    // Halfway goes up: 1005000 Hz gives 1010. So 525000 still reaches 530, while 1705000 would
    // round to 1710, past the last channel, and gives nothing.
    for (const auto& c : cases) EXPECT_EQ(NearestChannel(c.hz), c.channel) << c.hz;
    EXPECT_EQ(KilohertzText(1000400), "1000.4");
    EXPECT_EQ(KilohertzText(1230000), "1230");
}

TEST(ReceiverFollowRule, MovesOnAnotherChannelOnlyAndWaitsWhileHeld) {
    ReceiverFollow follow;
    EXPECT_EQ(follow.Read(1004900, false), 1000);          // the first read moves the map
    EXPECT_EQ(follow.Read(1000000, false), std::nullopt);  // the same channel
    EXPECT_EQ(follow.Read(1705000, false), std::nullopt);  // off the band: no change
    // A held read must not count as followed: if it did, the 1230 read after the hold ends would
    // look like the same channel and return nothing.
    EXPECT_EQ(follow.Read(1230000, true), std::nullopt);   // a dialog is open: it waits
    EXPECT_EQ(follow.Read(1230000, true), std::nullopt);
    EXPECT_EQ(follow.Read(1230000, false), 1230);  // the dialog closed
    EXPECT_EQ(follow.Read(1000000, false), 1000);  // back to the first channel
}

}  // namespace
}  // namespace corvex
